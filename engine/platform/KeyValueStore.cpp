#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueBatch.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultBackupWrites = 500;
constexpr double kDefaultBackupSeconds = 60.0;
constexpr int kBusyTimeoutMs = 5000;

// The kind column: which of ivalue/tvalue holds the key's value.
constexpr int kKindInt = 1;
constexpr int kKindText = 2;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, tvalue TEXT)";
constexpr const char* kSelectColumns = "SELECT key, kind, ivalue, tvalue FROM kv LIMIT 0";

std::string Quote(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path result = p;
    result += std::string(suffix);
    return result;
}

std::string ErrorText(sqlite3* db, int rc) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Resets the statement and drops its bindings when the scope ends, whatever the outcome.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* _statement;
};

// Binds the bytes of the text; the caller resets the statement before the text goes away.
bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null data pointer would bind SQL NULL instead of the empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

bool Exec(sqlite3* db, const char* sql, std::string& why) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    why = message != nullptr ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
}

// Runs a statement that answers one text row (a pragma) and returns that text.
bool QueryText(sqlite3* db, const char* sql, std::string& result, std::string& why) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    } else {
        why = ErrorText(db, rc);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW;
}

// The full check: quick_check misses an index that disagrees with its table (a key read as
// missing, a second row under one key), and such a file must never become the backup.
bool CheckIntegrity(sqlite3* db, std::string& why) {
    std::string result;
    if (!QueryText(db, "PRAGMA integrity_check", result, why)) return false;
    if (result == "ok") return true;
    // The check's report spans lines; keep the log line one line.
    for (char& c : result)
        if (c == '\n') c = ' ';
    why = "integrity check failed: " + result;
    return false;
}

// Opens a database file; on failure closes what was opened and says why.
sqlite3* OpenDatabase(const fs::path& path, int flags, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db, rc);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing would otherwise copy the log into a file that may turn out to be damaged, and the
    // damaged pair must be set aside as it was found. Turned back on once the file is checked.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

// Makes the file's directory entry durable after a rename.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces every page of target with those of source (the backup API), in one transaction of
// target.
bool CopyInto(sqlite3* source, sqlite3* target, std::string& why) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup == nullptr) {
        why = sqlite3_errmsg(target);
        return false;
    }
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) why = sqlite3_errstr(rc);
    return rc == SQLITE_DONE;
}

// Copies the whole database source into a new file at target with the backup API. A standalone
// copy (rollback journal) is one file that can be renamed and read on its own.
bool CopyDatabase(sqlite3* source, const fs::path& target, bool standalone, std::string& why) {
    sqlite3* db = OpenDatabase(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (db == nullptr) return false;
    bool ok = CopyInto(source, db, why);
    // The copy carries the source's WAL flag in its header; turn it back to a single file.
    std::string mode;
    if (ok && standalone) ok = QueryText(db, "PRAGMA journal_mode=DELETE", mode, why);
    if (ok && standalone && mode != "delete") {
        ok = false;
        why = "the copy stayed in journal mode " + mode;
    }
    sqlite3_close(db);
    return ok;
}

// Removes a file we made ourselves (a temporary or restored copy) with its journal files.
void RemoveWithSidecars(const fs::path& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(WithSuffix(path, suffix), ec);
}

// Renames path and its journal files to the first free "<path>.corrupt-<n>"; the shared-memory
// index is only a cache and is removed. A journal left behind would be replayed onto whatever
// file takes the name next, so failing to move one fails the whole move. Returns the new name of
// path, or empty on failure.
fs::path SetAside(const fs::path& path) {
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(path, ".corrupt-" + std::to_string(n));
        if (!fs::exists(fs::symlink_status(aside, ec)) &&
            !fs::exists(fs::symlink_status(WithSuffix(aside, "-wal"), ec)))
            break;
    }
    for (const char* suffix : {"", "-wal", "-journal"}) {
        fs::path from = WithSuffix(path, suffix);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, WithSuffix(aside, suffix), ec);
        if (ec) return {};
    }
    fs::remove(WithSuffix(path, "-shm"), ec);
    SyncFolder(path.parent_path());
    return aside;
}

// Keeps an unusable backup under another name; the fresh store's backup takes its own.
void SetBackupAside(const fs::path& backup, const std::string& why) {
    fs::path aside = SetAside(backup);
    Log::Warning("KeyValueStore: the backup " + Quote(backup) + " is unusable (" + why + ")" +
                 (aside.empty() ? std::string() : "; moved it aside to " + Quote(aside)));
}

// True when db passes the full check and has the table; says why otherwise.
bool IsSoundStore(sqlite3* db, std::string& why) {
    sqlite3_stmt* probe = nullptr;
    bool ok = CheckIntegrity(db, why);
    if (ok && sqlite3_prepare_v2(db, kSelectColumns, -1, &probe, nullptr) != SQLITE_OK) {
        ok = false;
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(probe);
    return ok;
}

// The file name as an SQLite URI path.
std::string UriPath(const fs::path& path) {
    std::string uri = "file:";
    for (char c : fs::absolute(path).string()) {
        if (c == '?' || c == '#' || c == '%') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(c >> 4) & 0xf];
            uri += hex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

// Opens a store file (or a backup) only to read it, when it is a sound copy of a store; says why
// otherwise. A plain read-only open needs the log's shared index, which a full disk or a
// read-only folder cannot give, so two more ways are tried: exclusive locking (the index then
// lives in this process's memory) and, when there is no log to read, an immutable open.
sqlite3* OpenBackup(const fs::path& backup, std::string& why) {
    std::error_code ec;
    if (!fs::exists(backup, ec)) {
        why = "there is no backup";
        return nullptr;
    }
    const fs::path wal = WithSuffix(backup, "-wal");
    const bool noLog = !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0;
    std::string firstWhy;
    for (int attempt = 0; attempt < 3; ++attempt) {
        sqlite3* db = nullptr;
        if (attempt == 0) {
            db = OpenDatabase(backup, SQLITE_OPEN_READONLY, why);
        } else if (attempt == 1) {
            db = OpenDatabase(backup, SQLITE_OPEN_READWRITE, why);
            if (db != nullptr && !Exec(db, "PRAGMA locking_mode=EXCLUSIVE", why)) {
                sqlite3_close(db);
                db = nullptr;
            }
        } else if (noLog) {
            db = OpenDatabase(UriPath(backup) + "?immutable=1",
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
        }
        if (db != nullptr && IsSoundStore(db, why)) return db;
        sqlite3_close(db);
        if (firstWhy.empty()) firstWhy = why;
        // Damage reads as damage whichever way the file is opened.
        if (why.find("integrity check failed") != std::string::npos ||
            why.find("not a database") != std::string::npos ||
            why.find("malformed") != std::string::npos)
            break;
    }
    why = firstWhy;
    return nullptr;
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The log's running checksum (two 32-bit sums over pairs of words), as SQLite computes it.
void LogChecksum(const unsigned char* data, std::size_t size, bool bigEndian,
                 std::uint32_t sum[2]) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t a, b;
        if (bigEndian) {
            a = BigEndian32(data + i);
            b = BigEndian32(data + i + 4);
        } else {
            std::memcpy(&a, data + i, 4);
            std::memcpy(&b, data + i + 4, 4);
        }
        sum[0] += a + sum[1];
        sum[1] += b + sum[0];
    }
}

// SQLite drops a damaged or missing write-ahead log without a word, and with it every change
// since the last checkpoint. Says so in the log, once, before the store is opened.
void ReportLostLog(const fs::path& path) {
    std::error_code ec;
    const fs::path wal = WithSuffix(path, "-wal");
    const fs::path shm = WithSuffix(path, "-shm");
    if (!fs::exists(wal, ec)) {
        // The index still counts the frames the missing log had and how many were copied back.
        std::ifstream in(shm, std::ios::binary);
        unsigned char index[100] = {};
        if (!in.read(reinterpret_cast<char*>(index), sizeof index)) return;
        std::uint32_t frames = 0, copied = 0;
        std::memcpy(&frames, index + 16, 4);
        std::memcpy(&copied, index + 96, 4);
        if (frames > copied)
            Log::Error("KeyValueStore: the log " + Quote(wal) + " is missing; the " +
                       std::to_string(frames - copied) +
                       " page writes it held since the last checkpoint are lost");
        return;
    }
    std::ifstream in(wal, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() <= 32) return;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t magic = BigEndian32(data);
    const std::uint32_t pageSize = BigEndian32(data + 8);
    const bool bigEndian = (magic & 1) != 0;
    std::uint32_t sum[2] = {0, 0};
    LogChecksum(data, 24, bigEndian, sum);
    const bool headerOk = (magic & ~1u) == 0x377f0682u && pageSize >= 512 && pageSize <= 65536 &&
                          (pageSize & (pageSize - 1)) == 0 && sum[0] == BigEndian32(data + 24) &&
                          sum[1] == BigEndian32(data + 28);
    const std::size_t frameSize = 24 + std::size_t{headerOk ? pageSize : 4096};
    int lostCommits = 0;
    bool damaged = !headerOk;
    for (std::size_t at = 32; at + frameSize <= bytes.size(); at += frameSize) {
        const unsigned char* frame = data + at;
        const bool current = headerOk && std::memcmp(frame + 8, data + 16, 8) == 0;
        // Frames of an older log generation are leftovers SQLite rightly skips.
        if (headerOk && !current) break;
        if (!damaged) {
            LogChecksum(frame, 8, bigEndian, sum);
            LogChecksum(frame + 24, pageSize, bigEndian, sum);
            damaged = sum[0] != BigEndian32(frame + 16) || sum[1] != BigEndian32(frame + 20);
        }
        if (damaged && BigEndian32(frame + 4) != 0) ++lostCommits;
    }
    if (lostCommits > 0)
        Log::Error("KeyValueStore: the log " + Quote(wal) + " is damaged; the " +
                   std::to_string(lostCommits) +
                   " committed changes after the damage are lost (the file goes back to its "
                   "last good state)");
}

// Binds the key to a lookup and steps it; true when a row came back. Errors other than "no such
// key" are logged, and the caller answers with its default.
bool Lookup(sqlite3* db, sqlite3_stmt* statement, std::string_view key, const fs::path& path) {
    if (!BindText(statement, 1, key)) return false;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        Log::Error("KeyValueStore: could not read the key \"" + std::string(key) + "\" from " +
                   Quote(path) + ": " + ErrorText(db, rc));
    return false;
}

// The shared store of the running engine (it owns it), reached without opening it; engine-less
// use (tools) has one for the process.
KeyValueStore& SharedInstance() {
    if (Engine::HasCurrent()) return Engine::Current().Owned<KeyValueStore>();
    static KeyValueStore fallback;
    return fallback;
}

}  // namespace

KeyValueStore::~KeyValueStore() {
    Close();
}

KeyValueStore& KeyValueStore::Shared() {
    KeyValueStore& store = SharedInstance();
    std::lock_guard lock(store._mutex);
    if (!store._open) store.OpenLocked(DataFolder::Resolve("store.db"));
    return store;
}

void KeyValueStore::ResetShared() {
    SharedInstance().Close();
}

bool KeyValueStore::Open(const fs::path& path) {
    std::lock_guard lock(_mutex);
    return OpenLocked(path);
}

void KeyValueStore::Close() {
    std::lock_guard lock(_mutex);
    CloseLocked();
}

bool KeyValueStore::IsOpen() const {
    std::lock_guard lock(_mutex);
    return _open;
}

bool KeyValueStore::IsInMemory() const {
    std::lock_guard lock(_mutex);
    return _inMemory;
}

fs::path KeyValueStore::Path() const {
    std::lock_guard lock(_mutex);
    return _path;
}

fs::path KeyValueStore::BackupPath() const {
    std::lock_guard lock(_mutex);
    return WithSuffix(_path, ".bak");
}

void KeyValueStore::SetBackupPolicy(BackupPolicy policy) {
    std::lock_guard lock(_mutex);
    _policy = policy;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    if (_get == nullptr) return false;
    StatementUse use(_get);
    return Lookup(_db, _get, key, _path);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    if (_get == nullptr) return defaultValue;
    StatementUse use(_get);
    if (!Lookup(_db, _get, key, _path) || sqlite3_column_int(_get, 1) != kKindInt)
        return defaultValue;
    // Values written through SetInt always fit; anything else was written by another program.
    std::int64_t value = sqlite3_column_int64(_get, 2);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    KeyValueBatch batch;
    batch.SetInt(key, value);
    return ApplyLocked(batch.Changes(), false, "store the key \"" + std::string(key) + "\"");
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    if (_get == nullptr) return std::string(defaultValue);
    StatementUse use(_get);
    if (!Lookup(_db, _get, key, _path) || sqlite3_column_int(_get, 1) != kKindText)
        return std::string(defaultValue);
    const unsigned char* text = sqlite3_column_text(_get, 3);
    int size = sqlite3_column_bytes(_get, 3);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    KeyValueBatch batch;
    batch.SetString(key, value);
    return ApplyLocked(batch.Changes(), false, "store the key \"" + std::string(key) + "\"");
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
    std::lock_guard lock(_mutex);
    std::vector<Entry> out;
    if (!_open || _db == nullptr) return out;
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, kind, ivalue, tvalue FROM kv ORDER BY key", -1, &all,
                           nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(all) == SQLITE_ROW) {
        Entry e;
        const unsigned char* key = sqlite3_column_text(all, 0);
        if (key) e.key.assign(reinterpret_cast<const char*>(key), sqlite3_column_bytes(all, 0));
        e.isText = sqlite3_column_int(all, 1) == kKindText;
        if (e.isText) {
            const unsigned char* text = sqlite3_column_text(all, 3);
            if (text)
                e.text.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(all, 3));
        } else {
            e.number = sqlite3_column_int(all, 2);
        }
        out.push_back(std::move(e));
    }
    sqlite3_finalize(all);
    return out;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    KeyValueBatch batch;
    batch.DeleteKey(key);
    return ApplyLocked(batch.Changes(), false, "delete the key \"" + std::string(key) + "\"");
}

bool KeyValueStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    return ApplyLocked({}, true, "delete every key");
}

bool KeyValueStore::Apply(const KeyValueBatch& batch) {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    if (batch.Empty()) return true;
    std::string keys;
    for (const KeyValueBatch::Change& c : batch.Changes())
        keys += (keys.empty() ? "\"" : ", \"") + c.key + "\"";
    return ApplyLocked(batch.Changes(), false, "write the keys " + keys);
}

bool KeyValueStore::IsHeld() const {
    std::lock_guard lock(_mutex);
    return _held;
}

bool KeyValueStore::Save() {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    if (_inMemory || _db == nullptr) return false;
    if (_held) TryFlush();
    if (_held) return false;
    return WriteBackup();
}

bool KeyValueStore::OpenLocked(const fs::path& path) {
    CloseLocked();
    _path = path;
    _open = true;
    if (path.empty()) {
        // SQLite would quietly make a temporary file of an empty name.
        Log::Error(
            "KeyValueStore: no store file was named; values are kept in memory for this run");
        OpenMemory();
        return false;
    }
    _writesSinceBackup = 0;
    _lastBackup = std::chrono::steady_clock::now();
    const fs::path backup = WithSuffix(path, ".bak");
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    ReportLostLog(path);

    std::string why;
    if (!fs::exists(fs::symlink_status(path, ec)) && fs::exists(backup, ec)) {
        // The store is gone but its backup is not (e.g. a crash between moving a corrupt file
        // aside and restoring): go on from the backup rather than from nothing. Journal files
        // left without their database must not be replayed onto the restored copy.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            if (fs::exists(WithSuffix(path, suffix), ec)) {
                SetAside(path);
                break;
            }
        bool backupBad = false;
        if (RestoreAndOpen(backup, path, why, backupBad)) {
            Log::Warning("KeyValueStore: the store file " + Quote(path) +
                         " was missing; restored it from the backup " + Quote(backup));
            return true;
        }
        if (!backupBad && HoldCopyOf(backup, why, why)) return true;
        SetBackupAside(backup, why);
    }

    const bool existed = fs::exists(fs::symlink_status(path, ec));
    // An empty file reads as a new empty store, but a store that has a backup was never empty:
    // it lost its pages (a truncation), and the backup still has them. (A new store's first
    // pages may sit only in its log, so a file with a log is left to the log.)
    const fs::path wal = WithSuffix(path, "-wal");
    const bool emptied = existed && fs::file_size(path, ec) == 0 && !ec &&
                         (!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0) &&
                         fs::exists(backup, ec);
    if (emptied) {
        why = "the file is empty but a backup exists";
    } else if (OpenFile(path, why)) {
        if (!existed) Log::Info("KeyValueStore: created a new store file " + Quote(path));
        WriteBackup();
        return true;
    } else if (existed) {
        // A file that reads cleanly is not damaged, only unwritable here (a read-only file or
        // folder, a full disk): keep it, read it as it is and hold changes in memory.
        std::string readWhy;
        if (HoldCopyOf(path, why, readWhy)) return true;
        why += "; " + readWhy;
    }

    if (existed) {
        fs::path aside = SetAside(path);
        if (aside.empty()) {
            Log::Error("KeyValueStore: the store file " + Quote(path) + " is unusable (" + why +
                       ") and cannot be moved aside");
        } else {
            Log::Error("KeyValueStore: the store file " + Quote(path) + " is unusable (" + why +
                       "); moved it aside to " + Quote(aside));
            std::string backupWhy;
            bool backupBad = false;
            if (RestoreAndOpen(backup, path, backupWhy, backupBad)) {
                Log::Warning("KeyValueStore: restored the store file " + Quote(path) +
                             " from the backup " + Quote(backup));
                return true;
            }
            if (!backupBad && HoldCopyOf(backup, backupWhy, backupWhy)) return true;
            if (fs::exists(backup, ec)) SetBackupAside(backup, backupWhy);
            if (OpenFile(path, why)) {
                Log::Warning("KeyValueStore: no usable backup (" + backupWhy +
                             "); started a fresh empty store file " + Quote(path));
                WriteBackup();
                return true;
            }
        }
    }

    Log::Error("KeyValueStore: cannot create the store file " + Quote(path) + " (" + why +
               "); values are kept in memory for this run only");
    OpenMemory();
    return false;
}

bool KeyValueStore::HoldCopyOf(const fs::path& source, const std::string& reason,
                               std::string& why) {
    sqlite3* db = OpenBackup(source, why);
    if (db == nullptr) return false;
    ReleaseDatabase();
    _db = db;
    _inMemory = false;
    // Prepare writes nothing to a file that has the table, so it works on a read-only one.
    std::string prepareWhy;
    bool ok = Prepare(prepareWhy);
    if (ok) ok = HoldInMemory(reason);
    if (!ok) {
        ReleaseDatabase();
        why = prepareWhy.empty() ? "it cannot be copied into memory" : prepareWhy;
        return false;
    }
    if (source != _path)
        Log::Warning("KeyValueStore: reading the backup " + Quote(source) + " in its place");
    return true;
}

void KeyValueStore::CloseLocked() {
    if (_held) {
        TryFlush();
        if (_held)
            Log::Error("KeyValueStore: closing " + Quote(_path) +
                       " with changes it could not write; they are lost");
    }
    ReleaseDatabase();
    _open = false;
    _inMemory = false;
    _held = false;
}

bool KeyValueStore::OpenFile(const fs::path& path, std::string& why) {
    ReleaseDatabase();
    _inMemory = false;
    sqlite3* db = OpenDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (db == nullptr) return false;
    _db = db;
    std::string mode;
    // Check before switching to WAL: the switch writes to the file.
    bool ok = CheckIntegrity(db, why);
    if (ok && sqlite3_db_readonly(db, "main") == 1) {
        ok = false;
        why = "the file is read-only";
    }
    if (ok) ok = QueryText(db, "PRAGMA journal_mode=WAL", mode, why);
    if (ok && mode != "wal") {
        ok = false;
        why = "cannot use WAL mode (journal mode " + mode + ")";
    }
    // FULL syncs the log on every commit, so a returned Set survives a power cut, not just a kill.
    if (ok) ok = Exec(db, "PRAGMA synchronous=FULL", why);
    if (ok) ok = Prepare(why);
    if (!ok) {
        ReleaseDatabase();
        return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

bool KeyValueStore::RestoreAndOpen(const fs::path& backup, const fs::path& path, std::string& why,
                                   bool& backupBad) {
    sqlite3* source = OpenBackup(backup, why);
    backupBad = source == nullptr;
    if (source == nullptr) return false;
    bool ok = CopyDatabase(source, path, false, why);
    sqlite3_close(source);
    if (ok) ok = OpenFile(path, why);
    // The file at path is our own copy of the backup, so a failed one can go.
    if (!ok) RemoveWithSidecars(path);
    return ok;
}

void KeyValueStore::OpenMemory() {
    ReleaseDatabase();
    _inMemory = true;
    std::string why;
    _db = OpenDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (_db == nullptr || !Prepare(why)) {
        ReleaseDatabase();
        Log::Error("KeyValueStore: cannot even open an in-memory store (" + why +
                   "); reads give defaults and writes are dropped");
    }
}

bool KeyValueStore::Prepare(std::string& why) {
    if (!Exec(_db, kCreateTable, why)) return false;
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&_get, "SELECT key, kind, ivalue, tvalue FROM kv WHERE key = ?1"},
        {&_put, "INSERT OR REPLACE INTO kv (key, kind, ivalue, tvalue) VALUES (?1, ?2, ?3, ?4)"},
        {&_delete, "DELETE FROM kv WHERE key = ?1"},
        {&_deleteAll, "DELETE FROM kv"},
    };
    for (const Entry& e : entries) {
        if (sqlite3_prepare_v3(_db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.statement, nullptr) !=
            SQLITE_OK) {
            why = sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

void KeyValueStore::ReleaseDatabase() {
    for (sqlite3_stmt** s : {&_get, &_put, &_delete, &_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // Closing the last connection checkpoints the log into the file and removes it.
    sqlite3_close(_db);
    _db = nullptr;
}

bool KeyValueStore::ApplyLocked(const std::vector<KeyValueBatch::Change>& changes, bool clearFirst,
                                const std::string& what) {
    if (_put == nullptr) return false;
    std::string why;
    int rc = RunChanges(changes, clearFirst, why);
    if (_held) {
        // The memory copy has the change; the file gets it, and every earlier held one, as soon
        // as it can be written again.
        if (rc == SQLITE_OK) TryFlush();
        return rc == SQLITE_OK && !_held;
    }
    if (rc == SQLITE_OK) {
        NoteWrite();
        return true;
    }
    Log::Error("KeyValueStore: could not " + what + " in " + Quote(_path) + ": " + why);
    // A full disk, a file turned read-only, an I/O error: the file keeps what it had, and the
    // game keeps going on a memory copy that holds this change too.
    if (!_inMemory && HoldInMemory(why)) RunChanges(changes, clearFirst, why);
    return false;
}

int KeyValueStore::RunChanges(const std::vector<KeyValueBatch::Change>& changes, bool clearFirst,
                              std::string& why) {
    auto step = [](sqlite3_stmt* statement) {
        StatementUse use(statement);
        int rc = sqlite3_step(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && clearFirst) rc = step(_deleteAll);
    for (const KeyValueBatch::Change& c : changes) {
        if (rc != SQLITE_OK) break;
        using Kind = KeyValueBatch::Change::Kind;
        sqlite3_stmt* statement = c.kind == Kind::Delete ? _delete : _put;
        bool bound = BindText(statement, 1, c.key);
        if (c.kind == Kind::Int)
            bound = bound && sqlite3_bind_int(_put, 2, kKindInt) == SQLITE_OK &&
                    sqlite3_bind_int64(_put, 3, c.ivalue) == SQLITE_OK &&
                    sqlite3_bind_null(_put, 4) == SQLITE_OK;
        else if (c.kind == Kind::Text)
            bound = bound && sqlite3_bind_int(_put, 2, kKindText) == SQLITE_OK &&
                    sqlite3_bind_null(_put, 3) == SQLITE_OK && BindText(_put, 4, c.tvalue);
        if (!bound) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            why = "the value cannot be bound";
            rc = SQLITE_MISUSE;
            break;
        }
        rc = step(statement);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (why.empty()) why = ErrorText(_db, rc);
        if (sqlite3_get_autocommit(_db) == 0)
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return rc;
}

bool KeyValueStore::HoldInMemory(const std::string& why) {
    std::string error;
    sqlite3* memory = OpenDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (memory == nullptr || !CopyInto(_db, memory, error)) {
        sqlite3_close(memory);
        Log::Error("KeyValueStore: cannot copy " + Quote(_path) + " into memory (" + error + ")");
        return false;
    }
    ReleaseDatabase();
    _db = memory;
    if (!Prepare(error)) {
        ReleaseDatabase();
        Log::Error("KeyValueStore: cannot use the memory copy of " + Quote(_path) + " (" + error +
                   ")");
        return false;
    }
    _held = true;
    Log::Warning("KeyValueStore: " + Quote(_path) + " cannot be written (" + why +
                 "); keeping changes in memory and writing them once it can be");
    return true;
}

void KeyValueStore::TryFlush() {
    std::string why;
    sqlite3* file = OpenDatabase(_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    std::string mode;
    bool ok = file != nullptr && sqlite3_db_readonly(file, "main") == 0 &&
              QueryText(file, "PRAGMA journal_mode=WAL", mode, why) && mode == "wal" &&
              CopyInto(_db, file, why);
    sqlite3_close(file);
    if (!ok) return;
    // The file now holds everything; the memory copy stays until the file opens cleanly.
    for (sqlite3_stmt** st : {&_get, &_put, &_delete, &_deleteAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    sqlite3* memory = _db;
    _db = nullptr;
    if (!OpenFile(_path, why)) {
        _db = memory;
        Prepare(why);
        return;
    }
    sqlite3_close(memory);
    _held = false;
    Log::Info("KeyValueStore: wrote the changes held in memory to " + Quote(_path));
}

void KeyValueStore::NoteWrite() {
    if (_inMemory || _held) return;
    ++_writesSinceBackup;
    int everyWrites = _policy.everyWrites > 0 ? _policy.everyWrites : kDefaultBackupWrites;
    double everySeconds = _policy.everySeconds > 0 ? _policy.everySeconds : kDefaultBackupSeconds;
    std::chrono::duration<double> since = std::chrono::steady_clock::now() - _lastBackup;
    if (_writesSinceBackup >= everyWrites || since.count() >= everySeconds) WriteBackup();
}

bool KeyValueStore::WriteBackup() {
    // Counted as done even when it fails, so a failing disk costs one attempt per interval.
    _writesSinceBackup = 0;
    _lastBackup = std::chrono::steady_clock::now();
    const fs::path backup = WithSuffix(_path, ".bak");
    // Written beside and renamed over, so a crash mid-copy never leaves a half backup.
    const fs::path temporary = WithSuffix(_path, ".bak-tmp");
    RemoveWithSidecars(temporary);
    std::string why;
    if (!CheckIntegrity(_db, why)) {
        // Copying damage over the last good copy would leave nothing to recover from.
        Log::Error("KeyValueStore: " + Quote(_path) + " fails its integrity check (" + why +
                   "); the backup " + Quote(backup) + " is kept as it is");
        return false;
    }
    bool ok = CopyDatabase(_db, temporary, true, why);
    std::error_code ec;
    if (ok) {
        fs::rename(temporary, backup, ec);
        if (ec) {
            ok = false;
            why = ec.message();
        }
    }
    if (!ok) {
        RemoveWithSidecars(temporary);
        Log::Warning("KeyValueStore: could not refresh the backup " + Quote(backup) + ": " + why);
        return false;
    }
    SyncFolder(_path.parent_path());
    // What the backup has, the file gets too: a log lost after this point costs only later
    // changes.
    std::string result;
    QueryText(_db, "PRAGMA wal_checkpoint(TRUNCATE)", result, why);
    return true;
}
