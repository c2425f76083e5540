#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CanvasGroup;

// Keeps a pop-up's buttons from taking taps until it is fully shown: each time the object is
// shown, its CanvasGroup (added when missing) is not interactable for `seconds` of real time.
// A player still tapping at the game when it opens cannot press one of its buttons unseen.
class ShowGuard : public Component {
    RUBBLE_COMPONENT(ShowGuard)

public:
    // Real-time seconds after each show before the buttons answer.
    float seconds = 0.6f;

    // True while the guard holds the buttons off.
    bool Guarding() const { return _until > 0.0f; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<CanvasGroup> _group;
    float _until = 0.0f;
};
