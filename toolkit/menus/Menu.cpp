/*
 * Moves a menu between hidden, showing, shown and hiding, at once or through a transition. Show
 * and Hide choose a transition, set the intermediate state, ask the manager to block input and
 * give the transition a completion that sets the final state, lifts the block and runs the end
 * hooks. Initialize has to come first: in NotInit both Show and Hide run only hooks, events and
 * the callback.
 */
#include "toolkit/menus/Menu.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeInfo.h"
#include "toolkit/menus/MenuManager.h"
#include "toolkit/menus/transitions/Transition.h"

namespace PellmarkTools::Menus {

namespace {

// Listed in the order of the enum's values 0 to 4; a state added or moved there needs the same
// change here.
[[maybe_unused]] const bool kStateNames =
    EnumRegistry::RegisterSequential<Menu::States>({"NotInit", "Hidden", "Hide", "Shown", "Show"});

}  // namespace

RUBBLE_REGISTER_COMPONENT(Menu, Component, [](TypeInfo& t) {
    t.Field("transitionIn", &Menu::transitionIn)
        .Field("transitionOut", &Menu::transitionOut)
        .Field("showAtInit", &Menu::showAtInit)
        .Field("body", &Menu::body)
        .Field("overrideOpacityGroup", &Menu::overrideOpacityGroup)
        .Field("invisibleMode", &Menu::invisibleMode)
        .Field("OnShowStartEvent", &Menu::OnShowStartEvent)
        .Field("OnShowEndEvent", &Menu::OnShowEndEvent)
        .Field("OnHideStartEvent", &Menu::OnHideStartEvent)
        .Field("OnHideEndEvent", &Menu::OnHideEndEvent)
        .Field("InInvisibleList", &Menu::InInvisibleList);
})

RUBBLE_REGISTER_METHODS(Menu, [](MethodTable<Menu>& m) {
    m.Method("Show", [](Menu& menu) { menu.Show(); })
        .Method("Hide", [](Menu& menu) { menu.Hide(); })
        .Method("ShowImmediately", [](Menu& menu) { menu.ShowImmediately(); })
        .Method("HideImmediately", [](Menu& menu) { menu.HideImmediately(); })
        .Method("SetInvisibleMode", &Menu::SetInvisibleMode);
})

const std::string& Menu::ID() const {
    return gameObject().Name();
}

bool Menu::IsDisplayed() const {
    return state == States::Hide || state == States::Shown || state == States::Show;
}

void Menu::Initialize() {
    if (showAtInit) {
        ShowImmediately(nullptr, false);
        return;
    }
    // Starting hidden runs no hide hooks or events, whereas the showAtInit branch goes through
    // ShowImmediately and does run the show ones.
    state = States::Hidden;
    gameObject().SetActive(false);
}

void Menu::ShowStart() {
    OnShowStart();
    OnShowStartEvent.Invoke();
}

void Menu::ShowEnd(const Callback& callback) {
    // The callback goes first, so whatever it changes is already in place when the hook and then
    // the event's handlers run.
    if (callback) callback();
    OnShowEnd();
    OnShowEndEvent.Invoke();
}

void Menu::HideStart() {
    OnHideStart();
    OnHideStartEvent.Invoke();
}

void Menu::HideEnd(const Callback& callback) {
    if (callback) callback();
    OnHideEnd();
    OnHideEndEvent.Invoke();
}

void Menu::ShowImmediately(Callback callback, bool closeShownMenus) {
    MenuManager* manager = MenuManager::Instance();
    // Done before this menu's own state changes: if it is already shown it is hidden with the
    // others, then shown again below.
    if (closeShownMenus && manager) manager->HideAllMenusImmediately();
    state = States::Shown;
    gameObject().SetActive(true);
    ShowStart();
    ShowEnd(callback);
}

void Menu::Show(Callback callback, bool closeShownMenus,
                std::shared_ptr<Transitions::Transition> transition, bool autoBlock) {
    MenuManager* manager = MenuManager::Instance();
    if (closeShownMenus && manager) manager->HideAllMenus(nullptr);
    if (state != States::Hidden) {
        ShowStart();
        ShowEnd(callback);
        return;
    }
    if (!transition) transition = transitionIn;
    if (!transition && manager) transition = manager->transitionIn;
    if (!transition || !manager) {
        // The other menus were already told to hide above, hence false here.
        ShowImmediately(std::move(callback), false);
        return;
    }
    // Set before the hooks, so a Show called from one of them finds the state no longer Hidden and
    // starts no second transition.
    state = States::Show;
    // The start hooks run before the object is activated here; in ShowImmediately they run after.
    ShowStart();
    gameObject().SetActive(true);
    if (autoBlock) manager->Block();
    // The completion runs later, when the menu may be gone, so it holds a Ref and checks it
    // instead of capturing a raw pointer.
    Ref<Menu> self(this);
    transition->Play(*this, [self, callback, autoBlock] {
        Menu* menu = self.GetLive();
        if (!menu) return;
        menu->state = States::Shown;
        // The manager is looked up again because another may have taken its place while the
        // transition ran.
        if (MenuManager* m = MenuManager::Instance(); m && autoBlock) m->Unblock(false);
        menu->ShowEnd(callback);
    });
}

void Menu::HideImmediately(Callback callback) {
    state = States::Hidden;
    gameObject().SetActive(false);
    HideStart();
    HideEnd(callback);
}

void Menu::Hide(Callback callback, std::shared_ptr<Transitions::Transition> transition,
                bool autoBlock) {
    MenuManager* manager = MenuManager::Instance();
    if (state != States::Shown) {
        HideStart();
        HideEnd(callback);
        return;
    }
    if (!transition) transition = transitionOut;
    if (!transition && manager) transition = manager->transitionOut;
    if (!transition || !manager) {
        HideImmediately(std::move(callback));
        return;
    }
    state = States::Hide;
    HideStart();
    if (autoBlock) manager->Block();
    Ref<Menu> self(this);
    // Shared with the completion, so the transition that was played is still alive for SetToFrom
    // even if transitionOut has been reassigned meanwhile.
    std::shared_ptr<Transitions::Transition> played = transition;
    transition->Play(*this, [self, callback, autoBlock, played] {
        Menu* menu = self.GetLive();
        if (!menu) return;
        menu->state = States::Hidden;
        // Deactivated before the pose is reset, so the panel does not reappear for a moment in its
        // start pose.
        menu->gameObject().SetActive(false);
        // Ready for the next show: the hide transition's start pose.
        played->SetToFrom(*menu);
        if (MenuManager* m = MenuManager::Instance(); m && autoBlock) m->Unblock(false);
        menu->HideEnd(callback);
    });
}

void Menu::SetInvisibleMode(bool value) {
    invisibleMode = value;
    // Without an override group only the flag changes; the body's own opacity group is not
    // touched.
    if (CanvasGroup* group = overrideOpacityGroup.Get()) group->alpha = value ? 0.0f : 1.0f;
}

}  // namespace PellmarkTools::Menus
