#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/GameSingleton.h"

// The first-run tutorial: on the title screen it replaces the title with the overlay of the
// user interface (UIManager's tutoScreen) and shows its steps one at a time, step 0 the drag
// to aim and step 1 the tap to throw. Input advances it; its end is stored under "TutoDone"
// so it never shows again. The steps reached are not stored: a new run starts again at 0.
class Tutorial : public GameSingleton<Tutorial> {
    RUBBLE_COMPONENT(Tutorial)

public:
    // Key of the persistent store; its presence, whatever its value, means done.
    static constexpr const char* TUTO_DONE = "TutoDone";

    // The steps in order (step 0 the drag hint, step 1 the tap hint).
    std::vector<Ref<GameObject>> tutoSteps;

    // Shows the overlay and the current step instead of the title screen.
    void TutoStart();
    // Advances one step, or ends the tutorial after the last one.
    void TutoNextStep();
    // TutoNextStep when at the drag step.
    void TutoSwipeDone();
    // TutoNextStep when at the tap step.
    void TutoTapDone();
    // Title handler: starts the tutorial while it is not done.
    void Title();

    // True while the tutorial runs.
    bool tuto() const { return _tuto; }
    int tutoStep() const { return _tutoStep; }
    bool tutoDone() const { return _tutoDone; }

protected:
    void Awake() override;
    void Start() override;

private:
    bool _tuto = false;
    int _tutoStep = 0;
    bool _tutoDone = false;
};
