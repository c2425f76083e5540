#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace PellmarkTools::SorbManager::Advertisements {

// A full-screen cover shown while an ad plays, with a close button that releases the caller when
// an ad never reports its end. The cover is this component's object (authored in the scene as a
// child of the advertisement wrapper: a stretched image and a close button); it is shown by
// activating the object and hidden by deactivating it.
class LoadingAdsBackground : public Component {
    RUBBLE_COMPONENT(LoadingAdsBackground)

public:
    // Shows the cover and keeps the action for the close button.
    void Activate(std::function<void()> _callback);
    // Hides the cover and forgets the action.
    void Deactivate();
    // The close button: runs the kept action, if any, then hides the cover.
    void ButtonClose();

    // The action of the close button; empty while idle.
    std::function<void()> callback;
    // The cover's close button (set in the scene; optional).
    Ref<Button> closeButton;

protected:
    void Awake() override;

private:
    Ref<Button> _subscribed;
};

}  // namespace PellmarkTools::SorbManager::Advertisements
