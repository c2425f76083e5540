/*
 * Shows and hides the game's screens in answer to GameManager's events, and builds and runs the
 * two shops. Start subscribes the handlers, then fills the shops from the collections of
 * ProjectileManager and CharacterManager. Timed changes are tweens bound to the object they move,
 * so other methods can pause or stop them through that object. In the shops a purchase goes to the
 * collection first; only when it succeeds are the button, selection and preview changed. The
 * end-of-level pointer feeds its multiplier to LevelManager while it swings.
 */
#include "game/screens/UIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModel.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/CharacterSkin.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameServices.h"
#include "game/flow/LevelManager.h"
#include "game/screens/CoinShower.h"
#include "game/screens/JuicyToggle.h"
#include "game/screens/LevelDisplay.h"
#include "game/shop/ShopBtn.h"
#include "game/shop/UICharacterBtn.h"
#include "game/shop/UICharacterShopPage.h"
#include "game/shop/UIProjectileBtn.h"
#include "game/shop/UIProjectileShopPage.h"
#include "game/throwing/Projectile.h"
#include "game/throwing/ProjectileManager.h"
#include "toolkit/core/Device.h"

RUBBLE_REGISTER_COMPONENT(UIManager, Component, [](TypeInfo& t) {
    t.Field("loadingScreen", &UIManager::loadingScreen)
        .Field("tutoScreen", &UIManager::tutoScreen)
        .Field("titleScreen", &UIManager::titleScreen)
        .Field("inGameScreen", &UIManager::inGameScreen)
        .Field("gameoverScreen", &UIManager::gameoverScreen)
        .Field("levelCompleteScreen", &UIManager::levelCompleteScreen)
        .Field("ratingPopup", &UIManager::ratingPopup)
        .Field("mainCanvas", &UIManager::mainCanvas)
        .Field("inputCanvas", &UIManager::inputCanvas)
        .Field("blackScreen", &UIManager::blackScreen)
        .Field("redScreen", &UIManager::redScreen)
        .Field("loadingJaugeFill", &UIManager::loadingJaugeFill)
        .Field("coinTxt", &UIManager::coinTxt)
        .Field("muteToggle", &UIManager::muteToggle)
        .Field("hapticsToggle", &UIManager::hapticsToggle)
        .Field("gdprBtn", &UIManager::gdprBtn)
        .Field("crossPromoPosition", &UIManager::crossPromoPosition)
        .Field("sampleLevelDisplay", &UIManager::sampleLevelDisplay)
        .Field("addBonusLevelDisplay", &UIManager::addBonusLevelDisplay)
        .Field("levelDisplayCount", &UIManager::levelDisplayCount)
        .Field("levelDisplayBaseColor", &UIManager::levelDisplayBaseColor)
        .Field("levelDisplaySelectedColor", &UIManager::levelDisplaySelectedColor)
        .Field("levelDisplayCompletedColor", &UIManager::levelDisplayCompletedColor)
        .Field("progressionJaugeSlider", &UIManager::progressionJaugeSlider)
        .Field("progressionJaugeFill", &UIManager::progressionJaugeFill)
        .Field("progressionJaugeBaseColor", &UIManager::progressionJaugeBaseColor)
        .Field("progressionJaugeCompleteColor", &UIManager::progressionJaugeCompleteColor)
        .Field("nextLevelBg", &UIManager::nextLevelBg)
        .Field("objectRemainingTxt", &UIManager::objectRemainingTxt)
        .Field("pointerMaxRotation", &UIManager::pointerMaxRotation)
        .Field("gainedCoinTxt", &UIManager::gainedCoinTxt)
        .Field("rewardCoins", &UIManager::rewardCoins)
        .Field("claimBtn", &UIManager::claimBtn)
        .Field("noThxBtn", &UIManager::noThxBtn)
        .Field("afterRVBtn", &UIManager::afterRVBtn)
        .Field("claimBtnMultiplicatorTxt", &UIManager::claimBtnMultiplicatorTxt)
        .Field("afterRVBtnMultiplicatorTxt", &UIManager::afterRVBtnMultiplicatorTxt)
        .Field("tapTimingPointerImg", &UIManager::tapTimingPointerImg)
        .Field("shopCoinTxt", &UIManager::shopCoinTxt)
        .Field("ShopUI", &UIManager::ShopUI)
        .Field("projectileShopScreen", &UIManager::projectileShopScreen)
        .Field("characterShopScreen", &UIManager::characterShopScreen)
        .Field("shopIphoneRatio", &UIManager::shopIphoneRatio)
        .Field("shopIpadRatio", &UIManager::shopIpadRatio)
        .Field("shopIphoneScale", &UIManager::shopIphoneScale)
        .Field("shopIpadScale", &UIManager::shopIpadScale)
        .Field("shopIphoneRectTransformSize", &UIManager::shopIphoneRectTransformSize)
        .Field("shopIpadRectTransformSize", &UIManager::shopIpadRectTransformSize)
        .Field("projectileBtns", &UIManager::projectileBtns)
        .Field("projectileShopScrollSnap", &UIManager::projectileShopScrollSnap)
        .Field("sampleProjectilShopPage", &UIManager::sampleProjectilShopPage)
        .Field("projectileShopContentLayoutGroup", &UIManager::projectileShopContentLayoutGroup)
        .Field("projectileUpgradeFX", &UIManager::projectileUpgradeFX)
        .Field("projectilePreviewContainer", &UIManager::projectilePreviewContainer)
        .Field("projectilePreviewStarContainer", &UIManager::projectilePreviewStarContainer)
        .Field("projectileLockImg", &UIManager::projectileLockImg)
        .Field("projectileSkinContainer", &UIManager::projectileSkinContainer)
        .Field("starEmpty", &UIManager::starEmpty)
        .Field("starFull", &UIManager::starFull)
        .Field("unlockProjectileBtn", &UIManager::unlockProjectileBtn)
        .Field("upgradeProjectileBtns", &UIManager::upgradeProjectileBtns)
        .Field("characterBtns", &UIManager::characterBtns)
        .Field("characterShopScrollSnap", &UIManager::characterShopScrollSnap)
        .Field("sampleCharacterShopPage", &UIManager::sampleCharacterShopPage)
        .Field("characterShopContentLayoutGroup", &UIManager::characterShopContentLayoutGroup)
        .Field("characterUpgradeFX", &UIManager::characterUpgradeFX)
        .Field("characterPreviewContainer", &UIManager::characterPreviewContainer)
        .Field("characterLockImg", &UIManager::characterLockImg)
        .Field("characterSkinContainer", &UIManager::characterSkinContainer)
        .Field("unlockCharacterBtn", &UIManager::unlockCharacterBtn)
        .Field("unlockCharacterBtns", &UIManager::unlockCharacterBtns)
        .Field("characterShopTab", &UIManager::characterShopTab);
})

// What the screens' buttons call; scene files bind presses to these by name.
RUBBLE_REGISTER_METHODS(UIManager, [](MethodTable<UIManager>& m) {
    // The names are what scene files refer to, so renaming one breaks its bindings. The unlock and
    // upgrade handlers, which take a bool, are not in this table.
    m.Method("OnBtnSettings", &UIManager::OnBtnSettings)
        .Method("OnBtnMute", &UIManager::OnBtnMute)
        .Method("OnBtnHaptics", &UIManager::OnBtnHaptics)
        .Method("OnBtnGDPR", &UIManager::OnBtnGDPR)
        .Method("OnBtnRating", &UIManager::OnBtnRating)
        .Method("CloseRatingPopup", &UIManager::CloseRatingPopup)
        .Method("OnBtnNoThanks", &UIManager::OnBtnNoThanks)
        .Method("OnBtnClaim", &UIManager::OnBtnClaim)
        .Method("OpenProjectileShop", &UIManager::OpenProjectileShop)
        .Method("CloseProjectileShop", &UIManager::CloseProjectileShop)
        .Method("OpenCharacterShop", &UIManager::OpenCharacterShop)
        .Method("CloseCharacterShop", &UIManager::CloseCharacterShop)
        // The shops' shared close button: closes the one that shows.
        .Method("CloseShops", [](UIManager& ui) {
            // With neither shop showing, the projectile branch runs, which also switches both
            // canvases back on.
            if (ui.characterShopScreen && ui.characterShopScreen->ActiveSelf())
                ui.CloseCharacterShop();
            else
                ui.CloseProjectileShop();
        });
})

using PellmarkTools::Core::Helpers::Device;

namespace {

// Tweens a group's alpha; the group is the tween's target.
TweenHandle FadeGroup(CanvasGroup* g, float to, float duration) {
    // The tween holds a Ref and not the pointer, so a group that goes away during the fade is
    // skipped. The returned handle lets callers add a delay or a completion step.
    Ref<CanvasGroup> ref(g);
    return Tween::To([ref] { return ref ? ref->alpha : 0.0f; },
                     [ref](float a) {
                         if (CanvasGroup* c = ref.Get()) c->alpha = a;
                     },
                     to, duration)
        .SetTarget(g);
}

// Tweens an image's alpha through its colour; the image is the tween's target.
TweenHandle FadeImage(Image* img, float to, float duration) {
    // Only the alpha is written, so the tint set in the scene is kept.
    Ref<Image> ref(img);
    return Tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                     [ref](float a) {
                         if (Image* i = ref.Get()) i->color.a = a;
                     },
                     to, duration)
        .SetTarget(img);
}

void SetScreenActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.Get()) g->SetActive(active);
}

// A shop screen's featured element breathes between 100 % and 110 % while the screen is open.
void StartBreathing(const Ref<GameObject>& go) {
    GameObject* g = go.Get();
    if (!g) return;
    Transform* t = &g->transform();
    // Opening a shop again without closing it would otherwise leave two endless loops on one
    // transform.
    Tweens::CompleteAndKill(t);
    // Endless back-and-forth loops: one second up to 1.1, one second back.
    TransformTween::Scale(*t, 1.1f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void StopBreathing(const Ref<GameObject>& go) {
    GameObject* g = go.Get();
    if (!g) return;
    Tweens::CompleteAndKill(&g->transform());
    // The loop can be stopped at any point of a breath, so the size is put back by hand.
    g->transform().SetLocalScale(Vector3::One());
}

void SetCanvasEnabled(const Ref<Canvas>& c, bool enabled) {
    if (Canvas* canvas = c.Get()) canvas->SetEnabled(enabled);
}

}  // namespace

void UIManager::Loading() {
    SetScreenActive(loadingScreen, true);
    SetScreenActive(titleScreen, false);
    if (Image* fill = loadingJaugeFill.Get()) {
        Ref<Image> ref(fill);
        // The bar runs on time alone, filling evenly over 20 s, and does not read the real
        // progress. Title hides the loading screen wherever the bar has got to.
        Tween::To([ref] { return ref ? ref->fillAmount : 0.0f; },
                  [ref](float v) {
                      if (Image* i = ref.Get()) i->fillAmount = v;
                  },
                  1.0f, 20.0f)
            .SetEase(Ease::Linear)
            .SetTarget(fill);
    }
}

void UIManager::Title() {
    // Tutorial handles the same event and, until it is done, hides this screen again. It therefore
    // has to be subscribed after this handler.
    SetScreenActive(titleScreen, true);
    if (CanvasGroup* g = inGameScreen.Get()) g->gameObject().SetActive(true);
    SetCanvasEnabled(inputCanvas, true);
    SetScreenActive(loadingScreen, false);
    if (CanvasGroup* g = levelCompleteScreen.Get()) g->gameObject().SetActive(false);
    if (CanvasGroup* g = gameoverScreen.Get()) g->gameObject().SetActive(false);
}

void UIManager::Play() {
    // The game screen needs no call here, as Title has already switched it on beneath the title.
    SetScreenActive(titleScreen, false);
}

void UIManager::Gameover() {
    // Input stops at once, before any of the fades begin.
    SetCanvasEnabled(inputCanvas, false);
    if (CanvasGroup* g = inGameScreen.Get()) FadeGroup(g, 0.0f, 1.0f);
    CanvasGroup* over = gameoverScreen.Get();
    if (!over) return;
    // Presses stay blocked until the screen is fully visible: it waits 1.5 s and fades for 1 s, so
    // the buttons work after 2.5 s.
    over->interactable = false;
    over->alpha = 0.0f;
    over->gameObject().SetActive(true);
    Ref<UIManager> self(this);
    FadeGroup(over, 1.0f, 1.0f).SetDelay(1.5f).OnComplete([self] {
        UIManager* ui = self.Get();
        if (!ui) return;
        if (CanvasGroup* o = ui->gameoverScreen.Get()) o->interactable = true;
        if (CanvasGroup* g = ui->inGameScreen.Get()) {
            // The faded game screen is switched off and its alpha put back to 1 for the next
            // level. Title only activates the object, so an alpha left at 0 would keep it
            // invisible.
            g->gameObject().SetActive(false);
            g->alpha = 1.0f;
        }
    });
}

void UIManager::LevelComplete() {
    SetCanvasEnabled(inputCanvas, false);
    if (Image* fill = progressionJaugeFill.Get()) fill->color = progressionJaugeCompleteColor;
    // The two screens follow each other: this one fades out from 0.75 s to 1.5 s, and the complete
    // screen fades in from 1.5 s to 2.25 s.
    if (CanvasGroup* g = inGameScreen.Get()) FadeGroup(g, 0.0f, 0.75f).SetDelay(0.75f);
    CanvasGroup* screen = levelCompleteScreen.Get();
    if (!screen) return;
    screen->interactable = false;
    screen->alpha = 0.0f;
    screen->gameObject().SetActive(true);
    // OnBtnClaim swaps these three buttons, so the first layout is restored for each completed
    // level.
    SetScreenActive(claimBtn, true);
    SetScreenActive(noThxBtn, true);
    SetScreenActive(afterRVBtn, false);
    // The pointer waits at one end of its arc. With a maximum of 40 degrees about z it starts at
    // -40 and later swings to 40 and back.
    if (Transform* pointer = tapTimingPointerImg.Get())
        pointer->SetRotation(Quaternion::Euler(-pointerMaxRotation));
    Ref<UIManager> self(this);
    FadeGroup(screen, 1.0f, 0.75f).SetDelay(1.5f).OnComplete([self] {
        UIManager* ui = self.Get();
        if (!ui) return;
        if (CanvasGroup* s = ui->levelCompleteScreen.Get()) s->interactable = true;
        if (CanvasGroup* g = ui->inGameScreen.Get()) {
            g->gameObject().SetActive(false);
            g->alpha = 1.0f;
        }
        Transform* p = ui->tapTimingPointerImg.Get();
        if (!p) return;
        // The swing starts only after the fade, taking one second each way without end. The
        // transform is its target, which is how the pause, resume and claim methods find it. Each
        // update recomputes the multiplier from the angle.
        ui->_pointerTween =
            Tween::ToEuler([p] { return p->Rotation(); }, [p](Quaternion q) { p->SetRotation(q); },
                           ui->pointerMaxRotation, 1.0f, RotateMode::Fast, p)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnUpdate([self] {
                    if (UIManager* u = self.Get()) u->UpdateTapeTimingGameUI();
                });
    });
}

void UIManager::Reset() {
    if (Slider* s = progressionJaugeSlider.Get()) {
        // The running fill is ended before the zero is written; otherwise its next update would
        // overwrite it.
        Tweens::CompleteAndKill(s);
        s->SetValue(0.0f);
    }
    if (Image* fill = progressionJaugeFill.Get()) fill->color = progressionJaugeBaseColor;
    // Hidden until UpdateProgressionJauge sees the gauge reach 0.65 again.
    if (Text* t = objectRemainingTxt.Get()) t->gameObject().SetActive(false);
    // Stops the swing by its target and then by its handle, so that no update sends a multiplier
    // into the next level.
    if (Transform* p = tapTimingPointerImg.Get()) Tweens::CompleteAndKill(p);
    _pointerTween.Kill();
}

void UIManager::FadeBlackScreen(std::function<void()> pCallback) {
    Image* black = blackScreen.Get();
    if (!black) {
        // Callers put the scene change in the callback, so it has to run even when there is no
        // image to fade.
        if (pCallback) pCallback();
        return;
    }
    // Stopped without jumping to its end, since the alpha is set to 0 on the next line anyway.
    Tweens::Kill(black);
    black->color.a = 0.0f;
    black->gameObject().SetActive(true);
    Ref<Image> ref(black);
    // Goes black in 0.25 s, runs the callback while the picture is covered, stays black for 0.25 s
    // and clears in another 0.25 s. The whole change takes 0.75 s.
    FadeImage(black, 1.0f, 0.25f).OnComplete([ref, pCallback] {
        if (pCallback) pCallback();
        // Looked up again after the callback, which may have removed the image.
        Image* b = ref.Get();
        if (!b) return;
        FadeImage(b, 0.0f, 0.25f).SetDelay(0.25f).OnComplete([ref] {
            if (Image* i = ref.Get()) i->gameObject().SetActive(false);
        });
    });
}

void UIManager::FlashRedScreen() {
    Image* red = redScreen.Get();
    if (!red) return;
    red->color.a = 0.0f;
    red->gameObject().SetActive(true);
    Ref<Image> ref(red);
    // Two yoyo loops make one flash: alpha rises to 0.5 in 0.2 s and falls back in 0.2 s, then the
    // object is hidden.
    FadeImage(red, 0.5f, 0.2f).SetLoops(2, LoopType::Yoyo).OnComplete([ref] {
        if (Image* i = ref.Get()) i->gameObject().SetActive(false);
    });
}

void UIManager::UpdateMuteToggle(bool pMute) {
    // Toggle changes nothing until the toggle's Awake has stored its image, so the screen holding
    // it is switched on first.
    SetScreenActive(titleScreen, true);
    // The on sprite stands for sound, so the mute flag is inverted; the haptics flag below is
    // passed as it is.
    if (JuicyToggle* t = muteToggle.Get()) t->Toggle(!pMute);
}

void UIManager::UpdateHapticsToggle(bool pHaptics) {
    SetScreenActive(titleScreen, true);
    if (JuicyToggle* t = hapticsToggle.Get()) t->Toggle(pHaptics);
}

void UIManager::OnBtnSettings() {
    // Decided again at each press of the settings button, from the answer GameServices gives at
    // that moment.
    SetScreenActive(gdprBtn, GameServices::CountryHasPolicy());
}

void UIManager::OnBtnMute() {
    if (GameManager* gm = GameManager::instance()) gm->ToggleMute();
}

void UIManager::OnBtnHaptics() {
    if (GameManager* gm = GameManager::instance()) gm->ToggleHaptics();
}

void UIManager::OnBtnGDPR() {
    GameServices::ShowPrivacyForm();
}

void UIManager::ShowRatingPopup() {
    SetScreenActive(ratingPopup, true);
}

void UIManager::OnBtnRating() {
    CloseRatingPopup();
    GameServices::ShowReview();
}

void UIManager::CloseRatingPopup() {
    SetScreenActive(ratingPopup, false);
}

void UIManager::OnBtnNoThanks() {
    if (GameManager* gm = GameManager::instance()) gm->Reset();
}

void UIManager::SetupLevelDisplays() {
    LevelDisplay* sample = sampleLevelDisplay.Get();
    if (!sample) return;
    Transform* parent = sample->transform().Parent();
    // At least one numbered badge is made, even for a count of 0 or less. A levelDisplayCount of 5
    // with the bonus entry gives 6 badges.
    int count = std::max(1, levelDisplayCount) + (addBonusLevelDisplay ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        LevelDisplay* copy = GameObject::Instantiate(*sample, parent);
        _levelDisplays.emplace_back(copy);
    }
    // The sample only serves as a pattern; removing it leaves just the copies in the row.
    Object::Destroy(&sample->gameObject());
}

void UIManager::SetLevelDisplays(int pCurrentLevel) {
    const int n = std::max(1, levelDisplayCount);
    const int m = static_cast<int>(_levelDisplays.size());
    if (m == 0) return;
    const int l = pCurrentLevel;
    // Position within the current block of n levels. For level 7 with n = 5 this is 2, so the
    // second badge is selected and the row reads 6, 7, 8, 9, 10, star. A remainder of 0 means the
    // last level of a block and is handled separately below.
    const int r = l % n;
    auto setup = [this, m](int i, int level, const Color& c, bool bonus) {
        // Indexes outside the row are ignored, so the loops below need no checks of their own.
        if (i < 0 || i >= m) return;
        if (LevelDisplay* d = _levelDisplays[static_cast<size_t>(i)].Get())
            d->Setup(level, c, bonus);
    };
    LevelManager* lm = LevelManager::instance();
    bool bonusActive = lm && lm->isBonusLevelActive();
    if (r != 0) {
        setup(r - 1, l, levelDisplaySelectedColor, false);
        for (int i = r - 2; i >= 0; --i)
            setup(i, l - (r - 1 - i), levelDisplayCompletedColor, false);
        for (int i = r; i < m; ++i) setup(i, l + 1 + (i - r), levelDisplayBaseColor, false);
        // The loop above has given the last badge a number too (11 for level 7 with n = 5); the
        // star replaces it.
        if (addBonusLevelDisplay) setup(m - 1, 0, levelDisplayBaseColor, true);
        return;
    }
    int k;
    // The block's last level is running and the bonus is still to come. For level 5 with n = 5 and
    // 6 badges, the star takes index 5 and the selected badge is index 4.
    if (addBonusLevelDisplay && !bonusActive) {
        setup(m - 1, 0, levelDisplayBaseColor, true);
        k = m - 2;
    } else {
        k = m - 1;
    }
    // During the bonus level the star itself is selected, at the last index.
    setup(k, l, levelDisplaySelectedColor, addBonusLevelDisplay && bonusActive);
    // The star takes one place without using up a level number, so the badges before it shift by
    // one. For level 5 with k = 5, index 4 shows 5 - 5 + 4 + 1 = 5 and index 0 shows 1. Without
    // the bonus k is 4, and index 3 shows 5 - 4 + 3 = 4.
    int plus = addBonusLevelDisplay && bonusActive ? 1 : 0;
    for (int j = k - 1; j >= 0; --j) setup(j, l - k + j + plus, levelDisplayCompletedColor, false);
}

void UIManager::UpdateProgressionJauge(float pFillAmount) {
    Slider* s = progressionJaugeSlider.Get();
    if (s) {
        // Completes the running fill, so that the new one starts from the value reported last and
        // quick updates do not lag behind.
        if (_jaugeTween.IsActive()) _jaugeTween.Kill(true);
        Ref<Slider> ref(s);
        _jaugeTween = Tween::To([ref] { return ref ? ref->Value() : 0.0f; },
                                [ref](float v) {
                                    if (Slider* sl = ref.Get()) sl->SetValue(v);
                                },
                                pFillAmount, 0.25f)
                          .SetTarget(s);
    }
    // Once shown, the text stays on even if a later fill is lower; Reset hides it.
    if (pFillAmount >= 0.65f)
        if (Text* t = objectRemainingTxt.Get()) t->gameObject().SetActive(true);
}

void UIManager::UpdateRemaingObjects(int pObjectsLeft) {
    // The count can be reported below zero; the text then shows 0.
    if (Text* t = objectRemainingTxt.Get())
        t->text = Format("{0} OBJECTS REMAINING", std::max(pObjectsLeft, 0));
}

void UIManager::UpdateCoins(int pAmount) {
    if (Text* t = coinTxt.Get()) t->text = std::to_string(pAmount);
    if (Text* t = shopCoinTxt.Get()) t->text = std::to_string(pAmount);
    // Coins earned fly into the reward screen's wallet; any other change just shows.
    if (CoinShower* shower = rewardCoins.Get()) {
        // A rise from 100 to 130 flies coins; a drop from 130 to 80 is shown directly. While
        // _walletShown is negative there is no earlier amount to start from, so the new one is
        // shown without a flight.
        if (_walletShown >= 0 && pAmount > _walletShown)
            shower->Pay(_walletShown, pAmount);
        else
            shower->Show(pAmount);
    }
    // Updated even without a CoinShower, and only after the comparison above has used the old
    // amount.
    _walletShown = pAmount;
}

void UIManager::UpdateTapeTimingGameUI() {
    Transform* p = tapTimingPointerImg.Get();
    if (!p) return;
    float z = std::fabs(p->EulerAngles().z);
    // Turns an angle read as 0 to 360 back into a signed one. With a maximum of 40, a pointer at
    // -10 degrees reads 350, becomes -10 and counts as 10, which pays x3.
    if (z > pointerMaxRotation.z) z -= 360.0f;
    int m = MultiplierForAngle(std::fabs(z));
    if (Text* t = claimBtnMultiplicatorTxt.Get()) t->text = Format("x{0}", m);
    if (Text* t = afterRVBtnMultiplicatorTxt.Get()) t->text = Format("BONUS x{0}", m);
    // LevelManager is told at each update, so a later ClaimMultipliedCoins works with the
    // multiplier the player last saw.
    if (LevelManager* lm = LevelManager::instance()) lm->UpdateMultiplicator(m);
}

void UIManager::PauseTapTimingPointer() {
    // Paused and not killed, so the swing can go on from the same angle. ClaimRVBtn calls this
    // before the video, which holds the multiplier while it plays.
    if (Transform* p = tapTimingPointerImg.Get()) Tweens::Pause(p);
}

void UIManager::ResumeTapTimingPointer() {
    if (Transform* p = tapTimingPointerImg.Get()) Tweens::Play(p);
}

void UIManager::OnBtnClaim() {
    // The claim and refusal buttons go away together, which leaves no second claim to press.
    SetScreenActive(claimBtn, false);
    SetScreenActive(noThxBtn, false);
    SetScreenActive(afterRVBtn, true);
    // An endless swing has no end to jump to: it stops where it is.
    if (Transform* p = tapTimingPointerImg.Get()) Tweens::Kill(p);
    _pointerTween.Kill();
    // Called after the swing has stopped, so the multiplier can no longer change.
    if (LevelManager* lm = LevelManager::instance()) lm->ClaimMultipliedCoins();
}

void UIManager::UpdateGainedCoins(int pValue) {
    if (Text* t = gainedCoinTxt.Get()) t->text = Format("+{0}", pValue);
}

void UIManager::PopUpAnimation(Transform* pTransform, float pDisplayTime) {
    if (!pTransform) return;
    // An earlier pop-up on the same transform is ended first, or its closing step could hide the
    // object during this one.
    Tweens::CompleteAndKill(pTransform);
    pTransform->SetLocalScale(Vector3::Zero());
    pTransform->gameObject().SetActive(true);
    Ref<Transform> ref(pTransform);
    // Captures the reference by value, so a copy can live on in the completion step after this
    // method has returned.
    auto scaleTo = [ref](float to) {
        return Tween::To([ref] { return ref ? ref->LocalScale() : Vector3::Zero(); },
                         [ref](Vector3 s) {
                             if (Transform* t = ref.Get()) t->SetLocalScale(s);
                         },
                         Vector3::One() * to, 0.25f)
            .SetTarget(ref.Get());
    };
    // Grows for 0.25 s, holds for pDisplayTime and shrinks for 0.25 s: a display time of 1 keeps
    // the object active for 1.5 s.
    scaleTo(1.0f).SetEase(Ease::OutBack).OnComplete([ref, scaleTo, pDisplayTime] {
        if (!ref) return;
        scaleTo(0.0f).SetEase(Ease::InBack).SetDelay(pDisplayTime).OnComplete([ref] {
            if (Transform* t = ref.Get()) t->gameObject().SetActive(false);
        });
    });
}

int UIManager::MultiplierForAngle(float a) {
    // Both limits are exclusive: 23.5 degrees pays x3 and 8.5 pays x4. The nearer the pointer is
    // to the middle, the higher the multiplier.
    if (a > 23.5f) return 2;
    if (a > 8.5f) return 3;
    return 4;
}

void UIManager::Awake() {
    if (!InitSingleton()) return;
    // A duplicate has returned by now, so only the accepted instance copies the badges and
    // destroys the sample.
    SetupLevelDisplays();
}

void UIManager::Start() {
    if (instance() != this) return;
    GameManager* gm = GameManager::instance();
    // Without a GameManager the shops are not built either, as everything below is skipped.
    if (!gm) return;
    gm->onLoading.Subscribe(this, &UIManager::Loading);
    gm->onTitle.Subscribe(this, &UIManager::Title);
    gm->onPlay.Subscribe(this, &UIManager::Play);
    gm->onGameover.Subscribe(this, &UIManager::Gameover);
    gm->onLevelComplete.Subscribe(this, &UIManager::LevelComplete);
    gm->onReset.Subscribe(this, &UIManager::Reset);
    SetupProjectileShop();
    SetupCharacterShop();
    // Applied once by hand, so the shop has its size before the first change of ratio is reported.
    OnRatioChanged();
    Ref<UIManager> self(this);
    // The returned id is kept for OnDestroy, where 0 stands for no subscription.
    _ratioSubscription = Device::OnRatioChanged().Add(this, [self] {
        if (UIManager* ui = self.Get()) ui->OnRatioChanged();
    });
}

void UIManager::OnDestroy() {
    if (_ratioSubscription != 0) Device::OnRatioChanged().Remove(_ratioSubscription);
    _ratioSubscription = 0;
    GameSingleton<UIManager>::OnDestroy();
}

// ---- The shops ----

void UIManager::OpenShop() {
    SetScreenActive(ShopUI, true);
    // The main and input canvases are off while a shop is open, so the game behind it is neither
    // drawn nor played.
    SetCanvasEnabled(mainCanvas, false);
    SetCanvasEnabled(inputCanvas, false);
}

void UIManager::CloseShop() {
    SetScreenActive(ShopUI, false);
    SetCanvasEnabled(mainCanvas, true);
    SetCanvasEnabled(inputCanvas, true);
}

void UIManager::OpenProjectileShop() {
    OpenShop();
    // Both shops sit under the one ShopUI, so the other screen is hidden in case the player
    // switches over directly.
    SetScreenActive(characterShopScreen, false);
    SetScreenActive(projectileShopScreen, true);
    StartBreathing(projectilePreviewContainer);
}

void UIManager::CloseProjectileShop() {
    CloseShop();
    SetScreenActive(projectileShopScreen, false);
    StopBreathing(projectilePreviewContainer);
}

void UIManager::OnRatioChanged() {
    const float span = shopIpadRatio - shopIphoneRatio;
    // Finds where the device's ratio lies between the two reference ratios. With references 0.5
    // and 0.75, a ratio of 0.6 gives t = 0.4, and scales of 1.0 and 0.8 then blend to 0.92. Equal
    // references would divide by zero, so t is 0 for them.
    float t = span != 0.0f ? (Device::Ratio() - shopIphoneRatio) / span : 0.0f;
    // Devices outside the two references take the nearer one's layout and do not go beyond it.
    t = std::clamp(t, 0.0f, 1.0f);
    const float scale = shopIphoneScale + (shopIpadScale - shopIphoneScale) * t;
    const Vector2 size =
        shopIphoneRectTransformSize + (shopIpadRectTransformSize - shopIphoneRectTransformSize) * t;
    for (const Ref<GameObject>& screen : {projectileShopScreen, characterShopScreen}) {
        GameObject* go = screen.Get();
        if (!go) continue;
        go->transform().SetLocalScale(Vector3::One() * scale);
        if (auto* rt = go->GetComponent<RectTransform>()) {
            // Opposite x offsets widen the rectangle evenly on both sides, while the equal y
            // offsets move it up or down without adding height.
            rt->SetOffsetMin({-size.x, size.y});
            rt->SetOffsetMax({size.x, size.y});
        }
    }
}

void UIManager::UpdateProjectilePrice(int pAmount) {
    // Buttons marked rewardedBtn are passed over, since the price is in coins.
    for (const Ref<ShopBtn>& ref : projectileBtns)
        if (ShopBtn* b = ref.Get(); b && !b->rewardedBtn) b->UpdatePrice(pAmount);
}

void UIManager::SetupProjectileShop() {
    ProjectileManager* pm = ProjectileManager::instance();
    ScrollSnap* snap = projectileShopScrollSnap.Get();
    UIProjectileShopPage* sample = sampleProjectilShopPage.Get();
    // A scene without a shop screen (tools, tests of other parts) has nothing to build.
    if (!projectileShopScreen && !snap && !sample) return;
    // Having only some of the parts is an error, unlike the scene without any shop above.
    if (!pm || !snap || !sample) {
        Log::Error("UIManager: the projectile shop has no collection, pager or sample page");
        return;
    }
    // The shop is open while it is built and closed again at the end, which also brings the
    // canvases back.
    OpenProjectileShop();
    _projectilePreviewStars.clear();
    if (GameObject* stars = projectilePreviewStarContainer.Get())
        for (Transform* child : stars->transform().Children())
            if (Image* img = child->gameObject().GetComponent<Image>())
                _projectilePreviewStars.emplace_back(img);

    // Measured while the template still stands in the pager's content.
    const float width = sample->rectTransform() ? sample->rectTransform()->Size().x : 0.0f;
    // Taking the template out makes the first built page number 0 in the pager, matching the index
    // given to Setup. The object itself must live until the loop ends, as the pages are copied
    // from it.
    GameObject* templatePage = snap->RemoveChild(0);
    const float spacing =
        projectileShopContentLayoutGroup ? projectileShopContentLayoutGroup->spacing : 0.0f;
    // The distance between pages, in page widths: a spacing of 50 on a width of 1000 gives 1.05.
    // With no measured width the pager keeps its own step, which avoids a division by zero.
    if (width > 0.0f) snap->pageStep = spacing / width + 1.0f;
    const int perPage = std::max(1, sample->columns * sample->rows);
    UIProjectileShopPage* page = nullptr;
    int made = 0;
    for (int value = 0; value < ProjectileTypeNames::kCount; ++value) {
        const auto kind = static_cast<ProjectileTypes>(value);
        GameObject* skin = pm->GetSkin(kind, 0);
        // A type without a skin gets no button. The pages are counted by made and not by value, so
        // it leaves no hole.
        if (!skin) continue;
        // Starts a page when the last one is full. With 9 buttons on a page, the tenth has made =
        // 9, so it opens page index 1, named "Page 2".
        if (made % perPage == 0) {
            page = GameObject::Instantiate(*sample);
            page->Setup(made / perPage);
            page->gameObject().SetName(Format("Page {0}", made / perPage + 1));
            snap->AddChild(&page->gameObject());
        }
        UIProjectileBtn* btn = page->CreateBtn();
        if (!btn) break;
        btn->gameObject().SetName(ProjectileTypeNames::Name(kind));
        btn->Setup(kind, skin, 0, page);
        // All buttons start locked; the pass over currentProjectiles below opens the owned ones at
        // their tier.
        btn->Lock();
        _projectileBtns.emplace_back(btn);
        ++made;
    }
    if (templatePage) {
        templatePage->SetActive(false);
        Object::Destroy(templatePage);
    }
    for (const Ref<Projectile>& owned : pm->currentProjectiles)
        if (Projectile* p = owned.Get()) UpdateProjectileBtnSkin(p->projectileType, p->upgradeTier);
    // Done after the owned ones are unlocked, because the selection draws the preview from the
    // button's lock state.
    if (!_projectileBtns.empty()) SelectProjectileBtn(_projectileBtns.front().Get());
    snap->GoToScreen(0, true);
    CloseProjectileShop();
}

void UIManager::UpdateProjectileBtnSkin(ProjectileTypes pProjectileType, int pUpgradeTier) {
    ProjectileManager* pm = ProjectileManager::instance();
    if (!pm) return;
    for (const Ref<UIProjectileBtn>& ref : _projectileBtns) {
        UIProjectileBtn* btn = ref.Get();
        if (!btn || btn->projectileType() != pProjectileType) continue;
        btn->UpdateSkin(pm->GetSkin(pProjectileType, pUpgradeTier), pUpgradeTier);
        // An owned projectile is opened with (false, true), while a new purchase in
        // UnlockProjectile passes (true, false).
        btn->Unlock(false, true);
        // A type has one button, so the search ends at the first match.
        return;
    }
}

UIProjectileBtn* UIManager::selectedProjectileBtn() const {
    return _selectedProjectileBtn.Get();
}

void UIManager::SelectProjectileBtn(UIProjectileBtn* pBtn) {
    if (!pBtn) return;
    // The old button is released before the new one is marked, so choosing the same button again
    // leaves it selected.
    if (UIProjectileBtn* previous = _selectedProjectileBtn.Get()) previous->Select(false);
    _selectedProjectileBtn = pBtn;
    pBtn->Select(true);
    UpdateProjectileShopPreview();
    UpdateProjectileShopBtns(false);
}

void UIManager::UpdateProjectileShopPreview() {
    UIProjectileBtn* selected = _selectedProjectileBtn.Get();
    if (!selected) return;
    // A locked projectile shows the lock in place of its model, and no stars.
    if (selected->locked()) {
        SetScreenActive(projectileSkinContainer, false);
        SetScreenActive(projectileLockImg, true);
        SetScreenActive(projectilePreviewStarContainer, false);
        return;
    }
    SetScreenActive(projectileLockImg, false);
    SetScreenActive(projectileSkinContainer, true);
    if (GameObject* container = projectileSkinContainer.Get())
        if (UIModel* view = container->GetComponentInChildren<UIModel>(true))
            if (GameObject* skin = selected->skin()) view->SetModel(*skin);
    SetScreenActive(projectilePreviewStarContainer, true);
    UpdateProjectilePreviewStars(selected);
}

void UIManager::UpdateProjectilePreviewStars(UIProjectileBtn* pBtn) {
    if (!pBtn) return;
    for (size_t i = 0; i < _projectilePreviewStars.size(); ++i)
        if (Image* img = _projectilePreviewStars[i].Get()) {
            // Tiers count from 0 and the comparison includes the tier itself: tier 0 fills one
            // star, tier 2 fills three.
            const auto& sprite = static_cast<int>(i) <= pBtn->upgradeTier() ? starFull : starEmpty;
            if (sprite) img->sprite = sprite;
        }
}

void UIManager::UpdateProjectileShopBtns(bool pWaitForBtnAnim) {
    // The flag merges requests and also makes the unlock and upgrade handlers ignore presses. A
    // request made while one is waiting is dropped, but nothing is lost by it: the waiting call
    // reads the selection when it runs, not when it was made.
    if (_projectileBtnAnimating) return;
    _projectileBtnAnimating = true;
    Ref<UIManager> self(this);
    Tween::DelayedCall(
        pWaitForBtnAnim ? 0.25f : 0.0f,
        [self] {
            UIManager* ui = self.Get();
            if (!ui) return;
            // Cleared before the checks below; an early return with the flag still set would block
            // the shop's buttons for good.
            ui->_projectileBtnAnimating = false;
            UIProjectileBtn* selected = ui->_selectedProjectileBtn.Get();
            if (!selected) return;
            UIProjectileShopPage* page = selected->currentPage();
            SetScreenActive(ui->unlockProjectileBtn, selected->locked());
            // Upgrades are offered for an unlocked selection, and only while its page still has a
            // button to upgrade.
            SetScreenActive(ui->upgradeProjectileBtns,
                            !selected->locked() && page && page->CheckUpgradableBtns());
        },
        true);
}

void UIManager::OnBtnUnlockProjectile(bool pWithRewarded) {
    if (_projectileBtnAnimating) return;
    UIProjectileBtn* selected = _selectedProjectileBtn.Get();
    if (!selected) return;
    // The video path is handled by the button itself, while the coin path goes through
    // UnlockProjectile below.
    if (pWithRewarded)
        selected->UnlockRewardedWatched();
    else
        UnlockProjectile(selected, false);
    UpdateProjectileShopBtns(true);
    UpdateProjectileShopPreview();
    ScrollToSelectedProjectilePage();
}

void UIManager::OnBtnUpgradeProjectile(bool pWithRewarded) {
    if (_projectileBtnAnimating) return;
    UIProjectileBtn* selected = _selectedProjectileBtn.Get();
    UIProjectileShopPage* page = selected ? selected->currentPage() : nullptr;
    if (!page) return;
    // The upgrade goes to a random unlocked button of the selected page, not to the selected one.
    // UpgradeProjectile then selects the button it hit, so the preview and scroll below follow
    // that one.
    if (UIProjectileBtn* target = page->GetRandomUnlockedBtn())
        UpgradeProjectile(target, pWithRewarded);
    UpdateProjectileShopBtns(true);
    UpdateProjectileShopPreview();
    ScrollToSelectedProjectilePage();
}

void UIManager::UnlockProjectile(UIProjectileBtn* pBtn, bool pWithRewarded) {
    ProjectileManager* pm = ProjectileManager::instance();
    if (!pBtn || !pm) return;
    // The collection decides first. When it refuses, the button, the selection and the effect are
    // left as they were.
    if (!pm->UnlockProjectile(pBtn->projectileType(), pWithRewarded)) return;
    pBtn->Unlock(true, false);
    // Must follow Unlock, because the selection redraws the preview, which would still show the
    // lock.
    SelectProjectileBtn(pBtn);
    if (ParticleSystem* fx = projectileUpgradeFX.Get()) fx->Play();
    UpdateProjectilePreviewStars(pBtn);
    PopButton(pBtn);
}

void UIManager::UpgradeProjectile(UIProjectileBtn* pBtn, bool pWithRewarded) {
    ProjectileManager* pm = ProjectileManager::instance();
    if (!pBtn || !pm) return;
    Projectile* upgraded = pm->UpgradeProjectile(pBtn->projectileType(), pWithRewarded);
    // No projectile back means that nothing was upgraded, so the button keeps its skin and tier.
    if (!upgraded) return;
    // The new skin and tier go to the button before it is selected, since the preview and its
    // stars are read from there.
    pBtn->Upgrade(pm->GetSkin(pBtn->projectileType(), upgraded->upgradeTier),
                  upgraded->upgradeTier);
    SelectProjectileBtn(pBtn);
    if (ParticleSystem* fx = projectileUpgradeFX.Get()) fx->Play();
    UpdateProjectilePreviewStars(pBtn);
    PopButton(pBtn);
}

void UIManager::PopButton(UIProjectileBtn* pBtn) {
    if (!pBtn) return;
    Transform& t = pBtn->transform();
    // Ends an earlier pop first, so two quick upgrades of one button do not pull its scale in
    // different directions.
    Tweens::CompleteAndKill(&t);
    t.SetLocalScale(Vector3::One() * 1.25f);
    TransformTween::Scale(t, 1.0f, 0.35f).SetEase(Ease::OutBack);
}

void UIManager::ScrollToSelectedProjectilePage() {
    UIProjectileBtn* selected = _selectedProjectileBtn.Get();
    ScrollSnap* snap = projectileShopScrollSnap.Get();
    // Nothing to scroll to without a selection, a pager or a page.
    if (!selected || !snap || !selected->currentPage()) return;
    snap->GoToScreen(selected->currentPage()->pageIndex());
}

void UIManager::UpdateCharacterPrice(int pAmount) {
    for (const Ref<ShopBtn>& ref : characterBtns)
        if (ShopBtn* b = ref.Get(); b && !b->rewardedBtn) b->UpdatePrice(pAmount);
}

void UIManager::OpenCharacterShop() {
    OpenShop();
    SetScreenActive(projectileShopScreen, false);
    SetScreenActive(characterShopScreen, true);
    // Here the lock image breathes, where the projectile shop moves its whole preview.
    StartBreathing(characterLockImg);
}

void UIManager::CloseCharacterShop() {
    CloseShop();
    SetScreenActive(characterShopScreen, false);
    StopBreathing(characterLockImg);
}

void UIManager::SetupCharacterShop() {
    CharacterManager* cm = CharacterManager::instance();
    ScrollSnap* snap = characterShopScrollSnap.Get();
    UICharacterShopPage* sample = sampleCharacterShopPage.Get();
    // Unlike in the projectile shop, a missing part is no error: a scene can do without
    // characters. The return leaves the shop unbuilt and its tab hidden.
    if (!cm || !snap || !sample) {
        // A scene without characters has no character shop: its way in is hidden.
        if (characterShopScreen)
            Log::Warning("UIManager: the character shop has no collection, pager or sample page");
        SetScreenActive(characterShopTab, false);
        return;
    }
    OpenCharacterShop();
    // Copied: the list is read while buttons are made.
    const std::vector<CharacterData> records = cm->charactersData;
    const float width = sample->rectTransform() ? sample->rectTransform()->Size().x : 0.0f;
    GameObject* templatePage = snap->RemoveChild(0);
    const float spacing =
        characterShopContentLayoutGroup ? characterShopContentLayoutGroup->spacing : 0.0f;
    if (width > 0.0f) snap->pageStep = spacing / width + 1.0f;
    // Guards the divisions below: a sample with no columns or rows still counts as one button a
    // page.
    const int perPage = std::max(1, sample->columns * sample->rows);
    UICharacterShopPage* page = nullptr;
    for (size_t i = 0; i < records.size(); ++i) {
        const int n = static_cast<int>(i);
        // The page is worked out from the record's index, as every record gets a button here: with
        // 6 on a page, record 6 opens page index 1.
        if (n % perPage == 0) {
            page = GameObject::Instantiate(*sample);
            page->Setup(n / perPage);
            page->gameObject().SetName(Format("Character Page {0}", n / perPage + 1));
            snap->AddChild(&page->gameObject());
        }
        UICharacterBtn* btn = page->CreateBtn();
        if (!btn) break;
        btn->gameObject().SetName(CharacterTypeNames::Name(records[i].characterType));
        // The unlockWithRewarded flag travels with the button, where the unlock code reads it back
        // as rewardedOnly().
        btn->Setup(records[i].characterType, records[i].unlockWithRewarded, page);
        btn->Lock();
        _characterBtns.emplace_back(btn);
    }
    if (templatePage) {
        templatePage->SetActive(false);
        Object::Destroy(templatePage);
    }
    // Goes through the owned characters and opens their buttons; an owned type without a button is
    // passed over.
    for (const CharacterData& owned : cm->currentCharacters)
        for (const Ref<UICharacterBtn>& ref : _characterBtns)
            if (UICharacterBtn* b = ref.Get(); b && b->characterType() == owned.characterType)
                b->Unlock(false, true);
    if (!_characterBtns.empty()) SelectCharacterBtn(_characterBtns.front().Get());
    snap->GoToScreen(0, true);
    // The collection reported its price before this screen existed.
    UpdateCharacterPrice(cm->price());
    Ref<UIManager> self(this);
    // The handler holds a reference and not this, so a price change after the screen is gone does
    // nothing.
    cm->onPriceChanged.Subscribe([self](int price) {
        if (UIManager* ui = self.Get()) ui->UpdateCharacterPrice(price);
    });
    CloseCharacterShop();
}

UICharacterBtn* UIManager::selectedCharacterBtn() const {
    return _selectedCharacterBtn.Get();
}

void UIManager::SelectCharacterBtn(UICharacterBtn* pBtn) {
    if (!pBtn) return;
    // Same order as for projectiles: release the old button, mark the new one, then redraw from
    // it.
    if (UICharacterBtn* previous = _selectedCharacterBtn.Get()) previous->Select(false);
    _selectedCharacterBtn = pBtn;
    pBtn->Select(true);
    UpdateCharacterShopPreview();
    UpdateCharacterShopBtns(false);
}

void UIManager::UpdateCharacterShopPreview() {
    UICharacterBtn* selected = _selectedCharacterBtn.Get();
    if (!selected) return;
    if (selected->locked()) {
        SetScreenActive(characterSkinContainer, false);
        SetScreenActive(characterLockImg, true);
        return;
    }
    SetScreenActive(characterLockImg, false);
    SetScreenActive(characterSkinContainer, true);
    GameObject* container = characterSkinContainer.Get();
    UIModel* view = container ? container->GetComponentInChildren<UIModel>(true) : nullptr;
    CharacterSkin* skin = selected->skin();
    // The lock is already off at this point, so a button without a skin leaves the model as it
    // was.
    if (!view || !skin) return;
    // Activate is called on the copy that SetModel returns, so the skin held by the button is not
    // changed by the preview.
    if (GameObject* copy = view->SetModel(skin->gameObject()))
        if (auto* shown = copy->GetComponent<CharacterSkin>())
            shown->Activate(selected->characterType(), 1.5f);
}

void UIManager::UpdateCharacterShopBtns(bool pWaitForBtnAnim) {
    // Works as in the projectile shop: one refresh waits at a time, reads the selection when it
    // runs, and holds off unlock presses until then.
    if (_characterBtnAnimating) return;
    _characterBtnAnimating = true;
    Ref<UIManager> self(this);
    Tween::DelayedCall(
        pWaitForBtnAnim ? 0.25f : 0.0f,
        [self] {
            UIManager* ui = self.Get();
            if (!ui) return;
            ui->_characterBtnAnimating = false;
            UICharacterBtn* selected = ui->_selectedCharacterBtn.Get();
            if (!selected) return;
            // A locked character that only a video can open gets its own button. In other cases
            // the common buttons show, as long as the page has a locked character left.
            if (selected->rewardedOnly() && selected->locked()) {
                SetScreenActive(ui->unlockCharacterBtn, true);
                SetScreenActive(ui->unlockCharacterBtns, false);
                return;
            }
            SetScreenActive(ui->unlockCharacterBtn, false);
            UICharacterShopPage* page = selected->currentPage();
            SetScreenActive(ui->unlockCharacterBtns, page && page->CheckLockedBtns());
        },
        true);
}

void UIManager::OnBtnUnlockCharacter(bool pWithRewarded) {
    if (_characterBtnAnimating) return;
    UICharacterBtn* selected = _selectedCharacterBtn.Get();
    UICharacterShopPage* page = selected ? selected->currentPage() : nullptr;
    if (!page) return;
    // A video opens the selected character itself only if that one is locked and for video only.
    // Any other press, by coins or video, draws a random locked button from the page, so the
    // character gained may not be the selected one.
    if (pWithRewarded && selected->rewardedOnly() && selected->locked()) {
        selected->UnlockRewardedWatched();
    } else if (UICharacterBtn* target = page->GetRandomLockedBtn()) {
        UnlockCharacter(target, pWithRewarded, false);
    }
    UpdateCharacterShopBtns(true);
    // Read after the unlock, which has moved the selection to the new character.
    UpdateCharacterShopPreview();
    ScrollToSelectedCharacterPage();
}

void UIManager::UnlockCharacter(UICharacterBtn* pCharacterBtn, bool pWithRewarded,
                                bool pOnlyRVCharacter) {
    CharacterManager* cm = CharacterManager::instance();
    if (!pCharacterBtn || !cm) return;
    // As for projectiles, a refusal by the collection ends the method before anything on screen
    // changes.
    if (!cm->UnlockCharacter(pCharacterBtn->characterType(), pWithRewarded, pOnlyRVCharacter))
        return;
    pCharacterBtn->Unlock(true, false);
    // Comes after Unlock, so that the preview shows the character and not the lock.
    SelectCharacterBtn(pCharacterBtn);
    if (ParticleSystem* fx = characterUpgradeFX.Get()) fx->Play();
    Transform& t = pCharacterBtn->transform();
    Tweens::CompleteAndKill(&t);
    // The button jumps to 1.25 times its size and settles at 1 in 0.35 s; the line above ends an
    // earlier pop first.
    t.SetLocalScale(Vector3::One() * 1.25f);
    TransformTween::Scale(t, 1.0f, 0.35f).SetEase(Ease::OutBack);
}

void UIManager::ScrollToSelectedCharacterPage() {
    UICharacterBtn* selected = _selectedCharacterBtn.Get();
    ScrollSnap* snap = characterShopScrollSnap.Get();
    if (!selected || !snap || !selected->currentPage()) return;
    // The index was set while the pages were built and follows their order in the pager, so it can
    // be used as the screen number.
    snap->GoToScreen(selected->currentPage()->pageIndex());
}
