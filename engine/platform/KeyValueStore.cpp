#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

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

bool QuickCheck(sqlite3* db, std::string& why) {
    std::string result;
    if (!QueryText(db, "PRAGMA quick_check", result, why)) return false;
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

// Copies the whole database source into a new file at target with the backup API. A standalone
// copy (rollback journal) is one file that can be renamed and read on its own.
bool CopyDatabase(sqlite3* source, const fs::path& target, bool standalone, std::string& why) {
    sqlite3* db = OpenDatabase(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (db == nullptr) return false;
    bool ok = false;
    if (sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main")) {
        int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        ok = rc == SQLITE_DONE;
        if (!ok) why = sqlite3_errstr(rc);
    } else {
        why = sqlite3_errmsg(db);
    }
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

// Opens the backup read-only when it is a sound copy of a store; says why otherwise.
sqlite3* OpenBackup(const fs::path& backup, std::string& why) {
    std::error_code ec;
    if (!fs::exists(backup, ec)) {
        why = "there is no backup";
        return nullptr;
    }
    sqlite3* db = OpenDatabase(backup, SQLITE_OPEN_READONLY, why);
    if (db == nullptr) return nullptr;
    sqlite3_stmt* probe = nullptr;
    bool ok = QuickCheck(db, why);
    if (ok && sqlite3_prepare_v2(db, kSelectColumns, -1, &probe, nullptr) != SQLITE_OK) {
        ok = false;
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(probe);
    if (!ok) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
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
    if (_put == nullptr) return false;
    bool bound = BindText(_put, 1, key) && sqlite3_bind_int(_put, 2, kKindInt) == SQLITE_OK &&
                 sqlite3_bind_int64(_put, 3, value) == SQLITE_OK &&
                 sqlite3_bind_null(_put, 4) == SQLITE_OK;
    return RunWrite(_put, bound, "store", key);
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
    if (_put == nullptr) return false;
    bool bound = BindText(_put, 1, key) && sqlite3_bind_int(_put, 2, kKindText) == SQLITE_OK &&
                 sqlite3_bind_null(_put, 3) == SQLITE_OK && BindText(_put, 4, value);
    return RunWrite(_put, bound, "store", key);
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    if (_delete == nullptr) return false;
    return RunWrite(_delete, BindText(_delete, 1, key), "delete", key);
}

bool KeyValueStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    if (_deleteAll == nullptr) return false;
    return RunWrite(_deleteAll, true, "delete every key", {});
}

bool KeyValueStore::Save() {
    std::lock_guard lock(_mutex);
    assert(_open && "KeyValueStore used while closed");
    if (_inMemory || _db == nullptr) return false;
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
        if (RestoreAndOpen(backup, path, why)) {
            Log::Warning("KeyValueStore: the store file " + Quote(path) +
                         " was missing; restored it from the backup " + Quote(backup));
            return true;
        }
        SetBackupAside(backup, why);
    }

    const bool existed = fs::exists(fs::symlink_status(path, ec));
    if (OpenFile(path, why)) {
        if (!existed) Log::Info("KeyValueStore: created a new store file " + Quote(path));
        WriteBackup();
        return true;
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
            if (RestoreAndOpen(backup, path, backupWhy)) {
                Log::Warning("KeyValueStore: restored the store file " + Quote(path) +
                             " from the backup " + Quote(backup));
                return true;
            }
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

void KeyValueStore::CloseLocked() {
    ReleaseDatabase();
    _open = false;
    _inMemory = false;
}

bool KeyValueStore::OpenFile(const fs::path& path, std::string& why) {
    ReleaseDatabase();
    _inMemory = false;
    sqlite3* db = OpenDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (db == nullptr) return false;
    _db = db;
    std::string mode;
    // Check before switching to WAL: the switch writes to the file.
    bool ok = QuickCheck(db, why);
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

bool KeyValueStore::RestoreAndOpen(const fs::path& backup, const fs::path& path, std::string& why) {
    sqlite3* source = OpenBackup(backup, why);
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

bool KeyValueStore::RunWrite(sqlite3_stmt* statement, bool bound, const char* action,
                             std::string_view key) {
    int rc = SQLITE_MISUSE;
    {
        StatementUse use(statement);
        if (bound) rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_DONE) {
        std::string what = key.data() != nullptr
                               ? std::string(action) + " the key \"" + std::string(key) + "\""
                               : std::string(action);
        Log::Error("KeyValueStore: could not " + what + " in " + Quote(_path) + ": " +
                   (bound ? ErrorText(_db, rc) : std::string("the value cannot be bound")));
        return false;
    }
    NoteWrite();
    return true;
}

void KeyValueStore::NoteWrite() {
    if (_inMemory) return;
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
    return true;
}
