/*
 * Exercises the key-value store and the data folder on real files in temporary folders. Most store
 * tests write through one store, let it close or kill the process that holds it, sometimes damage
 * or remove files, and then read the result through a second store on the same path. Captured log
 * messages show which recovery route was taken, since the values alone often cannot. The shared
 * store and the folder override outlive a single test, so tests that change them clear them at the
 * end, and the shared store is reset after each change of folder.
 */
#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "rubble-kv-XXXXXX").string();
        // The X's are replaced in place, so pattern is the finished path once this returns.
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        _path = pattern;
    }
    ~TempFolder() {
        // With an error_code, a removal that fails is ignored rather than thrown from the
        // destructor.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Reads raw bytes, NULs included. A file that cannot be opened gives an empty string, so a
// comparison with non-empty content then fails.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites size bytes of the file from offset with a fixed non-database pattern.
std::string Scribble(const fs::path& path, std::size_t offset, std::size_t size) {
    std::string junk(size, '\0');
    // The bytes start 7, 138, 13; as 131 is odd, all 256 values occur before the pattern repeats.
    // The same size always gives the same bytes, so callers can compare them later.
    for (std::size_t i = 0; i < size; ++i) junk[i] = static_cast<char>((i * 131 + 7) & 0xff);
    // Opening with in as well as out neither truncates the file nor creates it: bytes outside the
    // range survive, and the file has to exist already.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    return junk;
}

// Supplies a path inside an empty folder; no store file exists there until a test opens one.
class KeyValueStoreTest : public ::testing::Test {
protected:
    fs::path StorePath() const { return _folder.Path() / "store.db"; }

    TempFolder _folder;
    LogCapture _log;
};

TEST_F(KeyValueStoreTest, RoundTripsValuesAcrossReopen) {
    // Longer than SQLite's largest page of 65536 bytes, so the value has to be split over several
    // pages.
    const std::string big(100000, 'x');
    // The length is passed because building from the bare literal would stop at the NUL and keep
    // only "a".
    const std::string withNul("a\0b", 3);
    {
        KeyValueStore store;
        EXPECT_TRUE(store.Open(StorePath()));
        EXPECT_FALSE(store.IsInMemory());
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_EQ(store.GetInt("coins"), 0);
        EXPECT_EQ(store.GetInt("coins", 7), 7);
        EXPECT_EQ(store.GetString("name"), "");
        EXPECT_EQ(store.GetString("name", "none"), "none");

        EXPECT_TRUE(store.SetInt("coins", 5));
        EXPECT_TRUE(store.SetInt("coins", 12));  // replaces
        EXPECT_TRUE(store.SetInt("min", INT_MIN));
        EXPECT_TRUE(store.SetInt("max", INT_MAX));
        EXPECT_TRUE(store.SetString("name", "Rubble \xc3\xa9"));
        EXPECT_TRUE(store.SetString("empty", ""));
        EXPECT_TRUE(store.SetString("big", big));
        EXPECT_TRUE(store.SetString("nul", withNul));
        EXPECT_TRUE(store.SetInt("gone", 1));
        EXPECT_TRUE(store.DeleteKey("gone"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(store.DeleteKey("never-there"));
    }
    // The first store went out of scope above, so these values are read back from the file.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(StorePath()));
    EXPECT_EQ(store.GetInt("coins"), 12);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetString("name"), "Rubble \xc3\xa9");
    EXPECT_TRUE(store.HasKey("empty"));
    // A stored empty text is a value, so the default must not replace it.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("big"), big);
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("gone", -1), -1);

    EXPECT_TRUE(store.DeleteAll());
    for (const char* key : {"coins", "min", "max", "name", "empty", "big", "nul"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    // Covers the whole test: missing keys, replaced values and deletes are normal use and must not
    // log a warning or an error.
    EXPECT_EQ(_log.CountLevel(LogLevel::Error) + _log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(KeyValueStoreTest, ReadingTheOtherKindGivesTheDefault) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(StorePath()));
    store.SetInt("count", 3);
    store.SetString("label", "12");
    // The kinds are never converted into each other: the text "12" is not parsed as a number, and
    // 3 is not printed as text. The key still exists for HasKey.
    EXPECT_EQ(store.GetString("count", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("label", -4), -4);
    EXPECT_TRUE(store.HasKey("count"));
    EXPECT_TRUE(store.HasKey("label"));

    // A Set of the other kind replaces the value and its kind.
    store.SetString("count", "three");
    store.SetInt("label", 12);
    EXPECT_EQ(store.GetString("count"), "three");
    // A key holds one value of one kind, so the old number 3 is gone and not kept beside the text.
    EXPECT_EQ(store.GetInt("count", -1), -1);
    EXPECT_EQ(store.GetInt("label"), 12);
    EXPECT_EQ(store.GetString("label", "none"), "none");
}

TEST_F(KeyValueStoreTest, EntriesListEveryKeyInOrderWithItsKindAndValue) {
    KeyValueStore store;
    EXPECT_TRUE(store.Entries().empty()) << "a closed store lists nothing";
    ASSERT_TRUE(store.Open(StorePath()));
    store.SetInt("Coins", 120);
    store.SetString("SavedProjectiles", std::string("a\0b", 3));
    // Set after SavedProjectiles but listed before it below, which shows that the order is by key
    // and not by time of writing.
    store.SetInt("Level", 4);
    store.SetInt("Mute", 1);
    store.DeleteKey("Mute");
    store.SetString("Level", "four");
    const std::vector<KeyValueStore::Entry> entries = store.Entries();
    // Five keys were not left behind: Mute was deleted and the second Set of Level replaced the
    // first, so Coins, Level and SavedProjectiles remain.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "Coins");
    EXPECT_FALSE(entries[0].isText);
    EXPECT_EQ(entries[0].number, 120);
    EXPECT_EQ(entries[1].key, "Level");
    EXPECT_TRUE(entries[1].isText) << "the kind follows the last Set";
    EXPECT_EQ(entries[1].text, "four");
    EXPECT_EQ(entries[2].key, "SavedProjectiles");
    EXPECT_EQ(entries[2].text, std::string("a\0b", 3));
}

TEST_F(KeyValueStoreTest, HostileKeysAndTextsAreKeptVerbatim) {
    // Quotes, SQL fragments, wildcards, control characters and the empty key must all act as plain
    // data. The length 8 counts "nul", the NUL byte and "tail".
    const std::vector<std::string> keys = {
        "'; DROP TABLE kv; --",
        "\"); DELETE FROM kv; --",
        "O'Brien",
        "\"quoted\"",
        "%_*?1",
        "",
        "line\nbreak\ttab",
        std::string("nul\0tail", 8),
        "nul",  // must stay distinct from the key above
        "\xe9\x8d\xb5",
    };
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        // An unrelated entry that would vanish if any of the keys were run as SQL.
        store.SetInt("canary", 99);
        // Each text is built from its own key, so two keys mixed up or cut short would show as a
        // wrong value.
        for (const std::string& key : keys) EXPECT_TRUE(store.SetString(key, key + "|" + key));
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(StorePath()));
    EXPECT_EQ(store.GetInt("canary"), 99);
    for (const std::string& key : keys) EXPECT_EQ(store.GetString(key), key + "|" + key);
    // The key contains SQL, yet the delete may remove only that one entry.
    store.DeleteKey(keys[0]);
    EXPECT_FALSE(store.HasKey(keys[0]));
    EXPECT_TRUE(store.HasKey(keys[1]));
    EXPECT_EQ(store.GetInt("canary"), 99);
}

// Each step runs in a child that is killed with SIGKILL as soon as the call has returned; the
// parent then reopens the store and must find every step so far.
TEST_F(KeyValueStoreTest, EveryReturnedWriteSurvivesSigkill) {
    using Value = std::variant<int, std::string>;
    using Model = std::map<std::string, Value>;
    // One change, described twice: apply makes it on the real store in the child, and expect makes
    // it on the parent's model, since memory changed in a child is not seen by the parent.
    struct Step {
        std::function<bool(KeyValueStore&)> apply;
        std::function<void(Model&)> expect;
    };
    const std::string big(300000, 'q');  // a chain of many overflow pages
    const std::vector<Step> steps = {
        {[](KeyValueStore& s) { return s.SetInt("coins", 120); },
         [](Model& m) { m["coins"] = 120; }},
        {[](KeyValueStore& s) { return s.SetString("name", "Rubble"); },
         [](Model& m) { m["name"] = std::string("Rubble"); }},
        {[](KeyValueStore& s) { return s.SetInt("coins", 125); },
         [](Model& m) { m["coins"] = 125; }},
        {[](KeyValueStore& s) { return s.SetString("coins", "many"); },
         [](Model& m) { m["coins"] = std::string("many"); }},
        {[&](KeyValueStore& s) { return s.SetString("big", big); },
         [&](Model& m) { m["big"] = big; }},
        {[](KeyValueStore& s) { return s.DeleteKey("name"); }, [](Model& m) { m.erase("name"); }},
        {[](KeyValueStore& s) { return s.DeleteAll() && s.SetInt("level", 4); },
         [](Model& m) {
             // DeleteAll comes first in this step, so the model is replaced as a whole and only
             // level is left.
             m = {{"level", 4}};
         }},
    };
    // Holds every key that any step touches, so deleted keys are checked for absence too.
    const std::set<std::string> allKeys = {"coins", "name", "big", "level"};

    Model model;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // The pipe tells the parent that the call has returned; without it the kill could land in
        // the middle of the write.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            KeyValueStore store;
            // Open and the step must both succeed for the child to report 1.
            char ok = store.Open(StorePath()) && steps[i].apply(store) ? 1 : 0;
            // _exit skips the cleanup that the child inherited from the test process.
            if (write(fds[1], &ok, 1) != 1) _exit(2);
            // Waits with the store still open, so no close can finish work that the write itself
            // should have done.
            for (;;) pause();
        }
        // With the parent's copy of the write end closed, a child that dies early makes read
        // return 0 instead of blocking forever.
        close(fds[1]);
        char ok = 0;
        ASSERT_EQ(read(fds[0], &ok, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so its file locks are released before the parent
        // opens the store.
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_EQ(ok, 1);
        // Model and file both carry over from step to step: after the fourth step coins is the
        // text "many", and after the last only level = 4 is left.
        steps[i].expect(model);

        KeyValueStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        for (const std::string& key : allKeys) {
            auto it = model.find(key);
            ASSERT_EQ(store.HasKey(key), it != model.end()) << key;
            if (it == model.end()) continue;
            if (const int* v = std::get_if<int>(&it->second))
                EXPECT_EQ(store.GetInt(key, -1), *v) << key;
            else
                EXPECT_EQ(store.GetString(key, "?"), std::get<std::string>(it->second)) << key;
        }
    }
    // A killed process leaves a log behind, which must be replayed as normal and not taken for
    // damage.
    EXPECT_FALSE(_log.Contains("unusable"));
    EXPECT_FALSE(fs::exists(_folder.Path() / "store.db.corrupt-1"));
}

TEST_F(KeyValueStoreTest, CorruptFileIsSetAsideAndRecovered) {
    // What recovery finds beside the damaged store: a usable copy, none at all, or one that is
    // damaged as well.
    enum class Backup { Good, Missing, Garbage };
    struct Case {
        const char* name;
        std::size_t offset;  // where the garbage starts
        std::size_t length;  // how much of it; zero runs to the end of the file
        Backup backup;
    };
    // The 100 bytes of the second case are exactly SQLite's file header. The third case leaves the
    // first 4096 bytes intact, so the header still looks right and the damage lies deeper.
    const Case cases[] = {
        {"whole file, backup", 0, 0, Backup::Good},
        {"header only, backup", 0, 100, Backup::Good},
        {"pages after the first, backup", 4096, 0, Backup::Good},
        {"whole file, no backup", 0, 0, Backup::Missing},
        {"whole file, garbage backup", 0, 0, Backup::Garbage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _log.Clear();
        TempFolder folder;
        const fs::path path = folder.Path() / "store.db";
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(path));
            store.SetInt("coins", 40);
            store.SetString("skin", "red");
            // Save produces the backup that the next lines keep, remove or overwrite.
            ASSERT_TRUE(store.Save());
        }
        if (c.backup == Backup::Missing) fs::remove(fs::path(path.string() + ".bak"));
        if (c.backup == Backup::Garbage) Scribble(path.string() + ".bak", 0, 8192);
        const std::size_t size = fs::file_size(path);
        // Makes sure the case that starts at 4096 has more than 4096 bytes left to destroy.
        ASSERT_GT(size, 8192u);
        // A zero length becomes the distance to the end: for a file of 12288 bytes and offset
        // 4096, 8192 bytes are overwritten.
        Scribble(path, c.offset, c.length > 0 ? c.length : size - c.offset);
        // Taken before Open, so the file set aside can be compared byte for byte with what was
        // found.
        const std::string damaged = ReadFile(path);

        // Drops the messages of the set-up, so the checks below see only those of the recovery.
        _log.Clear();
        KeyValueStore store;
        EXPECT_TRUE(store.Open(path));
        EXPECT_FALSE(store.IsInMemory());
        EXPECT_TRUE(_log.Contains("\"" + path.string() + "\" is unusable"));
        EXPECT_EQ(ReadFile(path.string() + ".corrupt-1"), damaged);
        if (c.backup == Backup::Good) {
            EXPECT_TRUE(_log.Contains("restored"));
            EXPECT_EQ(store.GetInt("coins"), 40);
            EXPECT_EQ(store.GetString("skin"), "red");
        } else {
            // With nothing usable to restore, Open still succeeds, but on an empty store.
            EXPECT_TRUE(_log.Contains("fresh empty store"));
            EXPECT_FALSE(store.HasKey("coins"));
        }
        if (c.backup == Backup::Garbage) {
            // A damaged backup is kept under a name of its own too, not thrown away.
            EXPECT_TRUE(fs::exists(path.string() + ".bak.corrupt-1"));
        }

        // The recovered store is a working file store again.
        store.SetInt("after", 1);
        // Reading the value after a close and a second Open shows that it went to the file and not
        // just to memory.
        store.Close();
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("after"), 1);
    }
}

TEST_F(KeyValueStoreTest, RepeatedCorruptionKeepsEveryDamagedFile) {
    for (int round = 1; round <= 2; ++round) {
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(StorePath()));
            store.SetInt("round", round);
        }
        // The sizes are 4097 and 4098 bytes, so each round destroys the start of the file.
        const std::string junk = Scribble(StorePath(), 0, 4096 + round);
        KeyValueStore store;
        store.Open(StorePath());
        // The number counts up because the file of the first round is still there. Only the start
        // is compared, as whatever followed the junk in the file was left alone.
        EXPECT_EQ(ReadFile(StorePath().string() + ".corrupt-" + std::to_string(round))
                      .substr(0, junk.size()),
                  junk);
    }
    EXPECT_EQ(_log.Count("moved it aside"), 2);
}

// The write-ahead log belongs to the damaged file: it is set aside with it, unchanged, and none of
// its pages reach the restored store. (The store is padded so that the log does not hold every
// page; a log holding them all is a complete store and rightly wins.)
TEST_F(KeyValueStoreTest, LogOfADamagedFileIsSetAsideWithIt) {
    const fs::path wal = StorePath().string() + "-wal";
    const fs::path savedWal = _folder.Path() / "saved-wal";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        for (int i = 0; i < 200; ++i) store.SetString("pad" + std::to_string(i), "padding");
        store.SetInt("coins", 40);
    }
    {
        // A second session: its two changes are made after the backup was refreshed at open, so
        // they are in the log but not in the backup.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(StorePath()));  // the backup now holds coins = 40
        store.SetInt("coins", 99);
        store.SetString("late", "after the backup");
        // Copied while the store is open, because SQLite merges the log into the file and removes
        // it when the last connection closes.
        fs::copy_file(wal, savedWal);
    }
    Scribble(StorePath(), 0, fs::file_size(StorePath()));
    // Puts the log back beside the damaged file, as after a crash. copy_file refuses to overwrite,
    // so this also needs the close above to have removed the log.
    fs::copy_file(savedWal, wal);

    KeyValueStore store;
    ASSERT_TRUE(store.Open(StorePath()));
    EXPECT_TRUE(_log.Contains("is unusable"));
    // The log says 99 and the backup 40, so 40 shows that no page of the log was replayed into the
    // restored store.
    EXPECT_EQ(store.GetInt("coins"), 40);
    EXPECT_FALSE(store.HasKey("late"));
    EXPECT_EQ(store.GetString("pad7"), "padding");
    // Comparing inside EXPECT_TRUE keeps a failure from printing two binary files.
    EXPECT_TRUE(ReadFile(StorePath().string() + ".corrupt-1-wal") == ReadFile(savedWal));
}

TEST_F(KeyValueStoreTest, MissingStoreComesBackFromItsBackup) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(StorePath()));
        store.SetInt("coins", 8);
        ASSERT_TRUE(store.Save());
    }
    // Only the store goes and its backup stays, which must not be mistaken for a first start with
    // no data.
    fs::remove(StorePath());
    KeyValueStore store;
    EXPECT_TRUE(store.Open(StorePath()));
    EXPECT_EQ(store.GetInt("coins"), 8);
    EXPECT_TRUE(_log.Contains("was missing; restored"));
}

// Opens a copy of the backup as a store of its own, to see what the backup holds.
std::optional<int> IntInBackup(const fs::path& backup, std::string_view key) {
    // Opening a store can write files beside it, so the backup is copied into a folder of its own
    // and stays undisturbed. The folder is declared before the store and is therefore removed
    // after the store is destroyed.
    TempFolder copy;
    fs::copy_file(backup, copy.Path() / "store.db");
    KeyValueStore store;
    store.Open(copy.Path() / "store.db");
    // Keeps a key that is absent from the backup apart from one that is stored as 0.
    if (!store.HasKey(key)) return std::nullopt;
    return store.GetInt(key);
}

TEST_F(KeyValueStoreTest, BackupIsRefreshedOnOpenSaveAndEveryNWrites) {
    {
        KeyValueStore store;
        store.Open(StorePath());
        store.SetInt("before", 1);
    }
    KeyValueStore store;
    store.Open(StorePath());
    EXPECT_EQ(IntInBackup(store.BackupPath(), "before"), 1);  // refreshed at open

    // An hour is far longer than the test runs, so only the count of writes can trigger a refresh
    // here.
    store.SetBackupPolicy({.everyWrites = 3, .everySeconds = 3600});
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    // Two writes since the policy was set, one short of the limit; the write of c is the third and
    // refreshes the backup with all of them.
    EXPECT_EQ(IntInBackup(store.BackupPath(), "b"), std::nullopt);
    store.SetInt("c", 3);
    EXPECT_EQ(IntInBackup(store.BackupPath(), "c"), 3);

    // First write of a new count, so the backup stays as it was until Save refreshes it regardless
    // of the count.
    store.SetInt("d", 4);
    EXPECT_EQ(IntInBackup(store.BackupPath(), "d"), std::nullopt);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(IntInBackup(store.BackupPath(), "d"), 4);
    // No half-made copy may stay behind once the backup is in place.
    EXPECT_FALSE(fs::exists(StorePath().string() + ".bak-tmp"));
}

TEST_F(KeyValueStoreTest, FallsBackToMemoryWhenNoFileCanBeMade) {
    // A plain file where the folder should be: nothing can be created under it, even as root.
    std::ofstream(_folder.Path() / "blocker") << "not a folder";
    // The second path is empty, which must end in the same fallback as a path that cannot be
    // created.
    for (const fs::path& path : {_folder.Path() / "blocker" / "store.db", fs::path()}) {
        SCOPED_TRACE(path.string());
        _log.Clear();
        KeyValueStore store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_TRUE(store.IsInMemory());
        EXPECT_TRUE(_log.Contains("kept in memory"));
        // Exactly one error: the fallback is reported once and not again for each attempt that led
        // to it.
        EXPECT_EQ(_log.CountLevel(LogLevel::Error), 1);
        // Writes report success here, unlike on a file store whose disk is full, since memory is
        // all this store has. Save below returns false because nothing was put in a file.
        EXPECT_TRUE(store.SetInt("coins", 3));
        EXPECT_TRUE(store.SetString("name", "x"));
        EXPECT_EQ(store.GetInt("coins"), 3);
        EXPECT_EQ(store.GetString("name"), "x");
        EXPECT_FALSE(store.Save());
    }
}

TEST_F(KeyValueStoreTest, SharedStoreFollowsTheDataFolder) {
    TempFolder other;
    DataFolder::SetOverride(_folder.Path());
    // The reset makes the next Shared() call open a store in the folder just chosen.
    KeyValueStore::ResetShared();
    EXPECT_TRUE(KeyValueStore::Shared().SetInt("coins", 11));
    EXPECT_EQ(KeyValueStore::Shared().Path(), StorePath());
    EXPECT_TRUE(fs::exists(StorePath()));

    DataFolder::SetOverride(other.Path());
    KeyValueStore::ResetShared();
    // The other folder has a store of its own, so nothing from the first may show up in it.
    EXPECT_FALSE(KeyValueStore::Shared().HasKey("coins"));

    DataFolder::SetOverride(_folder.Path());
    KeyValueStore::ResetShared();
    // Going back finds 11 again, so switching folders neither moved nor erased the first store.
    EXPECT_EQ(KeyValueStore::Shared().GetInt("coins"), 11);

    // Shared store and override would both outlive this test, so they are cleared before the two
    // folders are deleted.
    KeyValueStore::ResetShared();
    DataFolder::SetOverride({});
}

// Sets or clears environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void Set(const char* name, const char* value) {
        // Only the first Set of a name records the old value; a second one would otherwise save
        // the test's own value as the one to restore.
        if (!_saved.contains(name)) {
            const char* old = std::getenv(name);
            // Copied into a string because the pointer from getenv may stop being valid once the
            // variable changes. An empty optional means the variable was not set, which differs
            // from being set to an empty text.
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // A null value removes the variable instead of setting it.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto& [name, value] : _saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

TEST(DataFolderTest, PicksTheFolderInOrderAndCreatesIt) {
    TempFolder temp;
    const std::string root = temp.Path().string();
    // The cases below keep pointers into xdg and home, so both strings have to outlive the loop.
    const std::string xdg = root + "/xdg";
    const std::string home = root + "/home";
    struct Case {
        const char* name;
        bool useOverride;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // Ordered by precedence: override, absolute XDG_DATA_HOME, HOME, then the current folder. A
    // relative XDG_DATA_HOME counts as not set, so that case ends under HOME.
    const Case cases[] = {
        {"override wins", true, xdg.c_str(), home.c_str(), temp.Path() / "chosen"},
        {"XDG_DATA_HOME", false, xdg.c_str(), home.c_str(), temp.Path() / "xdg" / "rubble"},
        {"relative XDG_DATA_HOME is ignored", false, "relative/dir", home.c_str(),
         temp.Path() / "home" / ".local" / "share" / "rubble"},
        {"HOME", false, nullptr, home.c_str(),
         temp.Path() / "home" / ".local" / "share" / "rubble"},
        {"neither", false, nullptr, nullptr, fs::current_path() / "rubble-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one case only, so the real environment is back before the next case begins.
        ScopedEnvironment env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        // An empty path switches the override off, which lets the environment decide in the other
        // cases.
        DataFolder::SetOverride(c.useOverride ? temp.Path() / "chosen" : fs::path());
        // The last case creates its folder in the current directory, outside temp. Remembering
        // whether it was there before keeps the test from deleting a folder that it did not make.
        const bool existed = fs::exists(c.expected);
        EXPECT_EQ(DataFolder::Path(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        if (!existed && c.expected.filename() == "rubble-data") fs::remove(c.expected);
    }
    DataFolder::SetOverride({});
}

TEST(DataFolderTest, ResolveKeepsNamesInsideTheFolder) {
    TempFolder temp;
    DataFolder::SetOverride(temp.Path());
    const fs::path base = DataFolder::Path();
    // "." parts are dropped from the result, and dots inside a longer name are ordinary
    // characters; only a part that is exactly ".." is a step upwards.
    const std::pair<const char*, fs::path> accepted[] = {
        {"store.db", base / "store.db"},
        {"saves/slot1.json", base / "saves" / "slot1.json"},
        {"./a/./b.txt", base / "a" / "b.txt"},
        {"names..with..dots", base / "names..with..dots"},
    };
    for (const auto& [name, expected] : accepted) {
        EXPECT_EQ(DataFolder::Resolve(name), expected) << name;
        // Resolve also creates the folders leading to the file, so a caller can write to the
        // returned path at once.
        EXPECT_TRUE(fs::is_directory(expected.parent_path())) << name;
    }
    // Besides absolute paths and those that climb out, names that give no file are refused: "a/.."
    // ends at the folder itself and "saves/" has nothing after the slash. Backslashes and NUL
    // bytes are refused as well.
    const std::string rejected[] = {
        "",         "/etc/passwd", "../outside", "saves/../../outside",  "a/..", "..",
        "a\\..\\b", "saves/",      ".",          std::string("a\0b", 3),
    };
    for (const std::string& name : rejected) {
        // A new capture for each name, so the message of an earlier name cannot satisfy the check.
        LogCapture log;
        // An empty path is how Resolve signals a refusal, so callers must test for it before using
        // the result.
        EXPECT_TRUE(DataFolder::Resolve(name).empty()) << name;
        EXPECT_TRUE(log.Contains("rejected the file name")) << name;
    }
    DataFolder::SetOverride({});
}

}  // namespace
