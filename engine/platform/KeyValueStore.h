#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/KeyValueBatch.h"

struct sqlite3;
struct sqlite3_stmt;

// Integers and texts by key, kept in an SQLite file (WAL mode, synchronous=FULL). Every Set and
// Delete is durable when it returns: a process killed right after the call finds it on reopen.
// A key holds one kind at a time; reading it as the other kind returns the default, and a Set of
// the other kind replaces it. A copy `<file>.bak` is refreshed at safe points; an unreadable or
// corrupt file is moved aside to `<file>.corrupt-<n>` and the backup (or a fresh store) takes its
// place; when no file can be made at all the values live in memory for the run. A file that reads
// cleanly but cannot be written (full disk, read-only file or folder) is never set aside: the
// store goes on from a memory copy of it, and writes it back once it can. Safe to use from
// several threads (one lock around each call).
class KeyValueStore {
public:
    // How often writes refresh the backup: after everyWrites writes or everySeconds seconds since
    // the last refresh, whichever comes first. Zero fields mean the defaults (500 writes, 60 s).
    struct BackupPolicy {
        int everyWrites = 0;
        double everySeconds = 0;
    };

    // Makes a closed store; Open() gives it a file.
    KeyValueStore() = default;
    // Closes the store.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The shared store, opened on first use on "store.db" in the data folder. The running engine
    // owns it (a new engine starts with a closed one); engine-less use has one per process.
    static KeyValueStore& Shared();
    // Closes the shared store so its next use reopens it (e.g. on a new data folder).
    static void ResetShared();

    // Opens (creating if needed) the store file at path, recovering from a corrupt or unreadable
    // file as described above; closes any file open before. Returns true when a file backs the
    // store, false when it fell back to memory. Never fails to give a usable store.
    bool Open(const std::filesystem::path& path);
    // Closes the store; later calls are programming errors until the next Open().
    void Close();
    // True between Open() and Close().
    bool IsOpen() const;
    // True when the store could not be kept in a file and lives in memory for this run.
    bool IsInMemory() const;
    // The file the store was opened on (also when it fell back to memory).
    std::filesystem::path Path() const;
    // The backup file beside the store file.
    std::filesystem::path BackupPath() const;
    // Changes when writes refresh the backup.
    void SetBackupPolicy(BackupPolicy policy);

    // True when the key holds a value of either kind.
    bool HasKey(std::string_view key) const;
    // The integer under key, or defaultValue when the key is missing or holds a text.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Stores an integer under key, replacing any value; true once it is durable.
    bool SetInt(std::string_view key, int value);
    // The text under key, or defaultValue when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // Stores a text (any bytes) under key, replacing any value; true once it is durable.
    bool SetString(std::string_view key, std::string_view value);
    // Removes the key; true when the store is unchanged or the removal is durable.
    bool DeleteKey(std::string_view key);
    // Removes every key; true once durable.
    bool DeleteAll();
    // One stored key with its value: the integer, or the text when `isText`.
    struct Entry {
        std::string key;
        bool isText = false;
        int number = 0;
        std::string text;
    };
    // Every stored key with its value, in key order (for makers' tools; empty when closed).
    std::vector<Entry> Entries() const;
    // Writes every change of the batch in one transaction: after a crash the file has all of them
    // or none. True once durable.
    bool Apply(const KeyValueBatch& batch);
    // True while changes are held in memory because the file cannot be written (they are written
    // by the next write or Save() that finds the file writable).
    bool IsHeld() const;
    // Marks a safe point: refreshes the backup from the current values. True when it was written.
    bool Save();

private:
    bool OpenLocked(const std::filesystem::path& path);
    void CloseLocked();
    // Opens the file and checks it; on failure leaves no database open and says why.
    bool OpenFile(const std::filesystem::path& path, std::string& why);
    // Copies a usable backup over path and opens it; on failure removes the copy and says why.
    bool RestoreAndOpen(const std::filesystem::path& backup, const std::filesystem::path& path,
                        std::string& why, bool& backupBad);
    // Reads a sound but unwritable store file (or backup) into memory and holds changes there;
    // reason says why the file cannot be used directly. On failure says why.
    bool HoldCopyOf(const std::filesystem::path& source, const std::string& reason,
                    std::string& why);
    // Moves the open database into memory after a failed write; false when it cannot.
    bool HoldInMemory(const std::string& why);
    // Writes the memory copy back to the file and reopens it, when the file can be written.
    void TryFlush();
    // Opens an in-memory database with the same table; values are lost at exit.
    void OpenMemory();
    // Creates the table and prepares the statements on _db.
    bool Prepare(std::string& why);
    // Finalizes the statements and closes _db (the path and open flag stay).
    void ReleaseDatabase();
    // Writes the changes (after removing every key when clearFirst), holding them in memory
    // when the file fails; logs a failure naming what. True once durable.
    bool ApplyLocked(const std::vector<KeyValueBatch::Change>& changes, bool clearFirst,
                     const std::string& what);
    // Runs the changes in one transaction on _db; an SQLite result code, why set on failure.
    int RunChanges(const std::vector<KeyValueBatch::Change>& changes, bool clearFirst,
                   std::string& why);
    // Counts a write and refreshes the backup when the policy says so.
    void NoteWrite();
    // Copies the open store into the backup file (atomically replaced).
    bool WriteBackup();

    mutable std::mutex _mutex;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::filesystem::path _path;
    bool _open = false;
    bool _inMemory = false;
    bool _held = false;
    BackupPolicy _policy;
    int _writesSinceBackup = 0;
    std::chrono::steady_clock::time_point _lastBackup;
};
