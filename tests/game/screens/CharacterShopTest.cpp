/*
 * Tests the character shop in the real main scene, with a small collection put in place of the
 * shipped one. StartWith loads the scene, swaps the skin template, records and owned kinds in the
 * CharacterManager, and then runs to the title, so the shop is built from the test's data. The
 * tests press the shop through the UIManager's handlers, let it settle for a moment, and read the
 * buttons, the preview and the wallet.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModel.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/CharacterParticle.h"
#include "game/characters/CharacterSkin.h"
#include "game/flow/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/shop/ShopBtn.h"
#include "game/shop/UICharacterBtn.h"
#include "game/shop/UICharacterShopPage.h"
#include "tests/game/screens/MainSceneFixture.h"

namespace {

using T = CharacterTypes;

// The real main scene with its character collection replaced before it starts: a skin template
// (a skinned body and a decoration for Robber) and the given records.
class CharacterShopTest : public MainSceneTest {
protected:
    // Null until StartWith has loaded the scene.
    CharacterManager* cm = nullptr;

    // Replaces the main scene's collection before the shop is built: a skin template of its
    // own, the records, and the owned kinds.
    void StartWith(const std::vector<CharacterData>& records,
                   const std::vector<T>& owned = {T::Normal}) {
        Load();
        // A failed ASSERT inside Load returns from Load alone, so the failure has to be passed on
        // here. Callers check HasFatalFailure after StartWith for the same reason.
        if (HasFatalFailure()) return;
        MeshBuilder b;
        b.Box({0.5f, 1.8f, 0.4f});
        GameObject* skin = GameObject::Create("Character Skin");
        // The template itself stays hidden; it exists to be copied.
        skin->SetActive(false);
        GameObject* body = GameObject::Create("Body", &skin->transform());
        body->AddComponent<SkinnedMeshRenderer>()->SetSharedMesh(b.Build());
        GameObject* deco = GameObject::Create("Horns", &skin->transform());
        // The one decoration belongs to Robber, which is why the preview test uses that kind.
        deco->AddComponent<CharacterParticle>()->characterType = T::Robber;
        auto* skinComp = skin->AddComponent<CharacterSkin>();
        cm = CharacterManager::instance();
        ASSERT_NE(cm, nullptr);
        // These fields must be replaced before any more frames run, because the shop is built from
        // them on the way to the title.
        cm->characterSkin = skinComp;
        cm->charactersData = records;
        cm->currentCharacters.clear();
        // Owned entries are copied from the records and keep their order. An owned kind without a
        // record is left out.
        for (const CharacterData& d : records)
            for (T kind : owned)
                if (d.characterType == kind) cm->currentCharacters.push_back(d);
        ASSERT_TRUE(RunUntil([this] { return AtTitle(); }, 5.0f));
    }
    // Makes n records whose kinds follow the enum from 0 and start again after kCount, so a long
    // list repeats kinds. Kinds named in rewardedOnly can be unlocked by videos alone.
    static std::vector<CharacterData> Records(int n, std::vector<T> rewardedOnly = {}) {
        std::vector<CharacterData> out;
        MeshBuilder b;
        b.Box({0.5f, 1.7f, 0.4f});
        for (int i = 0; i < n; ++i) {
            CharacterData d;
            d.characterType = static_cast<T>(i % CharacterTypeNames::kCount);
            d.mesh = b.Build();
            for (T r : rewardedOnly)
                d.unlockWithRewarded = d.unlockWithRewarded || r == d.characterType;
            out.push_back(d);
        }
        return out;
    }
    // Returns the first button of that kind, which matters when kinds repeat, or null if there is
    // none.
    UICharacterBtn* Btn(T kind) const {
        for (const Ref<UICharacterBtn>& b : ui->characterShopBtns())
            if (b && b->characterType() == kind) return b.Get();
        return nullptr;
    }
    void Settle() { Seconds(0.6f); }
    // Tests the whole parent chain: an active object under a hidden parent counts as not shown,
    // and so does an empty reference.
    static bool Shown(const Ref<GameObject>& go) { return go && go->ActiveInHierarchy(); }
};

TEST_F(CharacterShopTest, PagesHoldSixRecordsInOrder) {
    struct Case {
        int records;
        int pages;
        size_t last;
    };
    // 24 records fill four pages of six; the 25th opens a fifth page that holds just one button.
    for (Case c : {Case{24, 4, 6}, Case{25, 5, 1}}) {
        SCOPED_TRACE(c.records);
        StartWith(Records(c.records));
        ASSERT_FALSE(HasFatalFailure());
        ScrollSnap* snap = ui->characterShopScrollSnap.Get();
        ASSERT_EQ(snap->PageCount(), c.pages);
        auto* last = snap->Page(c.pages - 1)->GetComponent<UICharacterShopPage>();
        EXPECT_EQ(last->characterBtns().size(), c.last);
        EXPECT_EQ(last->pageIndex(), c.pages - 1);
        EXPECT_EQ(ui->characterShopBtns().size(), static_cast<size_t>(c.records));
        EXPECT_EQ(ui->selectedCharacterBtn()->gameObject().Name(), "Normal");
        EXPECT_FALSE(ui->selectedCharacterBtn()->locked()) << "the base kind is owned";
        EXPECT_TRUE(ui->characterShopTab->ActiveSelf()) << "the way in shows";
        // StartWith needs a freshly loaded scene, so the fixture is rebuilt between cases. The
        // last SetUp also leaves an engine for GoogleTest's own TearDown.
        TearDown();
        SetUp();
    }
}

// Coins unlock a random locked ordinary kind of the selected page, even when the selection is
// owned, and select it; a page whose locked kinds are all rewarded-only hides the pair, and a
// locked rewarded-only kind shows its own button and unlocks after its second video.
TEST_F(CharacterShopTest, RandomAndRewardedOnlyUnlocks) {
    // Six records less the owned Normal and the two rewarded-only kinds leave three that coins can
    // buy, hence three rounds in the loop below.
    StartWith(Records(6, {T::Pimp, T::UmimplementedNormal0}));
    ASSERT_FALSE(HasFatalFailure());
    lm->AddCoins(cm->price() * 10);
    ui->OpenCharacterShop();
    Settle();
    ASSERT_EQ(ui->selectedCharacterBtn(), Btn(T::Normal));
    ASSERT_TRUE(Shown(ui->unlockCharacterBtns));
    EXPECT_FALSE(Shown(ui->unlockCharacterBtn));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int coins = lm->coins;
        // The argument chooses the payment: false spends coins, true plays a rewarded video.
        ui->OnBtnUnlockCharacter(false);
        UICharacterBtn* got = ui->selectedCharacterBtn();
        EXPECT_FALSE(got->locked());
        EXPECT_FALSE(got->rewardedOnly()) << "coins never buy a rewarded-only kind";
        EXPECT_LT(lm->coins, coins);
        Settle();
    }
    // With the three bought, Pimp and UmimplementedNormal0 are still locked, yet coins can no
    // longer unlock anything on this page.
    EXPECT_FALSE(Shown(ui->unlockCharacterBtns)) << "only rewarded-only kinds are left";
    // The wallet must also have reached the store, not just the manager's field.
    EXPECT_EQ(KeyValueStore::Shared().GetInt(LevelManager::COINS, -1), lm->coins);
    ui->SelectCharacterBtn(Btn(T::Pimp));
    Settle();
    EXPECT_TRUE(Shown(ui->unlockCharacterBtn));
    EXPECT_TRUE(Shown(ui->characterLockImg));
    const int coins = lm->coins;
    ui->OnBtnUnlockCharacter(true);
    Settle();
    // The first of two videos only moves the counter to 1/2; the kind stays locked until the
    // second.
    EXPECT_TRUE(Btn(T::Pimp)->locked());
    EXPECT_EQ(Btn(T::Pimp)->rewardedCounterTxt->text, "1/2");
    ui->OnBtnUnlockCharacter(true);
    Settle();
    EXPECT_FALSE(Btn(T::Pimp)->locked());
    EXPECT_EQ(lm->coins, coins) << "videos cost no coins";
    EXPECT_FALSE(Shown(ui->unlockCharacterBtn));
    // Videos count for the selected kind, so the other rewarded-only one is still locked.
    EXPECT_TRUE(Btn(T::UmimplementedNormal0)->locked());
}

// The preview of an owned kind is a copy of its button's model with the decorations at 1.5
// times the button's size; a locked kind previews as the pulsing lock.
TEST_F(CharacterShopTest, PreviewShowsTheOwnedModelLarger) {
    // Normal and Robber are owned, so Boss is the locked kind among the three records.
    StartWith(Records(3), {T::Normal, T::Robber});
    ASSERT_FALSE(HasFatalFailure());
    ui->OpenCharacterShop();
    UICharacterBtn* robber = Btn(T::Robber);
    ASSERT_FALSE(robber->locked());
    ui->SelectCharacterBtn(robber);
    Settle();
    auto* view = ui->characterSkinContainer->GetComponentInChildren<UIModel>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->ModelObject(), nullptr);
    auto* shown = view->ModelObject()->GetComponentInChildren<CharacterParticle>(true);
    auto* onButton = robber->skin()->gameObject().GetComponentInChildren<CharacterParticle>(true);
    EXPECT_TRUE(shown->activated());
    // Compared with the button's own decoration, so the test holds whatever base size the skin
    // gives it.
    EXPECT_NEAR(shown->transform().LocalScale().x, onButton->transform().LocalScale().x * 1.5f,
                1e-4f);
    ui->SelectCharacterBtn(Btn(T::Boss));
    Settle();
    EXPECT_TRUE(Shown(ui->characterLockImg));
    EXPECT_FALSE(Shown(ui->characterSkinContainer));
    // Gives the pulse time to grow the lock past 1.01 times its size.
    Seconds(0.5f);
    EXPECT_GT(ui->characterLockImg->transform().LocalScale().x, 1.01f) << "the lock pulses";
    ui->CloseCharacterShop();
    // No frame runs after the close, so CloseCharacterShop itself must put the scale back to
    // exactly one, whatever point the pulse had reached.
    EXPECT_EQ(ui->characterLockImg->transform().LocalScale(), Vector3::One());
}

}  // namespace
