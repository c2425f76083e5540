/*
 * Checks the shop side of the projectiles: what the player owns, what a purchase costs and what
 * survives a restart. Purchases go through the collection, which takes coins from the level
 * manager, raises one shared price and writes both the owned list and the price to the key-value
 * store. The list is compared as text such as "Nokia:0,Brick:2", the same form in which it is
 * saved. Tests about loading put such a text into the store before the game starts, then look at
 * the owned list, the log and the thrower's template lists.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/src/throwables/ThrowableCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/flow/LevelManager.h"
#include "game/throwing/Player.h"
#include "game/throwing/Projectile.h"
#include "game/throwing/ProjectileManager.h"
#include "sdk/analytics/AnalyticsEvent.h"
#include "tests/game/throwing/ThrowingFixture.h"

namespace {

KeyValueStore& Store() {
    return KeyValueStore::Shared();
}

// Compares collections as text, so one string covers the kinds, their tiers and their order.
class ProjectileManagerTest : public ThrowingFixture {
protected:
    // The owned list as kind:tier text.
    std::string Owned() const {
        return ProjectileManager::FormatCollection(rig.collection->currentProjectiles);
    }
};

TEST_F(ProjectileManagerTest, AFirstLaunchOwnsTheBaseCollectionAtTheBasePriceAndWritesNothing) {
    Start();
    ProjectileManager* pm = rig.collection;
    ASSERT_EQ(pm->currentProjectiles.size(), pm->baseProjectiles.size());
    // Compares the pointers too: the owned entries are the very templates of the base list, not
    // copies of them.
    for (size_t i = 0; i < pm->baseProjectiles.size(); ++i)
        EXPECT_EQ(pm->currentProjectiles[i].Get(), pm->baseProjectiles[i].Get());
    EXPECT_EQ(Owned(), "Nokia:0,Ball:0,Brick:0,Grenade:0");
    EXPECT_EQ(pm->price(), pm->basePrice);
    // A first launch leaves both keys out. They appear with the first purchase.
    EXPECT_FALSE(Store().HasKey(ProjectileManager::SAVED_PROJECTILES));
    EXPECT_FALSE(Store().HasKey(ProjectileManager::PROJECTILE_PRICE));
    // The base collection has an explosive, in the thrower's explosive list.
    ASSERT_EQ(rig.player->explosiveTemplates.size(), 1u);
    EXPECT_EQ(rig.player->explosiveTemplates[0]->projectileType, ProjectileTypes::Grenade);
}

TEST_F(ProjectileManagerTest, OnePriceCounterRisesWithEveryCoinPurchaseAndNotWithVideos) {
    Start();
    ProjectileManager* pm = rig.collection;
    const int base = pm->basePrice, step = pm->priceAddition;
    // Exactly the sum of the three coin purchases below. With a base of 100 and a step of 50 that
    // would be 100 + 150 + 200 = 450, which leaves zero at the end.
    lm->AddCoins(base + (base + step) + (base + 2 * step));
    struct Case {
        const char* what;
        bool upgrade;
        ProjectileTypes kind;
        bool rewarded;
        int cost;
        int priceAfter;
    };
    // The rows build on each other and must stay in this order: Anvil and Boot are unlocked before
    // they are upgraded, and each coin purchase raises the price that the next one pays. The
    // rewarded rows cost nothing and leave the price as it was.
    const Case cases[] = {
        {"coin unlock", false, ProjectileTypes::Anvil, false, base, base + step},
        {"rewarded unlock", false, ProjectileTypes::Boot, true, 0, base + step},
        {"coin upgrade", true, ProjectileTypes::Anvil, false, base + step, base + 2 * step},
        {"rewarded upgrade", true, ProjectileTypes::Boot, true, 0, base + 2 * step},
        {"coin upgrade", true, ProjectileTypes::Anvil, false, base + 2 * step, base + 3 * step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int coins = lm->coins;
        Projectile* got = c.upgrade ? pm->UpgradeProjectile(c.kind, c.rewarded)
                                    : pm->UnlockProjectile(c.kind, c.rewarded);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->projectileType, c.kind);
        EXPECT_EQ(coins - lm->coins, c.cost);
        EXPECT_EQ(pm->price(), c.priceAfter);
        // The default of -1 can't be mistaken for a price, so a key that was not written fails the
        // check.
        EXPECT_EQ(Store().GetInt(ProjectileManager::PROJECTILE_PRICE, -1), c.priceAfter)
            << "stored at once";
        EXPECT_EQ(Store().GetString(ProjectileManager::SAVED_PROJECTILES), Owned())
            << "saved at once";
    }
    EXPECT_EQ(lm->coins, 0) << "coins equal to the price are enough";
    EXPECT_EQ(Owned(), "Nokia:0,Ball:0,Brick:0,Grenade:0,Anvil:2,Boot:1")
        << "upgrades keep their place";
    EXPECT_EQ(Events("PlayerPerf:UnlockShop:Object:Boot").size(), 1u)
        << "a rewarded unlock is reported";
    // The three are one unlock and two upgrades, so a coin unlock is reported under this name as
    // well.
    EXPECT_EQ(Events("MoneySpent:UpgradeObject").size(), 3u) << "every coin purchase is reported";
}

TEST_F(ProjectileManagerTest, RefusedPurchasesChangeNothing) {
    Start();
    ProjectileManager* pm = rig.collection;
    // One coin short of the price. The two rewarded cases need no coins, so they must be refused
    // for another reason: the kind is owned already or has no template.
    lm->AddCoins(pm->price() - 1);
    const std::string owned = Owned();
    // Every kind has templates in the content; this collection leaves the sinks out.
    std::erase_if(pm->allProjectiles, [](const Ref<Projectile>& p) {
        // Get is asked first so that an empty entry in the list is not dereferenced; such an entry
        // stays in the list.
        return p.Get() && p->projectileType == ProjectileTypes::Sink;
    });
    struct Case {
        const char* what;
        bool upgrade;
        ProjectileTypes kind;
        bool rewarded;
    };
    for (Case c : {Case{"too few coins to unlock", false, ProjectileTypes::Anvil, false},
                   Case{"too few coins to upgrade", true, ProjectileTypes::Nokia, false},
                   Case{"an owned kind with a video", false, ProjectileTypes::Brick, true},
                   Case{"a kind without templates", false, ProjectileTypes::Sink, true}}) {
        SCOPED_TRACE(c.what);
        Projectile* got = c.upgrade ? pm->UpgradeProjectile(c.kind, c.rewarded)
                                    : pm->UnlockProjectile(c.kind, c.rewarded);
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(Owned(), owned);
        // Every case starts from the same state, because a refusal leaves the owned list, the
        // price and the coins untouched.
        EXPECT_EQ(pm->price(), pm->basePrice);
        EXPECT_EQ(lm->coins, pm->basePrice - 1);
    }
    EXPECT_FALSE(Store().HasKey(ProjectileManager::SAVED_PROJECTILES));
    EXPECT_TRUE(Events("PlayerPerf:UnlockShop:Object:Brick").empty());
}

// With coins enough, an upgrade that cannot happen (a kind not owned, one at its last tier)
// takes no coins and leaves the price.
TEST_F(ProjectileManagerTest, AnUpgradeThatCannotHappenCostsNothing) {
    // Nokia starts at tier 2, the last one in the content, and Anvil is not owned. The coins below
    // cover three purchases, so a lack of coins can't be what stops the upgrade.
    Store().SetString(ProjectileManager::SAVED_PROJECTILES, "Nokia:2");
    Start();
    ProjectileManager* pm = rig.collection;
    lm->AddCoins(pm->price() * 3);
    const int coins = lm->coins;
    for (ProjectileTypes kind : {ProjectileTypes::Nokia, ProjectileTypes::Anvil}) {
        SCOPED_TRACE(ProjectileTypeNames::Name(kind));
        EXPECT_EQ(pm->UpgradeProjectile(kind, false), nullptr);
        EXPECT_EQ(lm->coins, coins);
        EXPECT_EQ(pm->price(), pm->basePrice);
    }
    EXPECT_EQ(Owned(), "Nokia:2");
    EXPECT_TRUE(Events("MoneySpent:UpgradeObject").empty());
}

// Each row is a saved text with the list read from it, the list owned after a start, some log
// lines to look for and the exact number of errors. Entries are read from left to right: an
// unknown kind is dropped, a known kind with a bad tier falls back to tier 0, and a repeated kind
// loses to its first entry. In the long row Ball:7 accounts for two of the seven errors and the
// other five bad entries for one each. The text "," gives three: two empty entries, then the
// notice that nothing was readable.
TEST_F(ProjectileManagerTest, TheSavedCollectionKeepsWhatItCanReadAndNeverEndsEmpty) {
    const std::string base = "Nokia:0,Ball:0,Brick:0,Grenade:0";
    struct Case {
        std::string saved;
        std::string loaded;  // what LoadSavedProjectiles reads
        std::string owned;   // what a run starting on the text owns
        std::vector<std::string> logs;
        int errors;
    };
    const Case cases[] = {
        {"Nokia:0,Brick:2", "Nokia:0,Brick:2", "Nokia:0,Brick:2", {}, 0},
        {"Anvil:1", "Anvil:1", "Anvil:1", {}, 0},
        {"Nokia:0,Bogus:1,,Brick:x,Ball:7,Brick:1,Nokia:2",
         "Nokia:0,Brick:0,Ball:0",
         "Nokia:0,Brick:0,Ball:0",
         {"\"Bogus:1\" is not a kind and a tier; dropped", "\"\" is not a kind and a tier; dropped",
          "\"Brick:x\" has no usable tier; read as tier 0",
          "Projectile Ball with upgrade tier 7 was not found in the list.",
          "\"Brick:1\" repeats an owned kind; dropped",
          "\"Nokia:2\" repeats an owned kind; dropped"},
         7},
        {"fireextinquisher:0,Nokia:+1",
         "Nokia:0",
         "Nokia:0",
         {"\"Nokia:+1\" has no usable tier"},
         2},
        // Unknown tiers of a known kind keep the kind.
        {"Nokia", "Nokia:0", "Nokia:0", {"\"Nokia\" has no usable tier"}, 1},
        {"Nokia:", "Nokia:0", "Nokia:0", {"\"Nokia:\" has no usable tier"}, 1},
        {"Nokia:-1", "Nokia:0", "Nokia:0", {"tier -1 was not found"}, 2},
        // Nothing readable: the base collection, so there is always something to throw.
        {"", "", base, {"no readable entry"}, 1},
        {",", "", base, {"no readable entry"}, 3},
        {"Nope:0", "", base, {"\"Nope:0\" is not a kind", "no readable entry"}, 2},
        {std::string("\xff\xfe\0\x01", 4), "", base, {"no readable entry"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Brings up a running collection, so LoadSavedProjectiles can be called by itself on the
        // text stored next.
        Restart();
        Store().SetString(ProjectileManager::SAVED_PROJECTILES, c.saved);
        std::vector<Ref<Projectile>> loaded = rig.collection->LoadSavedProjectiles();
        // For an unreadable text the loader returns an empty list. The base collection is put in
        // its place later, at the start of a run.
        EXPECT_EQ(ProjectileManager::FormatCollection(loaded), c.loaded);
        for (const Ref<Projectile>& p : loaded) EXPECT_TRUE(p) << "no empty entry";
        // The direct call above has logged its errors already. Clearing them here makes the count
        // below cover the restart alone.
        log->Clear();
        Restart();
        EXPECT_EQ(Owned(), c.owned);
        for (const std::string& line : c.logs) EXPECT_TRUE(log->Contains(line)) << line;
        EXPECT_EQ(log->CountLevel(LogLevel::Error), c.errors);
        // What a run owns it saves back alike.
        rig.collection->SaveCurrentProjectiles();
        // Saving writes the repaired list, so dropped entries and bad tiers are gone from the
        // store afterwards.
        EXPECT_EQ(Store().GetString(ProjectileManager::SAVED_PROJECTILES), c.owned);
    }
}

TEST_F(ProjectileManagerTest, ARestartRestoresTheCollectionTiersAndPrice) {
    Start();
    ProjectileManager* pm = rig.collection;
    lm->AddCoins(5000);
    ASSERT_NE(pm->UnlockProjectile(ProjectileTypes::Bomb, false), nullptr);
    ASSERT_NE(pm->UpgradeProjectile(ProjectileTypes::Bomb, false), nullptr);
    // Bought with a video, so it raises the tier but not the price that is compared after the
    // restart.
    ASSERT_NE(pm->UpgradeProjectile(ProjectileTypes::Nokia, true), nullptr);
    const std::string owned = Owned();
    const int price = pm->price();
    ASSERT_EQ(owned, "Nokia:1,Ball:0,Brick:0,Grenade:0,Bomb:1");
    Restart();
    // The collection is read through the rig again after the restart; the pointer taken before it
    // is not used any more.
    EXPECT_EQ(Owned(), owned);
    EXPECT_EQ(rig.collection->price(), price);
    // The thrower's lists follow the restored collection.
    EXPECT_EQ(rig.player->projectileTemplates.size(), 5u);
    // Grenade comes from the base collection and Bomb from the unlock. They keep the order of the
    // owned list, so Bomb is at index 1.
    ASSERT_EQ(rig.player->explosiveTemplates.size(), 2u);
    EXPECT_EQ(rig.player->explosiveTemplates[1]->projectileType, ProjectileTypes::Bomb);
    EXPECT_EQ(rig.player->explosiveTemplates[1]->upgradeTier, 1);
}

TEST_F(ProjectileManagerTest, TemplatesAndSkinsAreFoundByKindAndTier) {
    Start();
    ProjectileManager* pm = rig.collection;
    Projectile* hammer = pm->GetProjectile(ProjectileTypes::Hammer, 2);
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->gameObject().Name(), "Hammer_2");
    GameObject* skin = pm->GetSkin(ProjectileTypes::Hammer, 2);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Name(), "HammerSkin_2");
    // Emptied here so that the zero errors below speak for the missing skin alone. The missing
    // template, which does log an error, is asked for after that check.
    log->Clear();
    // The content stops at tier 2.
    EXPECT_EQ(pm->GetSkin(ProjectileTypes::Sink, 3), nullptr);
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 0) << "a missing skin is not logged";
    EXPECT_EQ(pm->GetProjectile(ProjectileTypes::FireExtinquisher, 3), nullptr);
    EXPECT_TRUE(log->Contains(
        "Projectile FireExtinquisher with upgrade tier 3 was not found in the list."));
}

}  // namespace
