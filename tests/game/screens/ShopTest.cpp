#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/shop/ShopBtn.h"
#include "game/shop/UIProjectileBtn.h"
#include "game/shop/UIProjectileShopPage.h"
#include "game/throwing/Player.h"
#include "game/throwing/Projectile.h"
#include "game/throwing/ProjectileManager.h"
#include "sdk/ads/AdNetwork.h"
#include "tests/game/screens/MainSceneFixture.h"
#include "toolkit/core/Device.h"
#include "toolkit/sorb/Advertisement.h"

namespace {

using PellmarkTools::Core::Helpers::Device;
using PellmarkTools::SorbManager::Advertisement;

// The real main scene with its shop; each test starts at the title with the shop built.
class ShopTest : public MainSceneTest {
protected:
    ProjectileManager* pm = nullptr;

    void StartShop() {
        Load();
        if (HasFatalFailure()) return;
        pm = ProjectileManager::instance();
        ASSERT_NE(pm, nullptr);
        if (replaceCollection) replaceCollection();
        ASSERT_TRUE(RunUntil([this] { return AtTitle(); }, 5.0f));
    }
    // Waits out a pending refresh of the button groups.
    void Settle() { Seconds(0.6f); }
    UIProjectileBtn* Btn(ProjectileTypes kind) const {
        for (const Ref<UIProjectileBtn>& b : ui->projectileShopBtns())
            if (b && b->projectileType() == kind) return b.Get();
        return nullptr;
    }
    ShopBtn* Action(const std::string& name) const {
        Button* b = FindButton(name);
        return b ? b->gameObject().GetComponent<ShopBtn>() : nullptr;
    }
    static bool Shown(const Ref<GameObject>& go) { return go && go->ActiveInHierarchy(); }

    // Replaces the collection's templates and skins (before the shop is built).
    std::function<void()> replaceCollection;
};

// Every kind at three tiers with a skin, except the skipped kinds (templates in the main scene).
void FillAllKinds(ProjectileManager& pm, const std::vector<ProjectileTypes>& withoutSkin) {
    pm.allProjectiles.clear();
    pm.allProjectilesSkin.clear();
    MeshBuilder b;
    b.Box({0.3f, 0.3f, 0.3f});
    std::shared_ptr<Mesh> mesh = b.Build();
    for (int v = 0; v < ProjectileTypeNames::kCount; ++v) {
        auto kind = static_cast<ProjectileTypes>(v);
        for (int tier = 0; tier < 3; ++tier) {
            std::string name = Format("{0}_{1}", ProjectileTypeNames::Name(kind), tier);
            GameObject* t = GameObject::Create(name);
            t->SetActive(false);
            auto* p = t->AddComponent<Projectile>();
            p->projectileType = kind;
            p->upgradeTier = tier;
            pm.allProjectiles.emplace_back(p);
            if (std::find(withoutSkin.begin(), withoutSkin.end(), kind) != withoutSkin.end())
                continue;
            GameObject* s =
                GameObject::Create(Format("{0}Skin_{1}", ProjectileTypeNames::Name(kind), tier));
            s->SetActive(false);
            s->AddComponent<MeshRenderer>()->SetMesh(mesh);
            pm.allProjectilesSkin.emplace_back(s);
        }
    }
}

// Pages of nine in kind order for any number of kinds; a kind without a skin gets no button
// and the kinds after it move up; the first button is selected, owned or not.
TEST_F(ShopTest, PagesHoldNineKindsInKindOrder) {
    struct Case {
        const char* what;
        std::vector<ProjectileTypes> withoutSkin;
        std::vector<size_t> pageSizes;
        const char* first;
        const char* page2First;
    };
    const Case cases[] = {
        {"45 kinds", {}, {9, 9, 9, 9, 9}, "Nokia", "CRT"},
        {"one kind without a skin", {ProjectileTypes::Nokia}, {9, 9, 9, 9, 8}, "Anvil", "Dynamite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replaceCollection = [this, &c] { FillAllKinds(*pm, c.withoutSkin); };
        StartShop();
        ASSERT_FALSE(HasFatalFailure());
        ScrollSnap* snap = ui->projectileShopScrollSnap.Get();
        ASSERT_EQ(snap->PageCount(), static_cast<int>(c.pageSizes.size()));
        for (int i = 0; i < snap->PageCount(); ++i) {
            auto* page = snap->Page(i)->GetComponent<UIProjectileShopPage>();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->pageIndex(), i);
            EXPECT_EQ(page->projectileBtns().size(), c.pageSizes[static_cast<size_t>(i)]);
        }
        auto* second = snap->Page(1)->GetComponent<UIProjectileShopPage>();
        EXPECT_EQ(second->projectileBtns()[0]->gameObject().Name(), c.page2First);
        ASSERT_NE(ui->selectedProjectileBtn(), nullptr);
        EXPECT_EQ(ui->selectedProjectileBtn()->gameObject().Name(), c.first);
        EXPECT_EQ(ui->projectileShopBtns().front().Get(), ui->selectedProjectileBtn());
        EXPECT_EQ(Engine::Find("Page"), nullptr) << "the template page is gone";
        TearDown();
        SetUp();
    }
}

// Three watched videos unlock a locked kind: the label goes 1/3, 2/3, 3/3, the gauge fills,
// coins and price stay; a tap while the group refreshes counts nothing.
TEST_F(ShopTest, ThreeVideosUnlockAKindWithoutTouchingCoinsOrPrice) {
    StartShop();
    ASSERT_FALSE(HasFatalFailure());
    ui->OpenProjectileShop();
    UIProjectileBtn* anvil = Btn(ProjectileTypes::Anvil);
    ASSERT_NE(anvil, nullptr);
    ASSERT_TRUE(anvil->locked());
    ui->SelectProjectileBtn(anvil);
    Settle();
    EXPECT_TRUE(Shown(ui->unlockProjectileBtn));
    EXPECT_FALSE(Shown(ui->upgradeProjectileBtns));
    EXPECT_TRUE(Shown(ui->projectileLockImg)) << "a locked kind previews as a lock";
    const int coins = lm->coins, price = pm->price();
    for (int watched = 1; watched <= 3; ++watched) {
        SCOPED_TRACE(watched);
        ui->OnBtnUnlockProjectile(true);
        ui->OnBtnUnlockProjectile(true);  // during the refresh: ignored
        EXPECT_EQ(anvil->rewardedCounterTxt->text, Format("{0}/3", watched));
        Settle();
        EXPECT_NEAR(anvil->rewardedGaugeFill->fillAmount, watched / 3.0f, 1e-4f);
        EXPECT_EQ(anvil->locked(), watched < 3);
    }
    EXPECT_EQ(lm->coins, coins);
    EXPECT_EQ(pm->price(), price) << "a rewarded unlock leaves the price";
    EXPECT_NE(
        KeyValueStore::Shared().GetString(ProjectileManager::SAVED_PROJECTILES).find("Anvil:0"),
        std::string::npos);
    EXPECT_EQ(ui->selectedProjectileBtn(), anvil);
    EXPECT_FALSE(Shown(ui->projectileLockImg));
    EXPECT_TRUE(Shown(ui->projectileSkinContainer)) << "the owned kind previews in colour";
    EXPECT_TRUE(Shown(ui->upgradeProjectileBtns)) << "an owned tier-0 kind can be upgraded";
    EXPECT_FALSE(Shown(ui->unlockProjectileBtn));
    // The thrower throws it from now on.
    bool thrown = false;
    for (const auto& t : Player::instance()->projectileTemplates)
        thrown = thrown || (t && t->projectileType == ProjectileTypes::Anvil);
    EXPECT_TRUE(thrown);
}

// With one owned kind below tier 2 on the page, the upgrade goes to it whatever is selected;
// after its last tier the upgrade group hides.
TEST_F(ShopTest, TheOnlyUpgradableKindOfThePageIsUpgradedThenTheGroupHides) {
    KeyValueStore::Shared().SetString(ProjectileManager::SAVED_PROJECTILES,
                                      "Nokia:2,Ball:2,Grenade:2,Brick:0");
    StartShop();
    ASSERT_FALSE(HasFatalFailure());
    lm->AddCoins(5000);
    ui->OpenProjectileShop();
    UIProjectileBtn* nokia = Btn(ProjectileTypes::Nokia);
    UIProjectileBtn* brick = Btn(ProjectileTypes::Brick);
    ASSERT_NE(brick, nullptr);
    ASSERT_EQ(nokia->currentPage(), brick->currentPage());
    for (int tier = 1; tier <= 2; ++tier) {
        SCOPED_TRACE(tier);
        ui->SelectProjectileBtn(nokia);
        Settle();
        ASSERT_TRUE(Shown(ui->upgradeProjectileBtns));
        ui->OnBtnUpgradeProjectile(false);
        EXPECT_EQ(brick->upgradeTier(), tier);
        EXPECT_EQ(ui->selectedProjectileBtn(), brick) << "the upgraded kind is selected";
        Settle();
    }
    EXPECT_FALSE(Shown(ui->upgradeProjectileBtns));
    EXPECT_FALSE(Shown(ui->unlockProjectileBtn));
    EXPECT_EQ(KeyValueStore::Shared().GetString(ProjectileManager::SAVED_PROJECTILES),
              "Nokia:2,Ball:2,Grenade:2,Brick:2");
}

// Opening hides the main UI and the touch input and pulses the preview; every close puts the
// preview back at scale 1 and the canvases back on.
TEST_F(ShopTest, RepeatedOpenAndCloseLeavesThePreviewAtScaleOne) {
    StartShop();
    ASSERT_FALSE(HasFatalFailure());
    Transform& preview = ui->projectilePreviewContainer->transform();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        FindButton("Shop Button")->Press();
        EXPECT_TRUE(ui->ShopUI->ActiveSelf());
        EXPECT_FALSE(ui->mainCanvas->Enabled());
        EXPECT_FALSE(ui->inputCanvas->Enabled());
        Seconds(0.4f + 0.3f * static_cast<float>(i));
        EXPECT_GT(preview.LocalScale().x, 1.01f) << "it pulses while open";
        FindButton("Close Shop Button")->Press();
        EXPECT_EQ(preview.LocalScale(), Vector3::One());
        EXPECT_FALSE(ui->ShopUI->ActiveSelf());
        EXPECT_TRUE(ui->mainCanvas->Enabled());
        EXPECT_TRUE(ui->inputCanvas->Enabled());
        Seconds(0.3f);
        EXPECT_EQ(preview.LocalScale(), Vector3::One());
    }
}

// The shop's scale and offsets follow the screen ratio between the two references, clamped.
TEST_F(ShopTest, TheShopScalesBetweenThePhoneAndTabletReferences) {
    StartShop();
    ASSERT_FALSE(HasFatalFailure());
    ui->shopIphoneRatio = 0.5f;
    ui->shopIpadRatio = 0.75f;
    ui->shopIphoneScale = 1.0f;
    ui->shopIpadScale = 0.8f;
    ui->shopIphoneRectTransformSize = {0, 0};
    ui->shopIpadRectTransformSize = {40, 20};
    struct Case {
        float ratio, scale, w, h;
    };
    const float saved = Device::ratio;
    for (Case c : {Case{0.4f, 1.0f, 0, 0}, Case{0.5f, 1.0f, 0, 0}, Case{0.625f, 0.9f, 20, 10},
                   Case{0.75f, 0.8f, 40, 20}, Case{1.2f, 0.8f, 40, 20}}) {
        SCOPED_TRACE(c.ratio);
        Device::ratio = c.ratio;
        ui->OnRatioChanged();
        auto* rt = ui->projectileShopScreen->GetComponent<RectTransform>();
        EXPECT_NEAR(ui->projectileShopScreen->transform().LocalScale().x, c.scale, 1e-5f);
        EXPECT_NEAR(rt->OffsetMin().x, -c.w, 1e-4f);
        EXPECT_NEAR(rt->OffsetMin().y, c.h, 1e-4f);
        EXPECT_NEAR(rt->OffsetMax().x, c.w, 1e-4f);
        EXPECT_NEAR(rt->OffsetMax().y, c.h, 1e-4f);
    }
    Device::ratio = saved;
}

// Coin buttons show the live price and grey out below it (exactly the price is enough); a
// coin purchase takes the coins and stores wallet, price and collection together.
TEST_F(ShopTest, CoinButtonsShowThePriceAndWhetherItIsAffordable) {
    StartShop();
    ASSERT_FALSE(HasFatalFailure());
    ShopBtn* unlock = Action("Unlock Coins Button");
    ASSERT_NE(unlock, nullptr);
    const int price = pm->price();
    EXPECT_EQ(unlock->priceTxt->text, std::to_string(price));
    lm->AddCoins(price - 1 - lm->coins);
    ui->OpenProjectileShop();
    ui->SelectProjectileBtn(Btn(ProjectileTypes::Anvil));
    Settle();
    EXPECT_TRUE(unlock->unavailableImg->ActiveSelf()) << "one coin short";
    FindButton("Unlock Coins Button")->Press();
    Settle();
    EXPECT_TRUE(Btn(ProjectileTypes::Anvil)->locked()) << "refused: nothing changes";
    lm->AddCoins(1);
    ui->CloseProjectileShop();
    ui->OpenProjectileShop();
    Settle();
    EXPECT_FALSE(unlock->unavailableImg->ActiveSelf()) << "exactly the price is enough";
    FindButton("Unlock Coins Button")->Press();
    EXPECT_FALSE(Btn(ProjectileTypes::Anvil)->locked());
    EXPECT_EQ(lm->coins, 0);
    EXPECT_EQ(unlock->priceTxt->text, std::to_string(pm->price())) << "the new price shows";
    EXPECT_EQ(ui->shopCoinTxt->text, "0") << "the wallet shows while shopping";
    KeyValueStore& store = KeyValueStore::Shared();
    EXPECT_EQ(store.GetInt(LevelManager::COINS, -1), 0);
    EXPECT_EQ(store.GetInt(ProjectileManager::PROJECTILE_PRICE, -1), pm->price());
    EXPECT_NE(store.GetString(ProjectileManager::SAVED_PROJECTILES).find("Anvil:0"),
              std::string::npos);
}

// Rewarded buttons grey out while no video is ready and clear as soon as one is; the
// placements follow the button's configuration.
TEST_F(ShopTest, RewardedButtonsFollowVideoAvailability) {
    WriteData("ads.json", R"({"fillRate": 1, "loadDelay": 3})");
    StartShop();
    ASSERT_FALSE(HasFatalFailure());
    Advertisement* ads = Advertisement::Instance();
    ASSERT_NE(ads, nullptr);
    ShopBtn* video = Action("Unlock Video Button");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->placement(), "UnlockObject");
    EXPECT_EQ(
        ShopBtn::PlacementFor(ShopBtn::Behaviours::Upgrade, ShopBtn::Targets::Characters, true),
        "UpgradeObject");
    EXPECT_EQ(
        ShopBtn::PlacementFor(ShopBtn::Behaviours::Unlock, ShopBtn::Targets::Characters, true),
        "UnlockRandomSkin");
    EXPECT_EQ(
        ShopBtn::PlacementFor(ShopBtn::Behaviours::Unlock, ShopBtn::Targets::Characters, false),
        "UnlockSkin");
    ui->OpenProjectileShop();
    ui->SelectProjectileBtn(Btn(ProjectileTypes::Anvil));
    Settle();
    ASSERT_TRUE(video->gameObject().ActiveInHierarchy());
    if (!ads->IsRewardedVideoAvailable()) {
        EXPECT_TRUE(video->unavailableImg->ActiveSelf()) << "no video yet";
        FindButton("Unlock Video Button")->Press();
        Settle();
        EXPECT_EQ(Btn(ProjectileTypes::Anvil)->rewardedWatched(), 0) << "a tap without a video";
    }
    ASSERT_TRUE(RunUntil([ads] { return ads->IsRewardedVideoAvailable(); }, 8.0f));
    EXPECT_FALSE(video->unavailableImg->ActiveSelf()) << "cleared when a video is ready";
    // A watched video counts once, however often the button is tapped while it plays.
    FindButton("Unlock Video Button")->Press();
    FindButton("Unlock Video Button")->Press();
    ASSERT_TRUE(
        RunUntil([this] { return Btn(ProjectileTypes::Anvil)->rewardedWatched() > 0; }, 10.0f));
    Settle();
    EXPECT_EQ(Btn(ProjectileTypes::Anvil)->rewardedWatched(), 1);
    // A video closed before its end grants nothing (and the button takes taps again).
    ASSERT_TRUE(RunUntil([ads] { return ads->IsRewardedVideoAvailable(); }, 8.0f));
    FindButton("Unlock Video Button")->Press();
    Seconds(0.2f);
    AdNetwork::Instance().CloseAd();
    Seconds(2.0f);
    EXPECT_EQ(Btn(ProjectileTypes::Anvil)->rewardedWatched(), 1);
    ASSERT_TRUE(RunUntil([ads] { return ads->IsRewardedVideoAvailable(); }, 8.0f));
    FindButton("Unlock Video Button")->Press();
    ASSERT_TRUE(
        RunUntil([this] { return Btn(ProjectileTypes::Anvil)->rewardedWatched() == 2; }, 10.0f));
}

}  // namespace
