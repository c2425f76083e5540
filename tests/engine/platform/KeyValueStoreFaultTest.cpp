// The store under disk faults: a full disk, read-only files, an emptied file, an index that no
// longer matches its table, and a lost or damaged log after a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FaultyDisk.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder. GoogleTest builds a new fixture for every TEST_F, so one test's
// files and captured log messages don't reach the next.
class FaultTest : public ::testing::Test {
protected:
    FaultTest() {
        std::string pattern = (fs::temp_directory_path() / "rubble-kvf-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer it is given, so pattern holds the real folder
        // name afterwards.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    ~FaultTest() override {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    fs::path Path() const { return _dir / "store.db"; }
    fs::path Backup() const { return _dir / "store.db.bak"; }
    // No file was set aside as damaged.
    bool NothingSetAside() const {
        for (const auto& entry : fs::directory_iterator(_dir))
            if (entry.path().filename().string().find("corrupt") != std::string::npos) return false;
        return true;
    }
    // What a fresh store opened on the files reads for the key (-1 when missing).
    int ReadBack(const char* key) {
        // The result of Open is not checked here, so a caller sees a failed open only through the
        // value returned.
        KeyValueStore store;
        store.Open(Path());
        return store.GetInt(key, -1);
    }
    // Writes a store with Level = level and its backup, then closes it.
    void MakeStore(int level) {
        // A failed ASSERT leaves only this helper; the calling test still runs on.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(Path()));
        ASSERT_TRUE(store.SetInt("Level", level));
        ASSERT_TRUE(store.Save());
    }

    fs::path _dir;
    LogCapture _log;
};

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK)
        << (message != nullptr ? message : sql);
}

// Adds a second "Coins" row behind the back of the key index, leaving the index itself well
// formed: the kind of damage quick_check does not see.
void StaleIndex(const fs::path& path) {
    // Works by editing the schema: hide the key index, insert a duplicate row that the index never
    // hears of, then put the index entry back over its old, untouched pages.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name='sqlite_autoindex_kv_1'",
                       -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Has to be read before the index's schema row is deleted below, since the restored row must
    // point at the same root page.
    const std::string root = std::to_string(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    Exec(db, "PRAGMA writable_schema=ON");
    // Without PRIMARY KEY in the table's text, SQLite neither rejects the second "Coins" nor
    // updates an index for it.
    Exec(db,
         "UPDATE sqlite_master SET sql='CREATE TABLE kv (key TEXT, kind INTEGER NOT NULL, ivalue "
         "INTEGER, tvalue TEXT)' WHERE name='kv'");
    Exec(db, "DELETE FROM sqlite_master WHERE name='sqlite_autoindex_kv_1'");
    // A connection keeps the schema it has parsed, so the edited text takes effect through a new
    // connection.
    sqlite3_close(db);
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Exec(db, "INSERT INTO kv VALUES ('Coins', 1, 0, NULL)");
    // This setting belongs to one connection, so the reopened one needs it again.
    Exec(db, "PRAGMA writable_schema=ON");
    Exec(db,
         "UPDATE sqlite_master SET sql='CREATE TABLE kv (key TEXT PRIMARY KEY, kind INTEGER NOT "
         "NULL, ivalue INTEGER, tvalue TEXT)' WHERE name='kv'");
    // The final NULL is the sql column, which is empty for an index SQLite makes by itself for a
    // PRIMARY KEY.
    Exec(db, ("INSERT INTO sqlite_master VALUES ('index', 'sqlite_autoindex_kv_1', 'kv', " + root +
              ", NULL)")
                 .c_str());
    sqlite3_close(db);
}

}  // namespace

TEST_F(FaultTest, AFullDiskHoldsChangesInMemoryUntilSpaceComesBack) {
    MakeStore(3);
    // Created before the stores of the loop, because SQLite picks the default file system when a
    // database is opened.
    FaultyDisk disk;
    for (bool fullAtStart : {true, false}) {
        SCOPED_TRACE(fullAtStart ? "full at start-up" : "full while running");
        _log.Clear();
        // In the first round Open itself meets the full disk; in the second the disk fills only
        // after Open.
        disk.SetFull(fullAtStart);
        {
            KeyValueStore store;
            EXPECT_TRUE(store.Open(Path()));
            EXPECT_EQ(store.GetInt("Level"), 3) << "the progress is read, not set aside";
            disk.SetFull(true);
            // False means the change did not reach the disk, yet the reads below already see it
            // from memory.
            EXPECT_FALSE(store.SetInt("Level", 4));
            EXPECT_FALSE(store.Apply(KeyValueBatch().SetInt("Coins", 50).SetString("Skin", "red")));
            EXPECT_TRUE(store.IsHeld());
            EXPECT_EQ(store.GetInt("Level"), 4);
            EXPECT_EQ(store.GetString("Skin"), "red");
            EXPECT_FALSE(store.Save());
            EXPECT_TRUE(_log.Contains("cannot be written"));

            disk.SetFull(false);
            // The next write after space returns also carries the held ones: Level 4 lands on disk
            // without a Save, and Coins 60 replaces the held 50.
            EXPECT_TRUE(store.SetInt("Coins", 60));
            EXPECT_FALSE(store.IsHeld());
            EXPECT_TRUE(_log.Contains("wrote the changes held in memory"));
        }
        EXPECT_EQ(ReadBack("Level"), 4);
        EXPECT_EQ(ReadBack("Coins"), 60);
        EXPECT_TRUE(NothingSetAside());
        EXPECT_FALSE(_log.Contains("unusable"));
        // Puts Level back to 3, which the next round expects to read first.
        MakeStore(3);
    }
}

TEST_F(FaultTest, AReadOnlyStoreIsUsedAsItIsNotReplacedByItsBackup) {
    MakeStore(3);
    {
        KeyValueStore store;
        store.Open(Path());
        store.SetInt("Level", 4);  // newer than the backup
    }
    FaultyDisk disk;
    disk.SetReadOnly(true);
    {
        KeyValueStore store;
        EXPECT_TRUE(store.Open(Path()));
        // The backup still says 3, so reading 4 proves the store's own file was used.
        EXPECT_EQ(store.GetInt("Level"), 4);
        EXPECT_FALSE(store.SetInt("Coins", 9));
        EXPECT_EQ(store.GetInt("Coins"), 9);
        EXPECT_TRUE(NothingSetAside());
        disk.SetReadOnly(false);
        // Save writes out the Coins value that was held while the files were read-only.
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(ReadBack("Level"), 4);
    EXPECT_EQ(ReadBack("Coins"), 9);
}

TEST_F(FaultTest, AnEmptiedStoreComesBackFromItsBackup) {
    MakeStore(5);
    // SQLite accepts a file of zero length as a new, empty database, so only the backup beside it
    // shows that data was lost.
    fs::resize_file(Path(), 0);
    KeyValueStore store;
    EXPECT_TRUE(store.Open(Path()));
    EXPECT_EQ(store.GetInt("Level"), 5);
    EXPECT_TRUE(_log.Contains("is empty but a backup exists"));
    EXPECT_TRUE(_log.Contains("restored"));
}

TEST_F(FaultTest, AStaleIndexNeverReachesTheBackupAndIsRecoveredFrom) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(Path()));
        store.SetInt("Coins", 500);
        ASSERT_TRUE(store.Save());
        StaleIndex(Path());  // while the store is open, as damage at run time would be
        store.SetInt("Level", 2);
        // A successful Save would have replaced the good backup, which still has one Coins row of
        // 500, with a copy of the damage.
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(_log.Contains("fails its integrity check"));
    }
    KeyValueStore store;
    EXPECT_TRUE(store.Open(Path()));
    EXPECT_TRUE(_log.Contains("is unusable (integrity check failed"));
    // The row slipped in by StaleIndex holds 0, so 500 is the backup's value.
    EXPECT_EQ(store.GetInt("Coins"), 500);
}

TEST_F(FaultTest, ALogLostAfterAKillCostsOnlyChangesSinceTheLastSafePointAndIsReported) {
    enum class Fault { Deleted, Damaged };
    for (Fault fault : {Fault::Deleted, Fault::Damaged}) {
        SCOPED_TRACE(fault == Fault::Deleted ? "deleted" : "damaged");
        _log.Clear();
        // Each fault starts from an empty folder, so no file of the earlier round can help the
        // recovery.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore store;
            store.Open(Path());
            store.SetInt("Level", 4);
            store.Save();  // a safe point: the file itself has Level 4 now
            store.SetInt("Level", 5);
            store.SetInt("Level", 6);
            // SIGKILL cannot be caught, so the store's destructor never runs and the log stays
            // behind as a crash leaves it.
            raise(SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const fs::path wal = Path().string() + "-wal";
        // The log starts with a 32-byte header, so a longer file holds at least part of a frame.
        ASSERT_GT(fs::file_size(wal), 32u);
        if (fault == Fault::Deleted) {
            fs::remove(wal);
        } else {
            // One byte of the first frame's page: every frame after it fails its checksum.
            std::fstream out(wal, std::ios::binary | std::ios::in | std::ios::out);
            // 32 bytes of log header plus 24 of frame header plus 100 gives offset 156, inside the
            // first page's data. Opening with both in and out keeps the rest of the file.
            out.seekp(32 + 24 + 100);
            out.put('\x5a');
        }
        // Levels 5 and 6 were only in the log, so the file falls back to the 4 it had at Save.
        EXPECT_EQ(ReadBack("Level"), 4);
        EXPECT_TRUE(_log.Contains(fault == Fault::Deleted ? "is missing" : "is damaged"));
        EXPECT_TRUE(_log.Contains("lost"));
    }
}
