/*
 * Stores analytics events in a SQLite table and reads them back. Open prepares a writable file
 * and, when that fails, moves the file aside for a new one or falls back to a database in memory;
 * OpenReadOnly does none of this and simply fails. The methods share one connection and one
 * prepared insert statement, both owned here and released by Close. Append uses the kept
 * statement, while each read prepares and finalizes its own. Calls made with no open database
 * return an empty or default result.
 */
#include "sdk/analytics/AnalyticsDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// IF NOT EXISTS lets the same setup run on a new file and on one already in use. AUTOINCREMENT
// never hands out an id twice, so ordering by id gives the order of insertion.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " session INTEGER NOT NULL,"
    " time REAL NOT NULL,"
    " wall_clock TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " value REAL,"
    " labels TEXT NOT NULL DEFAULT '[]')";

// Copies by byte count, so text with an embedded zero byte survives. The text is fetched before
// its length because that call may convert the value, and SQL NULL becomes an empty string.
std::string Column(sqlite3_stmt* s, int i) {
    const unsigned char* text = sqlite3_column_text(s, i);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(s, i)))
                : std::string();
}

// A free name `<file>.corrupt-<n>` beside the file.
fs::path AsidePath(const fs::path& path) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path candidate = path;
        candidate += ".corrupt-" + std::to_string(n);
        // With .corrupt-1 taken, the result ends in .corrupt-2. If the check itself fails, exists
        // returns false and the loop ends with that candidate.
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

}  // namespace

AnalyticsDatabase::~AnalyticsDatabase() {
    Close();
}

// Returns true only when events go to a file at the given path. False does not mean closed: the
// memory fallback may well be open and accept events for this run.
bool AnalyticsDatabase::Open(const fs::path& path) {
    Close();
    _path = path;
    _readOnly = false;
    std::string why;
    // An empty path is refused here because SQLite would open a private temporary database for it
    // and report success.
    if (!path.empty() && OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why) &&
        Prepare(why))
        return true;
    // Prepare can fail with the connection still open, so it has to be released before the file is
    // renamed and opened again.
    Close();
    _path = path;
    std::error_code ec;
    if (!path.empty() && fs::exists(path, ec)) {
        // Not a usable database: keep the bytes for a post-mortem and start a fresh file.
        fs::path aside = AsidePath(path);
        fs::rename(path, aside, ec);
        if (!ec) {
            // SQLite finds these side files by name. Left behind, they would be taken as belonging
            // to the new database of the same name.
            for (const char* suffix : {"-wal", "-shm"}) {
                fs::path side = path;
                side += suffix;
                fs::remove(side, ec);
            }
            Log::Error(Format("analytics: {0} is unusable ({1}); moved to {2}, starting a new file",
                              path.string(), why, aside.string()));
            std::string again;
            if (OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, again) && Prepare(again))
                return true;
            why = again;
            // Frees whatever the second attempt left open, as OpenMemory overwrites the handle.
            Close();
            _path = path;
        }
    }
    Log::Error(
        Format("analytics: cannot keep events in '{0}' ({1}); events live in memory for "
               "this run",
               path.string(), why));
    OpenMemory();
    return false;
}

// Never creates, moves or alters the schema of a file. It prepares no insert statement either, so
// Append returns false on such a connection while the reads work.
bool AnalyticsDatabase::OpenReadOnly(const fs::path& path) {
    Close();
    _path = path;
    _readOnly = true;
    std::string why;
    if (OpenFile(path, SQLITE_OPEN_READONLY, why)) {
        // A read of the table proves the file is a database with our schema.
        sqlite3_stmt* probe = nullptr;
        if (sqlite3_prepare_v2(_db, "SELECT count(*) FROM events", -1, &probe, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(probe) == SQLITE_ROW) {
            sqlite3_finalize(probe);
            return true;
        }
        // The message is taken before the finalize, which may replace it. Finalizing a null probe,
        // as after a failed prepare, does nothing.
        why = sqlite3_errmsg(_db);
        sqlite3_finalize(probe);
    }
    Log::Error(Format("analytics: cannot read '{0}' ({1})", path.string(), why));
    Close();
    return false;
}

// The statement goes before the connection it belongs to. Clearing both pointers allows repeated
// calls, which Open and the destructor rely on.
void AnalyticsDatabase::Close() {
    if (_insert) sqlite3_finalize(_insert);
    _insert = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _inMemory = false;
}

// Takes the highest stored session plus one: 5 after 4, and 1 for an empty table, where max gives
// NULL. The number is not reserved, so until an event is stored under it a second call returns the
// same one.
int64_t AnalyticsDatabase::NextSession() const {
    if (!_db) return 1;
    sqlite3_stmt* s = nullptr;
    int64_t next = 1;
    if (sqlite3_prepare_v2(_db, "SELECT coalesce(max(session), 0) + 1 FROM events", -1, &s,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        next = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return next;
}

bool AnalyticsDatabase::Append(const AnalyticsEvent& event) {
    if (!_db || !_insert) return false;
    sqlite3_stmt* s = _insert;
    // The statement is reused, and SQLite accepts new bindings only after a reset. Clearing the
    // old ones keeps values of the previous event out of this row.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    std::string labels = EncodeLabels(event.labels);
    // The chain stops at the first bind that fails. SQLITE_TRANSIENT makes SQLite copy each text,
    // so the statement keeps no pointer into the event or the local labels string.
    bool bound =
        sqlite3_bind_int64(s, 1, event.session) == SQLITE_OK &&
        sqlite3_bind_double(s, 2, event.time) == SQLITE_OK &&
        sqlite3_bind_text(s, 3, event.wallClock.data(), static_cast<int>(event.wallClock.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_bind_text(s, 4, event.kind.data(), static_cast<int>(event.kind.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_bind_text(s, 5, event.name.data(), static_cast<int>(event.name.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        (event.value ? sqlite3_bind_double(s, 6, *event.value) : sqlite3_bind_null(s, 6)) ==
            SQLITE_OK &&
        sqlite3_bind_text(s, 7, labels.data(), static_cast<int>(labels.size()), SQLITE_TRANSIENT) ==
            SQLITE_OK;
    // After a failed bind the insert is not run, and the substitute code leads to the same error
    // path as a failed step.
    int rc = bound ? sqlite3_step(s) : SQLITE_MISUSE;
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        Log::Error(Format("analytics: event '{0}' ({1}) was not stored: {2}", event.name,
                          event.kind, sqlite3_errmsg(_db)));
        return false;
    }
    return true;
}

std::vector<AnalyticsEvent> AnalyticsDatabase::All() const {
    return Query(
        "SELECT id, session, time, wall_clock, kind, name, value, labels FROM events "
        "ORDER BY id",
        std::nullopt);
}

// The inner query takes the newest rows and the outer one puts them back in ascending order: of
// ids 1 to 5, a count of 2 gives 4 then 5. A negative count becomes 0 because SQLite reads a
// negative LIMIT as no limit.
std::vector<AnalyticsEvent> AnalyticsDatabase::Last(int count) const {
    return Query(
        "SELECT * FROM (SELECT id, session, time, wall_clock, kind, name, value, labels "
        "FROM events ORDER BY id DESC LIMIT ?1) ORDER BY id",
        count < 0 ? 0 : count);
}

std::vector<AnalyticsEvent> AnalyticsDatabase::Session(int64_t session) const {
    return Query(
        "SELECT id, session, time, wall_clock, kind, name, value, labels FROM events "
        "WHERE session = ?1 ORDER BY id",
        session);
}

int64_t AnalyticsDatabase::Count() const {
    if (!_db) return 0;
    sqlite3_stmt* s = nullptr;
    int64_t n = 0;
    if (sqlite3_prepare_v2(_db, "SELECT count(*) FROM events", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// Session 0 counts across all sessions; NextSession starts at 1, so it does not clash. The largest
// counts come first, and equal counts are ordered by kind, then name.
std::vector<AnalyticsDatabase::Tally> AnalyticsDatabase::CountsByKindAndName(
    int64_t session) const {
    std::vector<Tally> out;
    if (!_db) return out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(
            _db,
            "SELECT kind, name, count(*) AS n FROM events WHERE ?1 = 0 OR session = ?1 "
            "GROUP BY kind, name ORDER BY n DESC, kind, name",
            -1, &s, nullptr) != SQLITE_OK) {
        Log::Error(Format("analytics: cannot count events: {0}", sqlite3_errmsg(_db)));
        return out;
    }
    sqlite3_bind_int64(s, 1, session);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.push_back({Column(s, 0), Column(s, 1), sqlite3_column_int64(s, 2)});
    sqlite3_finalize(s);
    return out;
}

std::string AnalyticsDatabase::EncodeLabels(const std::vector<std::string>& labels) {
    // The replace handler puts a substitute character in place of invalid UTF-8, where the default
    // would throw.
    return nlohmann::json(labels).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<std::string> AnalyticsDatabase::DecodeLabels(std::string_view text) {
    std::vector<std::string> out;
    // With exceptions off, malformed text yields a discarded value, which is not an array and so
    // gives no labels. Elements that are not strings are passed over: ["a",1,"b"] gives a and b.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) return out;
    for (const auto& e : j)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

// Formats UTC with milliseconds. Both parts come from the same clock reading, so they cannot
// straddle a change of second. The calendar fields need shifting, as tm_year counts from 1900 and
// tm_mon from 0.
std::string AnalyticsDatabase::WallClockNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms));
    return text;
}

bool AnalyticsDatabase::OpenFile(const fs::path& path, int flags, std::string& why) {
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually provides a handle even when opening fails; it carries the error message
        // and still has to be closed.
        why = _db ? sqlite3_errmsg(_db) : "out of memory";
        if (_db) sqlite3_close_v2(_db);
        _db = nullptr;
        return false;
    }
    // A statement that meets another connection's lock retries for up to 2 seconds before it fails
    // as busy.
    sqlite3_busy_timeout(_db, 2000);
    return true;
}

// The table has to exist before the insert is prepared, since SQLite checks names at that point.
// On failure the connection stays open, and the callers close it.
bool AnalyticsDatabase::Prepare(std::string& why) {
    // WAL with FULL sync: each committed event survives a crash or a kill.
    const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema};
    for (const char* sql : setup) {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            why = error ? error : sqlite3_errmsg(_db);
            sqlite3_free(error);
            return false;
        }
    }
    if (sqlite3_prepare_v2(
            _db,
            "INSERT INTO events (session, time, wall_clock, kind, name, value, labels) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
            -1, &_insert, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(_db);
        return false;
    }
    return true;
}

void AnalyticsDatabase::OpenMemory() {
    std::string why;
    if (OpenFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why) && Prepare(why)) {
        // Set only once the insert is ready, because Close resets the flag.
        _inMemory = true;
        return;
    }
    Log::Error(Format("analytics: no database at all ({0}); events are dropped", why));
    Close();
}

// Columns are read by position, so each query passed in must select the same eight in the same
// order. The parameter is bound to ?1 and left out for SQL without a placeholder.
std::vector<AnalyticsEvent> AnalyticsDatabase::Query(const char* sql,
                                                     std::optional<int64_t> parameter) const {
    std::vector<AnalyticsEvent> out;
    if (!_db) return out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &s, nullptr) != SQLITE_OK) {
        Log::Error(Format("analytics: cannot read events: {0}", sqlite3_errmsg(_db)));
        return out;
    }
    if (parameter) sqlite3_bind_int64(s, 1, *parameter);
    while (sqlite3_step(s) == SQLITE_ROW) {
        AnalyticsEvent e;
        e.id = sqlite3_column_int64(s, 0);
        e.session = sqlite3_column_int64(s, 1);
        e.time = sqlite3_column_double(s, 2);
        e.wallClock = Column(s, 3);
        e.kind = Column(s, 4);
        e.name = Column(s, 5);
        // Reading NULL as a double would give 0, so the type test is what keeps an event without a
        // value apart from one whose value is 0.
        if (sqlite3_column_type(s, 6) != SQLITE_NULL) e.value = sqlite3_column_double(s, 6);
        e.labels = DecodeLabels(Column(s, 7));
        out.push_back(std::move(e));
    }
    sqlite3_finalize(s);
    return out;
}
