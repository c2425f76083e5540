#include "game/screens/UIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameServices.h"
#include "game/flow/LevelManager.h"
#include "game/screens/JuicyToggle.h"
#include "game/screens/CoinShower.h"
#include "game/screens/LevelDisplay.h"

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
        .Field("shopCoinTxt", &UIManager::shopCoinTxt);
})

namespace {

// Tweens a group's alpha; the group is the tween's target.
TweenHandle FadeGroup(CanvasGroup* g, float to, float duration) {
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
    Ref<Image> ref(img);
    return Tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                     [ref](float a) {
                         if (Image* i = ref.Get()) i->color.a = a;
                     },
                     to, duration)
        .SetTarget(img);
}

void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.Get()) g->SetActive(active);
}

void SetCanvasEnabled(const Ref<Canvas>& c, bool enabled) {
    if (Canvas* canvas = c.Get()) canvas->SetEnabled(enabled);
}

}  // namespace

void UIManager::Loading() {
    SetActive(loadingScreen, true);
    SetActive(titleScreen, false);
    if (Image* fill = loadingJaugeFill.Get()) {
        Ref<Image> ref(fill);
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
    SetActive(titleScreen, true);
    if (CanvasGroup* g = inGameScreen.Get()) g->gameObject().SetActive(true);
    SetCanvasEnabled(inputCanvas, true);
    SetActive(loadingScreen, false);
    if (CanvasGroup* g = levelCompleteScreen.Get()) g->gameObject().SetActive(false);
    if (CanvasGroup* g = gameoverScreen.Get()) g->gameObject().SetActive(false);
}

void UIManager::Play() {
    SetActive(titleScreen, false);
}

void UIManager::Gameover() {
    SetCanvasEnabled(inputCanvas, false);
    if (CanvasGroup* g = inGameScreen.Get()) FadeGroup(g, 0.0f, 1.0f);
    CanvasGroup* over = gameoverScreen.Get();
    if (!over) return;
    over->interactable = false;
    over->alpha = 0.0f;
    over->gameObject().SetActive(true);
    Ref<UIManager> self(this);
    FadeGroup(over, 1.0f, 1.0f).SetDelay(1.5f).OnComplete([self] {
        UIManager* ui = self.Get();
        if (!ui) return;
        if (CanvasGroup* o = ui->gameoverScreen.Get()) o->interactable = true;
        if (CanvasGroup* g = ui->inGameScreen.Get()) {
            g->gameObject().SetActive(false);
            g->alpha = 1.0f;
        }
    });
}

void UIManager::LevelComplete() {
    SetCanvasEnabled(inputCanvas, false);
    if (Image* fill = progressionJaugeFill.Get()) fill->color = progressionJaugeCompleteColor;
    if (CanvasGroup* g = inGameScreen.Get()) FadeGroup(g, 0.0f, 0.75f).SetDelay(0.75f);
    CanvasGroup* screen = levelCompleteScreen.Get();
    if (!screen) return;
    screen->interactable = false;
    screen->alpha = 0.0f;
    screen->gameObject().SetActive(true);
    SetActive(claimBtn, true);
    SetActive(noThxBtn, true);
    SetActive(afterRVBtn, false);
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
        Tweens::CompleteAndKill(s);
        s->SetValue(0.0f);
    }
    if (Image* fill = progressionJaugeFill.Get()) fill->color = progressionJaugeBaseColor;
    if (Text* t = objectRemainingTxt.Get()) t->gameObject().SetActive(false);
    if (Transform* p = tapTimingPointerImg.Get()) Tweens::CompleteAndKill(p);
    _pointerTween.Kill();
}

void UIManager::FadeBlackScreen(std::function<void()> pCallback) {
    Image* black = blackScreen.Get();
    if (!black) {
        if (pCallback) pCallback();
        return;
    }
    Tweens::Kill(black);
    black->color.a = 0.0f;
    black->gameObject().SetActive(true);
    Ref<Image> ref(black);
    FadeImage(black, 1.0f, 0.25f).OnComplete([ref, pCallback] {
        if (pCallback) pCallback();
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
    FadeImage(red, 0.5f, 0.2f).SetLoops(2, LoopType::Yoyo).OnComplete([ref] {
        if (Image* i = ref.Get()) i->gameObject().SetActive(false);
    });
}

void UIManager::UpdateMuteToggle(bool pMute) {
    SetActive(titleScreen, true);
    if (JuicyToggle* t = muteToggle.Get()) t->Toggle(!pMute);
}

void UIManager::UpdateHapticsToggle(bool pHaptics) {
    SetActive(titleScreen, true);
    if (JuicyToggle* t = hapticsToggle.Get()) t->Toggle(pHaptics);
}

void UIManager::OnBtnSettings() {
    SetActive(gdprBtn, GameServices::CountryHasPolicy());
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
    SetActive(ratingPopup, true);
}

void UIManager::OnBtnRating() {
    CloseRatingPopup();
    GameServices::ShowReview();
}

void UIManager::CloseRatingPopup() {
    SetActive(ratingPopup, false);
}

void UIManager::OnBtnNoThanks() {
    if (GameManager* gm = GameManager::instance()) gm->Reset();
}

void UIManager::SetupLevelDisplays() {
    LevelDisplay* sample = sampleLevelDisplay.Get();
    if (!sample) return;
    Transform* parent = sample->transform().Parent();
    int count = std::max(1, levelDisplayCount) + (addBonusLevelDisplay ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        LevelDisplay* copy = GameObject::Instantiate(*sample, parent);
        _levelDisplays.emplace_back(copy);
    }
    Object::Destroy(&sample->gameObject());
}

void UIManager::SetLevelDisplays(int pCurrentLevel) {
    const int n = std::max(1, levelDisplayCount);
    const int m = static_cast<int>(_levelDisplays.size());
    if (m == 0) return;
    const int l = pCurrentLevel;
    const int r = l % n;
    auto setup = [this, m](int i, int level, const Color& c, bool bonus) {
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
        if (addBonusLevelDisplay) setup(m - 1, 0, levelDisplayBaseColor, true);
        return;
    }
    int k;
    if (addBonusLevelDisplay && !bonusActive) {
        setup(m - 1, 0, levelDisplayBaseColor, true);
        k = m - 2;
    } else {
        k = m - 1;
    }
    setup(k, l, levelDisplaySelectedColor, addBonusLevelDisplay && bonusActive);
    int plus = addBonusLevelDisplay && bonusActive ? 1 : 0;
    for (int j = k - 1; j >= 0; --j) setup(j, l - k + j + plus, levelDisplayCompletedColor, false);
}

void UIManager::UpdateProgressionJauge(float pFillAmount) {
    Slider* s = progressionJaugeSlider.Get();
    if (s) {
        if (_jaugeTween.IsActive()) _jaugeTween.Kill(true);
        Ref<Slider> ref(s);
        _jaugeTween = Tween::To([ref] { return ref ? ref->Value() : 0.0f; },
                                [ref](float v) {
                                    if (Slider* sl = ref.Get()) sl->SetValue(v);
                                },
                                pFillAmount, 0.25f)
                          .SetTarget(s);
    }
    if (pFillAmount >= 0.65f)
        if (Text* t = objectRemainingTxt.Get()) t->gameObject().SetActive(true);
}

void UIManager::UpdateRemaingObjects(int pObjectsLeft) {
    if (Text* t = objectRemainingTxt.Get())
        t->text = Format("{0} OBJECTS REMAINING", std::max(pObjectsLeft, 0));
}

void UIManager::UpdateCoins(int pAmount) {
    if (Text* t = coinTxt.Get()) t->text = std::to_string(pAmount);
    if (Text* t = shopCoinTxt.Get()) t->text = std::to_string(pAmount);
    // Coins earned fly into the reward screen's wallet; any other change just shows.
    if (CoinShower* shower = rewardCoins.Get()) {
        if (_walletShown >= 0 && pAmount > _walletShown)
            shower->Pay(_walletShown, pAmount);
        else
            shower->Show(pAmount);
    }
    _walletShown = pAmount;
}

void UIManager::UpdateTapeTimingGameUI() {
    Transform* p = tapTimingPointerImg.Get();
    if (!p) return;
    float z = std::fabs(p->EulerAngles().z);
    if (z > pointerMaxRotation.z) z -= 360.0f;
    int m = MultiplierForAngle(std::fabs(z));
    if (Text* t = claimBtnMultiplicatorTxt.Get()) t->text = Format("x{0}", m);
    if (Text* t = afterRVBtnMultiplicatorTxt.Get()) t->text = Format("BONUS x{0}", m);
    if (LevelManager* lm = LevelManager::instance()) lm->UpdateMultiplicator(m);
}

void UIManager::PauseTapTimingPointer() {
    if (Transform* p = tapTimingPointerImg.Get()) Tweens::Pause(p);
}

void UIManager::ResumeTapTimingPointer() {
    if (Transform* p = tapTimingPointerImg.Get()) Tweens::Play(p);
}

void UIManager::OnBtnClaim() {
    SetActive(claimBtn, false);
    SetActive(noThxBtn, false);
    SetActive(afterRVBtn, true);
    // An endless swing has no end to jump to: it stops where it is.
    if (Transform* p = tapTimingPointerImg.Get()) Tweens::Kill(p);
    _pointerTween.Kill();
    if (LevelManager* lm = LevelManager::instance()) lm->ClaimMultipliedCoins();
}

void UIManager::UpdateGainedCoins(int pValue) {
    if (Text* t = gainedCoinTxt.Get()) t->text = Format("+{0}", pValue);
}

void UIManager::PopUpAnimation(Transform* pTransform, float pDisplayTime) {
    if (!pTransform) return;
    Tweens::CompleteAndKill(pTransform);
    pTransform->SetLocalScale(Vector3::Zero());
    pTransform->gameObject().SetActive(true);
    Ref<Transform> ref(pTransform);
    auto scaleTo = [ref](float to) {
        return Tween::To([ref] { return ref ? ref->LocalScale() : Vector3::Zero(); },
                         [ref](Vector3 s) {
                             if (Transform* t = ref.Get()) t->SetLocalScale(s);
                         },
                         Vector3::One() * to, 0.25f)
            .SetTarget(ref.Get());
    };
    scaleTo(1.0f).SetEase(Ease::OutBack).OnComplete([ref, scaleTo, pDisplayTime] {
        if (!ref) return;
        scaleTo(0.0f).SetEase(Ease::InBack).SetDelay(pDisplayTime).OnComplete([ref] {
            if (Transform* t = ref.Get()) t->gameObject().SetActive(false);
        });
    });
}

int UIManager::MultiplierForAngle(float a) {
    if (a > 23.5f) return 2;
    if (a > 8.5f) return 3;
    return 4;
}

void UIManager::Awake() {
    if (!InitSingleton()) return;
    SetupLevelDisplays();
}

void UIManager::Start() {
    if (instance() != this) return;
    GameManager* gm = GameManager::instance();
    if (!gm) return;
    gm->onLoading.Subscribe(this, &UIManager::Loading);
    gm->onTitle.Subscribe(this, &UIManager::Title);
    gm->onPlay.Subscribe(this, &UIManager::Play);
    gm->onGameover.Subscribe(this, &UIManager::Gameover);
    gm->onLevelComplete.Subscribe(this, &UIManager::LevelComplete);
    gm->onReset.Subscribe(this, &UIManager::Reset);
}

void UIManager::OnDestroy() {
    GameSingleton<UIManager>::OnDestroy();
}
