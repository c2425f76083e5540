#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/CanvasGroup.h"
#include "toolkit/menus/Body.h"

namespace PellmarkTools::Menus {

namespace Transitions {
class Transition;
}

// A panel with its own canvas that is shown and hidden at once or through a transition. Its
// menu manager finds it, names it (the object's name), initializes it and blocks input while its
// transitions run. Scene files bind buttons to "Show", "Hide", "ShowImmediately" and
// "HideImmediately", and calls to its four events.
class Menu : public Component {
    RUBBLE_COMPONENT(Menu)

public:
    enum class States : int32_t { NotInit = 0, Hidden = 1, Hide = 2, Shown = 3, Show = 4 };
    using Callback = std::function<void()>;

    // The menu's name: its object's name.
    const std::string& ID() const;
    States State() const { return state; }
    // Hiding, shown or showing.
    bool IsDisplayed() const;
    bool IsShownOrAlmost() const { return state == States::Shown || state == States::Show; }
    bool IsHiddenOrAlmost() const { return state == States::Hidden || state == States::Hide; }
    Body* GetBody() const { return body.Get(); }

    // Shown at once when showAtInit, otherwise hidden with its object inactive.
    virtual void Initialize();
    // Shows at once (after hiding every shown menu when closeShownMenus).
    void ShowImmediately(Callback callback = nullptr, bool closeShownMenus = false);
    // Shows a hidden menu through the transition (the argument, this menu's, or the manager's
    // default), blocking input meanwhile when autoBlock. A menu that is not hidden is left as it
    // is, but its show hooks and the callback still run.
    void Show(Callback callback = nullptr, bool closeShownMenus = false,
              std::shared_ptr<Transitions::Transition> transition = nullptr, bool autoBlock = true);
    // Hides at once.
    void HideImmediately(Callback callback = nullptr);
    // Hides a shown menu through the transition (as Show); otherwise only the hooks and callback
    // run.
    void Hide(Callback callback = nullptr,
              std::shared_ptr<Transitions::Transition> transition = nullptr, bool autoBlock = true);
    // The invisible mode: writing sets overrideOpacityGroup's opacity to 0 (true) or 1.
    bool InvisibleMode() const { return invisibleMode; }
    void SetInvisibleMode(bool value);

    States state = States::NotInit;
    std::shared_ptr<Transitions::Transition> transitionIn;
    std::shared_ptr<Transitions::Transition> transitionOut;
    bool showAtInit = false;
    Ref<Body> body;
    Ref<CanvasGroup> overrideOpacityGroup;
    bool invisibleMode = false;
    SceneEvent<> OnShowStartEvent;
    SceneEvent<> OnShowEndEvent;
    SceneEvent<> OnHideStartEvent;
    SceneEvent<> OnHideEndEvent;
    // The menu follows the manager's invisible mode.
    bool InInvisibleList = false;

protected:
    virtual void OnShowStart() {}
    virtual void OnShowEnd() {}
    virtual void OnHideStart() {}
    virtual void OnHideEnd() {}

private:
    void ShowStart();
    void ShowEnd(const Callback& callback);
    void HideStart();
    void HideEnd(const Callback& callback);
};

}  // namespace PellmarkTools::Menus
