/*
 * Runs a step counter over a list of hint objects. GameManager's title event reaches Title, which
 * opens the overlay unless the store already holds the key. Swipes and taps then move _tutoStep
 * on, each only from its own step, and running past the last step stores the key and opens the
 * game screen.
 */
#include "game/screens/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameManager.h"
#include "game/screens/UIManager.h"

RUBBLE_REGISTER_COMPONENT(Tutorial, Component, [](TypeInfo& t) {
    // Subscribes to the title event after the user interface, so the overlay replaces the
    // title screen the user interface has just shown; before the game manager's start-up.
    t.Order(50);
    t.Field("tutoSteps", &Tutorial::tutoSteps);
})

namespace {

void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

void Tutorial::TutoStart() {
    _tuto = true;
    if (UIManager* ui = UIManager::instance()) {
        SetActive(ui->titleScreen, false);
        SetActive(ui->tutoScreen, true);
    }
    // The bound check lets an empty step list open the overlay without a step.
    if (_tutoStep < static_cast<int>(tutoSteps.size()))
        SetActive(tutoSteps[static_cast<size_t>(_tutoStep)], true);
}

void Tutorial::TutoNextStep() {
    ++_tutoStep;
    const int count = static_cast<int>(tutoSteps.size());
    // With two steps, the swipe moves 0 to 1 and swaps the hints; the tap moves 1 to 2, which
    // equals the count and ends the tutorial.
    if (_tutoStep < count) {
        SetActive(tutoSteps[static_cast<size_t>(_tutoStep - 1)], false);
        SetActive(tutoSteps[static_cast<size_t>(_tutoStep)], true);
        return;
    }
    _tuto = false;
    _tutoDone = true;
    KeyValueStore::Shared().SetInt(TUTO_DONE, 1);
    if (UIManager* ui = UIManager::instance()) {
        SetActive(ui->tutoScreen, false);
        if (CanvasGroup* g = ui->inGameScreen.Get()) g->gameObject().SetActive(true);
    }
}

void Tutorial::TutoSwipeDone() {
    // Later swipes are ignored, so aiming again cannot skip the tap step.
    if (_tutoStep == 0) TutoNextStep();
}

void Tutorial::TutoTapDone() {
    if (_tutoStep == 1) TutoNextStep();
}

void Tutorial::Title() {
    if (!_tutoDone) TutoStart();
}

void Tutorial::Awake() {
    if (!InitSingleton()) return;
    _tutoDone = KeyValueStore::Shared().HasKey(TUTO_DONE);
}

void Tutorial::Start() {
    // A duplicate that lost the singleton check in Awake must not handle the title event too.
    if (instance() != this) return;
    if (GameManager* gm = GameManager::instance()) gm->onTitle.Subscribe(this, &Tutorial::Title);
}
