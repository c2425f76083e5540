/*
 * Checks how a store of elements is written to a save file and restored from it. Each Wallet turns
 * its coins into a CoinSave, and the store keeps that state as JSON text in an entry keyed by the
 * element's guid. Initialize() reads the file and hands each element its state, or null when there
 * is none; Save() collects the states and writes them back. Some tests build a second store with
 * the same save name and guids to play the part of a later run. Damaged files, failed writes and
 * name conflicts are covered as well.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/datastores/StoreSaveable.h"
#include "toolkit/save/SerializationManager.h"

namespace DatastoreTests {

using namespace PellmarkTools::Core::DesignPatterns::Datastores;
using PellmarkTools::Core::Save::SerializationManager;

struct CoinSave : ElementSave {
    int coins = 0;
};
// The JSON library finds this function and from_json by argument-dependent lookup, so both must
// stay in the namespace of CoinSave.
void to_json(nlohmann::json& j, const CoinSave& s) {
    j = {{"coins", s.coins}};
}
void from_json(const nlohmann::json& j, CoinSave& s) {
    // A missing key or a value of the wrong type throws here instead of quietly giving 0 coins.
    s.coins = j.at("coins").get<int>();
}

// A wallet element: 10 coins unless a save says otherwise.
class Wallet : public ElementSaveable<CoinSave> {
public:
    // The value -1 is neither the default of 10 nor a saved amount used here, so it would show
    // that FromElementSave had not run.
    int coins = -1;
    bool restoredFromSave = false;

protected:
    // Null means that there is no usable saved state. The flag records which way was taken, since
    // a saved 10 would look just like the default.
    void FromElementSave(const CoinSave* save) override {
        restoredFromSave = save != nullptr;
        coins = save ? save->coins : 10;
    }
    CoinSave ToElementSave() const override {
        CoinSave s;
        s.coins = coins;
        return s;
    }
};

class Wallets : public StoreSaveable<Wallet> {};

class DatastoreTest : public ToolkitTest {
protected:
    // A store of n wallets with fixed identifiers, saved as "<name>.save".
    static Wallets MakeStore(int n, const std::string& name = "wallets") {
        // Fixed guids let two stores made by separate calls match the same entries; with generated
        // ones, the second store would find nothing of its own in the file. The caller still has
        // to run Initialize().
        Wallets store;
        store.saveName = name;
        for (int i = 0; i < n; ++i) {
            auto w = std::make_shared<Wallet>();
            w->guid = "guid-" + std::to_string(i);
            w->_name = "Wallet " + std::to_string(i);
            store.elements.push_back(w);
        }
        return store;
    }
    std::string FileText(const std::string& name) const {
        // A missing file gives an empty string, the same as an empty file, so tests that care
        // about the difference check for existence first.
        std::ifstream in(dataDir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dataDir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DatastoreTest, ElementsGetANewIdentifierAndRunWaitingCallbacksOnce) {
    Wallet a, b;
    EXPECT_NE(a.Guid(), b.Guid());
    // The 36 characters are 32 lowercase hex digits and 4 dashes, in groups of 8, 4, 4, 4 and 12.
    EXPECT_EQ(a.Guid().size(), 36u);
    for (size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(a.Guid()[dash], '-');
    EXPECT_EQ(a.Guid().find_first_not_of("0123456789abcdef-"), std::string::npos);
    EXPECT_EQ(a.Name(), "Unnamed");

    int early = 0, late = 0;
    a.AfterInitialization([&] { ++early; });
    EXPECT_EQ(early, 0);
    // The qualified call runs the base class step by itself, without the store or a save. The
    // second call shows that a callback that has already run is not kept.
    a.Element::Initialize();
    a.Element::Initialize();
    EXPECT_EQ(early, 1) << "a waiting callback runs once";
    a.AfterInitialization([&] { ++late; });
    EXPECT_EQ(late, 1) << "after initialization the callback runs at once";
}

TEST_F(DatastoreTest, LookupsAndRecordEntries) {
    Wallets store = MakeStore(2);
    EXPECT_EQ(store.GetElementByGuid("guid-1"), store.elements[1]);
    EXPECT_EQ(store.GetElementByName("Wallet 0"), store.elements[0]);
    // Name lookup is case-sensitive, and a miss returns null.
    EXPECT_EQ(store.GetElementByName("wallet 0"), nullptr);

    StoreSave save;
    EXPECT_EQ(save.GetData("x"), "");
    save.SetData("x", "1");
    save.SetData("y", "2");
    // Setting an existing key replaces its value in place, so x stays first and no third entry
    // appears.
    save.SetData("x", "3");
    ASSERT_EQ(save.datas.size(), 2u);
    EXPECT_EQ(save.datas[0].guid, "x");
    EXPECT_EQ(save.datas[0].value, "3");
}

TEST_F(DatastoreTest, SavedStatesComeBackAndUnknownEntriesAreKept) {
    {
        // The block destroys the first store before the second one is made, leaving the file as
        // the only link between them.
        Wallets store = MakeStore(3);
        store.Initialize();
        // No save file exists yet. That is logged, but the elements are still initialized, each
        // from a null state.
        EXPECT_TRUE(log->Contains("can not load from path"));
        for (auto& w : store.elements) {
            EXPECT_FALSE(w->restoredFromSave);
            EXPECT_EQ(w->coins, 10);
            EXPECT_TRUE(w->initialized);
        }
        store.elements[0]->coins = 5;
        store.elements[2]->coins = 7;
        // An entry no element matches any more (the element was removed from the store).
        store.GetStoreSave()->SetData("retired", "{\"coins\":1}");
        ASSERT_TRUE(store.Save());
    }
    nlohmann::json file = nlohmann::json::parse(FileText("wallets.save"));
    // Three wallets and the retired entry make four.
    ASSERT_EQ(file["datas"].size(), 4u);
    // Entries keep their insertion order: the retired one was set before the first save.
    EXPECT_EQ(file["datas"][0]["guid"], "retired");
    EXPECT_EQ(file["datas"][1]["guid"], "guid-0");
    // The state is JSON text stored inside a JSON string, so the file and each value are parsed
    // separately.
    EXPECT_EQ(file["datas"][1]["value"], "{\"coins\":5}");
    // The search covers the whole file, so it also shows that element names are not stored:
    // "Wallet 0" contains a space.
    EXPECT_EQ(FileText("wallets.save").find(' '), std::string::npos) << "compact JSON";

    Wallets again = MakeStore(3);
    again.Initialize();
    EXPECT_EQ(again.elements[0]->coins, 5);
    EXPECT_EQ(again.elements[1]->coins, 10);
    EXPECT_EQ(again.elements[2]->coins, 7);
    EXPECT_TRUE(again.elements[2]->restoredFromSave);
    // Saving again must carry the retired entry along, although none of the three wallets claims
    // it.
    again.Save();
    EXPECT_EQ(again.GetStoreSave()->GetData("retired"), "{\"coins\":1}");
}

TEST_F(DatastoreTest, TwoElementsWithOneIdentifierShareTheEntryAndTheLastSaveWins) {
    Wallets store = MakeStore(2);
    store.elements[1]->guid = store.elements[0]->guid;
    store.Initialize();
    // Both elements write to the same key in list order, so the second one's 2 replaces the first
    // one's 1.
    store.elements[0]->coins = 1;
    store.elements[1]->coins = 2;
    store.Save();
    ASSERT_EQ(store.GetStoreSave()->datas.size(), 1u);
    EXPECT_EQ(store.GetStoreSave()->datas[0].value, "{\"coins\":2}");
}

// A damaged save file is never read as an empty store and then overwritten: it is kept aside
// with a log line, the elements start from their defaults, and the next save writes a new file.
TEST_F(DatastoreTest, UnreadableFilesAreKeptAsideAndTheElementsStartFromDefaults) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string good = "{\"datas\":[{\"guid\":\"guid-0\",\"value\":\"{\\\"coins\\\":5}\"}]}";
    // The first three texts fail as JSON. The last two parse, but lack the expected array or an
    // entry's value, so the shape has to be checked too.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not JSON", "\x01\xff garbage"},
        {"wrong shape", "{\"datas\":{\"guid\":1}}"},
        {"missing value", "{\"datas\":[{\"guid\":\"guid-0\"}]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed and the log is cleared for each case; otherwise leftovers from
        // the previous case could satisfy the checks.
        std::filesystem::remove(dataDir / "wallets.save");
        std::filesystem::remove(dataDir / "wallets.save.unreadable");
        WriteData("wallets.save", c.text);
        log->Clear();
        Wallets store = MakeStore(1);
        store.Initialize();
        EXPECT_EQ(store.elements[0]->coins, 10);
        EXPECT_TRUE(log->Contains("kept aside as")) << c.what;
        ASSERT_TRUE(std::filesystem::exists(dataDir / "wallets.save.unreadable"));
        EXPECT_EQ(FileText("wallets.save.unreadable"), c.text);
        // After the load the original name is free again, so this save writes a new file and must
        // leave the copy alone.
        store.Save();
        EXPECT_EQ(FileText("wallets.save.unreadable"), c.text) << "the damaged file is kept";
    }
}

TEST_F(DatastoreTest, AnUnreadableElementStateStartsThatElementFromItsDefaults) {
    // The file itself is valid, and only the text inside guid-0's value is broken. The damage
    // therefore stays with that element, and guid-1 still gets its 4 coins.
    WriteData("wallets.save",
              "{\"datas\":[{\"guid\":\"guid-0\",\"value\":\"{oops\"},"
              "{\"guid\":\"guid-1\",\"value\":\"{\\\"coins\\\":4}\"}]}");
    Wallets store = MakeStore(2);
    store.Initialize();
    EXPECT_EQ(store.elements[0]->coins, 10);
    EXPECT_EQ(store.elements[1]->coins, 4);
    EXPECT_TRUE(log->Contains("guid-0"));
}

// A write that cannot finish (here: the target is a folder, so the final rename fails) leaves
// the last good file and no temporary file; a kill during a write leaves at most a stray
// temporary file, which the next load ignores.
TEST_F(DatastoreTest, AFailedWriteKeepsTheLastGoodFile) {
    Wallets store = MakeStore(1);
    store.Initialize();
    store.elements[0]->coins = 3;
    ASSERT_TRUE(store.Save());
    const std::string saved = FileText("wallets.save");

    WriteData("wallets.save.writing", "{\"datas\":[");  // a write the process did not finish
    Wallets reloaded = MakeStore(1);
    reloaded.Initialize();
    EXPECT_EQ(reloaded.elements[0]->coins, 3);

    const std::string target = (dataDir / "blocked" / "x.save").string();
    // This creates the parent folder too, so the temporary file has a place to be written and the
    // failure comes at the rename.
    std::filesystem::create_directories(target);  // a folder where the file should go
    EXPECT_FALSE(SerializationManager::WriteText(target, "{}"));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_FALSE(std::filesystem::exists(target + ".writing"));
    // The earlier save is compared byte for byte with its text from before the failed write.
    EXPECT_EQ(FileText("wallets.save"), saved);
}

TEST_F(DatastoreTest, ResolveModesAndNumberedNames) {
    const std::string path = (dataDir / "slot.save").string();
    EXPECT_TRUE(SerializationManager::SaveToJson(
        nlohmann::json{{"a", 1}}, path, SerializationManager::ExistingFileResolveMode::Replace));
    // The file now exists, so Ignore refuses to write: it returns false, logs the conflict and
    // leaves the first content in place.
    EXPECT_FALSE(SerializationManager::SaveToJson(
        nlohmann::json{{"a", 2}}, path, SerializationManager::ExistingFileResolveMode::Ignore));
    EXPECT_TRUE(log->Contains("[Save] Error, can not solve conflict with file path name " + path));
    EXPECT_EQ(FileText("slot.save"), "{\"a\":1}");

    // The number goes between the stem and the extension, padded to four digits and starting at 1.
    // Once 0001 and 0002 are taken, the result is slot_0003.save.
    EXPECT_EQ(SerializationManager::NextFreeName(path), (dataDir / "slot_0001.save").string());
    WriteData("slot_0001.save", "{}");
    WriteData("slot_0002.save", "{}");
    EXPECT_EQ(SerializationManager::NextFreeName(path), (dataDir / "slot_0003.save").string());
    // A path that is still free comes back unchanged, without a number.
    EXPECT_EQ(SerializationManager::NextFreeName((dataDir / "free.save").string()),
              (dataDir / "free.save").string());

    auto missing =
        SerializationManager::LoadFromJson<nlohmann::json>((dataDir / "none.save").string());
    // A missing file is reported by an empty result and a log line, not by an exception.
    EXPECT_FALSE(missing.has_value());
    EXPECT_TRUE(log->Contains("[Save] Error, can not load from path"));
}

}  // namespace DatastoreTests
