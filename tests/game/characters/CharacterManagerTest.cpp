/*
 * Tests how characters are unlocked, priced, saved and restored. Launch builds a manager over a
 * table of kinds; an unlock then changes the owned list and the store, and one paid in coins also
 * the price and the coins held by lm. The tests compare these along with the analytics events and
 * the error log. The store outlives a manager, which is how a later Launch finds what an earlier
 * one saved.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Mesh.h"
#include "game/characters/CharacterManager.h"
#include "game/flow/LevelManager.h"
#include "sdk/analytics/AnalyticsEvent.h"
#include "tests/game/throwing/ThrowingFixture.h"

namespace {

KeyValueStore& Store() {
    return KeyValueStore::Shared();
}

// A collection of four kinds (Vampire only with videos) over the game's level manager; a new
// manager is made for every "launch" and reads the store as the game's would.
class CharacterManagerTest : public ThrowingFixture {
protected:
    void SetUp() override {
        ThrowingFixture::SetUp();
        for (CharacterTypes k : {CharacterTypes::Normal, CharacterTypes::Robber,
                                 CharacterTypes::Boss, CharacterTypes::Vampire})
            meshes[k] = std::make_shared<Mesh>();
    }

    CharacterManager* Launch() {
        if (manager) Object::Destroy(&manager->gameObject());
        Frames(1);
        GameObject* go = GameObject::Create("CharacterManager");
        // The component's fields are filled after AddComponent, so the object stays inactive until
        // the table, base kinds and prices are in place. Activating it loads the collection: the
        // tests read it right after Launch returns, with no frame between.
        go->SetActive(false);
        manager = go->AddComponent<CharacterManager>();
        for (auto& [kind, mesh] : meshes)
            manager->charactersData.push_back({kind, mesh, kind == CharacterTypes::Vampire});
        manager->baseCharacters = {CharacterTypes::Normal, CharacterTypes::Robber};
        manager->basePrice = 500;
        manager->priceAddition = 250;
        go->SetActive(true);
        return manager;
    }

    // The same text as the manager saves, with kinds in the order they were gained, so a
    // comparison checks order as well.
    std::string Owned() const {
        return CharacterManager::FormatCollection(manager->currentCharacters);
    }

    std::map<CharacterTypes, std::shared_ptr<Mesh>> meshes;
    CharacterManager* manager = nullptr;
};

TEST_F(CharacterManagerTest, AFirstLaunchOwnsTheBaseKindsAtTheBasePriceAndWritesNothing) {
    Start();
    Launch();
    EXPECT_EQ(Owned(), "Normal,Robber");
    EXPECT_EQ(manager->currentCharacters[1].mesh, meshes[CharacterTypes::Robber]);
    EXPECT_EQ(manager->price(), 500);
    // The base kinds and the base price are defaults held in memory; starting up alone does not
    // put them in the store.
    EXPECT_FALSE(Store().HasKey(CharacterManager::SAVED_CHARACTERS));
    EXPECT_FALSE(Store().HasKey(CharacterManager::CHARACTER_PRICE));
}

TEST_F(CharacterManagerTest, CoinUnlocksRaiseThePriceAndVideosDoNot) {
    Start();
    Launch();
    lm->AddCoins(500 + 750);
    int announced = 0;
    manager->onPriceChanged.Subscribe([&](int p) { announced = p; });
    struct Case {
        const char* what;
        CharacterTypes kind;
        bool rewarded, onlyRV, added;
        int cost, priceAfter;
        const char* owned;
    };
    // The rows run in order on one manager, and each builds on what the one before left. Only the
    // first costs coins and moves the price, from 500 to 500 + 250 = 750. The coin row for Normal
    // is refused although the 750 coins left would cover the price.
    const Case cases[] = {
        {"coin unlock", CharacterTypes::Boss, false, false, true, 500, 750, "Normal,Robber,Boss"},
        {"video of an owned kind", CharacterTypes::Robber, true, false, false, 0, 750,
         "Normal,Robber,Boss"},
        {"video of a rewarded-only kind", CharacterTypes::Vampire, true, true, true, 0, 750,
         "Normal,Robber,Boss,Vampire"},
        {"coins of an owned kind", CharacterTypes::Normal, false, false, false, 0, 750,
         "Normal,Robber,Boss,Vampire"},
        {"a kind the game does not know", CharacterTypes::Thor, true, false, false, 0, 750,
         "Normal,Robber,Boss,Vampire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int coins = lm->coins;
        EXPECT_EQ(manager->UnlockCharacter(c.kind, c.rewarded, c.onlyRV), c.added);
        EXPECT_EQ(coins - lm->coins, c.cost);
        EXPECT_EQ(manager->price(), c.priceAfter);
        EXPECT_EQ(Owned(), c.owned);
    }
    EXPECT_EQ(announced, 750);
    EXPECT_EQ(Store().GetString(CharacterManager::SAVED_CHARACTERS), "Normal,Robber,Boss,Vampire");
    EXPECT_EQ(Store().GetInt(CharacterManager::CHARACTER_PRICE, -1), 750);
    EXPECT_EQ(Events("MoneySpent:UnlockSkin").size(), 1u);
    EXPECT_EQ(Events("PlayerPerf:UnlockShop:Skin:Vampire").size(), 1u);
    EXPECT_TRUE(Events("PlayerPerf:UnlockShop:Skin:Robber").empty());
    // The 750 coins left are exactly enough for the next one.
    ASSERT_EQ(lm->coins, 750);
    meshes[CharacterTypes::Thor] = std::make_shared<Mesh>();
    // Thor was refused above while the table had no entry for him; with one he can be bought.
    manager->charactersData.push_back({CharacterTypes::Thor, meshes[CharacterTypes::Thor], false});
    EXPECT_TRUE(manager->UnlockCharacter(CharacterTypes::Thor, false, false));
    EXPECT_EQ(lm->coins, 0);
    EXPECT_EQ(manager->price(), 1000);
}

TEST_F(CharacterManagerTest, TooFewCoinsRefuseAndTakeNothing) {
    Start();
    Launch();
    // One coin short of 500. A refusal must leave coins, collection, store and events as they
    // were.
    lm->AddCoins(499);
    EXPECT_FALSE(manager->UnlockCharacter(CharacterTypes::Boss, false, false));
    EXPECT_EQ(lm->coins, 499);
    EXPECT_EQ(Owned(), "Normal,Robber");
    EXPECT_FALSE(Store().HasKey(CharacterManager::SAVED_CHARACTERS));
    EXPECT_TRUE(Events("MoneySpent:UnlockSkin").empty());
}

TEST_F(CharacterManagerTest, ARestartRestoresTheKindsAndThePrice) {
    Start();
    Launch();
    lm->AddCoins(500);
    ASSERT_TRUE(manager->UnlockCharacter(CharacterTypes::Boss, false, false));
    ASSERT_TRUE(manager->UnlockCharacter(CharacterTypes::Vampire, true, true));
    Restart();
    // Launch destroys whatever manager points to, so the pointer from before the restart is
    // cleared first.
    manager = nullptr;
    Launch();
    EXPECT_EQ(Owned(), "Normal,Robber,Boss,Vampire");
    // The save holds names alone, so the mesh and the unlockWithRewarded flag have to be looked up
    // again in charactersData.
    EXPECT_EQ(manager->currentCharacters[3].mesh, meshes[CharacterTypes::Vampire]);
    EXPECT_TRUE(manager->currentCharacters[3].unlockWithRewarded);
    EXPECT_EQ(manager->price(), 750);
}

TEST_F(CharacterManagerTest, AnUnreadableSaveNeverLeavesThePlayerWithoutACharacter) {
    struct Case {
        const char* saved;
        const char* owned;
        std::vector<std::string> logs;
    };
    // The second row keeps the first Boss and the Vampire and drops four entries with one error
    // each: an empty name, a name in the wrong case, a repeat, and Thor, a valid name with no
    // table entry. A save with nothing usable logs one more line for the fallback.
    const Case cases[] = {
        {"Boss,Normal", "Boss,Normal", {}},
        {"Boss,,normal,Boss,Thor,Vampire",
         "Boss,Vampire",
         {"\"\" is not a character kind", "\"normal\" is not a character kind",
          "\"Boss\" repeats an owned kind", "CharacterData Thor was not found in the List."}},
        // Nothing readable: the base collection, with a line saying so.
        {"garbage", "Normal,Robber", {"\"garbage\" is not", "using the base collection"}},
        {"", "Normal,Robber", {"\"\" is not a character kind", "using the base collection"}},
        {"Thor", "Normal,Robber", {"CharacterData Thor was not found", "using the base"}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Store().SetString(CharacterManager::SAVED_CHARACTERS, c.saved);
        log->Clear();
        Launch();
        EXPECT_EQ(Owned(), c.owned);
        for (const CharacterData& d : manager->currentCharacters) EXPECT_NE(d.mesh, nullptr);
        for (const std::string& line : c.logs) EXPECT_TRUE(log->Contains(line)) << line;
        // The exact count also catches errors that the row does not list.
        EXPECT_EQ(log->CountLevel(LogLevel::Error), static_cast<int>(c.logs.size()));
    }
}

TEST_F(CharacterManagerTest, LookupsAndTheRandomDrawCoverExactlyTheOwnedKinds) {
    Start();
    Launch();
    // Lookups search charactersData, so a kind that is not owned is found too.
    EXPECT_EQ(manager->GetCharacterMesh(CharacterTypes::Boss), meshes[CharacterTypes::Boss]);
    log->Clear();
    EXPECT_EQ(manager->GetCharacterMesh(CharacterTypes::Thor), nullptr);
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 0) << "a missing mesh is not logged";
    const CharacterData none = manager->GetCharacterData(CharacterTypes::Thor);
    EXPECT_TRUE(log->Contains("CharacterData Thor was not found in the List."));
    // A failed lookup still says Normal, so the null mesh, not the type, tells that nothing was
    // found.
    EXPECT_EQ(none.characterType, CharacterTypes::Normal);
    EXPECT_EQ(none.mesh, nullptr);

    // Added straight to the list, past price and save, to have three owned kinds while the Vampire
    // stays in the table unowned.
    manager->currentCharacters.push_back(manager->GetCharacterData(CharacterTypes::Boss));
    // The fixed seed repeats the same draws in each run; 3000 / 3 = 1000 are expected per kind,
    // with 1000 / 10 = 100 allowed either way.
    Random::InitState(7);
    std::map<CharacterTypes, int> drawn;
    const int n = 3000;
    for (int i = 0; i < n; ++i) ++drawn[manager->GetRandomCharacter().characterType];
    ASSERT_EQ(drawn.size(), 3u) << "only owned kinds are drawn";
    for (auto& [kind, count] : drawn) {
        SCOPED_TRACE(CharacterTypeNames::Name(kind));
        EXPECT_NEAR(count, n / 3, n / 3 / 10) << "each about a third";
    }
}

TEST(CharacterTypeNamesTest, TheStoredNamesAreLetterForLetter) {
    // Saves hold kinds by these names, so a respelled name would no longer match one already
    // stored. Parsing is exact: UnimplementedNormal0, one letter off, is refused.
    EXPECT_EQ(CharacterTypeNames::Name(CharacterTypes::UmimplementedNormal0),
              "UmimplementedNormal0");
    EXPECT_EQ(CharacterTypeNames::Name(CharacterTypes::UnimplementedMovies3),
              "UnimplementedMovies3");
    EXPECT_EQ(CharacterTypeNames::Name(CharacterTypes::WhiteWalker), "WhiteWalker");
    CharacterTypes k{};
    EXPECT_TRUE(CharacterTypeNames::TryParse("CaptainAmerica", k));
    EXPECT_EQ(k, CharacterTypes::CaptainAmerica);
    EXPECT_FALSE(CharacterTypeNames::TryParse("UnimplementedNormal0", k));
    int placeholders = 0;
    // The cast relies on the kinds being numbered from 0 to kCount - 1 without gaps.
    for (int i = 0; i < CharacterTypeNames::kCount; ++i)
        placeholders += CharacterTypeNames::IsPlaceholder(static_cast<CharacterTypes>(i)) ? 1 : 0;
    EXPECT_EQ(placeholders, 6) << "18 kinds have a model";
}

}  // namespace
