#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "toolkit/core/Singleton.h"
#include "toolkit/menus/Menu.h"

namespace PellmarkTools::Menus {

// A placeholder record the scene may fill for its own use.
struct MenuList {
    template <typename Fields>
    static void Reflect(Fields&) {}
};

// Finds every menu below it, names them, shows or hides them together, puts listed menus into
// the invisible mode and blocks all input (a full-screen transparent catcher on top of every
// canvas) while transitions run. One per run; a newcomer replaces it.
class MenuManager : public Core::DesignPatterns::Singleton<MenuManager> {
    RUBBLE_COMPONENT(MenuManager)

public:
    using Callback = std::function<void()>;
    static constexpr Core::DesignPatterns::SingletonAttribute kSingletonAttribute{
        Core::DesignPatterns::KeepAcrossScenesMode::Enable,
        Core::DesignPatterns::MultipleInstanceMode::Replace,
        Core::DesignPatterns::AutoCreateMode::Disable,
        Core::DesignPatterns::DestroyMode::SceneObject};

    // The menu with that name, or null with the error "Unable to find menu <name>!".
    Menu* GetMenu(const std::string& name) const;
    // The first menu of type T, in registration order, or null.
    template <typename T>
    T* GetMenu() const {
        for (const Ref<Menu>& m : menusInList)
            if (auto* t = dynamic_cast<T*>(m.Get())) return t;
        return nullptr;
    }
    // Registers a menu under its name (a second menu with the same name is refused with a log
    // line), centres its rectangle and initializes it.
    void AddMenu(Menu& menu);
    void RemoveMenu(Menu& menu);
    // The menus in registration order.
    std::vector<Menu*> MenusAsList() const;
    std::vector<Menu*> DisplayedMenus() const;
    std::vector<Menu*> ShownOrAlmostMenus() const;
    std::vector<Menu*> HiddenOrAlmostMenus() const;
    std::vector<Menu*> InInvisibleModeMenus() const;
    // Hides every shown or showing menu at once.
    void HideAllMenusImmediately();
    // Hides every shown or showing menu with its transition; the callback runs once they all
    // ended (at once when none was shown).
    void HideAllMenus(Callback callback);
    bool InvisibleMode() const { return _invisibleMode; }
    // Writes the invisible mode into every listed menu (nothing when unchanged).
    void SetInvisibleMode(bool value);
    // One more blocking transition: the input blocker is shown.
    void Block();
    // One fewer (all of them when force): the blocker goes when none is left.
    void Unblock(bool force = false);
    bool IsBlocked() const { return block > 0; }
    bool isBlocked() const { return IsBlocked(); }
    // Runs a transition routine for the menu, stopping the one it ran before.
    void PlayTransition(Menu& menu, Routine routine);
    // Stops the menu's transition routine; its completion never runs.
    void StopTransition(Menu& menu);
    // Forgets the menu's routine as it ends by itself (its completion may start another).
    void TransitionEnded(Menu& menu);

    std::map<std::string, Ref<Menu>> menusInDictionnary;
    std::vector<Ref<Menu>> menusInList;
    std::shared_ptr<Transitions::Transition> transitionIn;
    std::shared_ptr<Transitions::Transition> transitionOut;
    MenuList menuList;
    Ref<GameObject> blocker;
    int block = 0;

protected:
    void Awake() override;

private:
    std::vector<Menu*> Where(const std::function<bool(const Menu&)>& keep) const;

    bool _invisibleMode = false;
    std::map<uint64_t, RoutineHandle> _transitioners;
};

}  // namespace PellmarkTools::Menus
