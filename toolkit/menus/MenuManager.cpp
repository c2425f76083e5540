/*
 * Registers the menus below the manager, finds and filters them, hides them as a group, and keeps
 * one transition routine per menu and one input blocker shared by them. Awake fills a map for
 * lookup by name and a list that keeps registration order. The filtered queries go through Where,
 * which builds a new vector, so hiding menus while walking a result does not disturb the walk.
 * Block and Unblock are counted and have to be paired.
 */
#include "toolkit/menus/MenuManager.h"

#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/menus/transitions/Transition.h"

namespace PellmarkTools::Menus {

RUBBLE_REGISTER_COMPONENT(MenuManager, Core::DesignPatterns::SingletonBase, [](TypeInfo& t) {
    t.Order(-1000)
        .Field("transitionIn", &MenuManager::transitionIn)
        .Field("transitionOut", &MenuManager::transitionOut)
        .Field("menuList", &MenuManager::menuList);
})

RUBBLE_REGISTER_METHODS(MenuManager, [](MethodTable<MenuManager>& m) {
    m.Method("HideAllMenus", [](MenuManager& mm) { mm.HideAllMenus(nullptr); })
        .Method("HideAllMenusImmediately", &MenuManager::HideAllMenusImmediately)
        .Method("SetInvisibleMode", &MenuManager::SetInvisibleMode)
        .MethodWith<std::string>("ShowMenu",
                                 [](MenuManager& mm, const std::string& name) {
                                     // GetMenu has already logged an unknown name, so a wrong name
                                     // in a scene binding ends there without a call.
                                     if (Menu* menu = mm.GetMenu(name)) menu->Show();
                                 })
        .MethodWith<std::string>("HideMenu", [](MenuManager& mm, const std::string& name) {
            if (Menu* menu = mm.GetMenu(name)) menu->Hide();
        });
})

void MenuManager::Awake() {
    Singleton::Awake();
    // A manager already queued for destruction after the base Awake must not register menus or
    // build a second blocker.
    if (IsDestroyQueued() || gameObject().IsDestroyQueued()) return;
    for (Menu* menu : gameObject().GetComponentsInChildren<Menu>(true))
        if (menu->gameObject().IsDestroyQueued() == false) AddMenu(*menu);

    // A catcher above every canvas that swallows pointers while a transition runs.
    GameObject* go = GameObject::Create("Blocker", &transform());
    auto* rect = go->AddComponent<RectTransform>();
    // Anchors on both corners with a zero size delta stretch the catcher over its whole parent.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = 999999;
    canvas->overrideSorting = true;
    auto* image = go->AddComponent<Image>();
    // Fully transparent, yet still a raycast target, so it catches pointers without being seen.
    image->color = {0.0f, 0.0f, 0.0f, 0.0f};
    image->raycastTarget = true;
    // Starts inactive to match a block count of 0; Block switches it on.
    go->SetActive(false);
    blocker = go;
}

Menu* MenuManager::GetMenu(const std::string& name) const {
    // An entry whose menu reference has become empty is treated like an unknown name: error and
    // null.
    auto it = menusInDictionnary.find(name);
    if (it != menusInDictionnary.end())
        if (Menu* menu = it->second.Get()) return menu;
    Log::Error("Unable to find menu " + name + "!");
    return nullptr;
}

void MenuManager::AddMenu(Menu& menu) {
    if (menusInDictionnary.count(menu.ID())) {
        Log::Error("MenuManager: a menu named " + menu.ID() + " is already registered");
        return;
    }
    menusInDictionnary[menu.ID()] = &menu;
    menusInList.push_back(&menu);
    if (auto* rect = menu.gameObject().GetComponent<RectTransform>())
        rect->anchoredPosition = {0.0f, 0.0f};
    // Comes after both containers are filled, so show hooks run by a showAtInit menu can already
    // find it through the manager.
    menu.Initialize();
}

void MenuManager::RemoveMenu(Menu& menu) {
    auto it = menusInDictionnary.find(menu.ID());
    // The identity check matters for a menu refused as a duplicate: removing it must not erase the
    // registered menu of the same name.
    if (it != menusInDictionnary.end() && it->second.Get() == &menu) menusInDictionnary.erase(it);
    std::erase_if(menusInList, [&menu](const Ref<Menu>& m) { return m.Get() == &menu; });
}

std::vector<Menu*> MenuManager::Where(const std::function<bool(const Menu&)>& keep) const {
    std::vector<Menu*> out;
    for (const Ref<Menu>& ref : menusInList)
        if (Menu* m = ref.Get(); m && (!keep || keep(*m))) out.push_back(m);
    return out;
}

std::vector<Menu*> MenuManager::MenusAsList() const {
    return Where(nullptr);
}

std::vector<Menu*> MenuManager::DisplayedMenus() const {
    return Where([](const Menu& m) { return m.IsDisplayed(); });
}

std::vector<Menu*> MenuManager::ShownOrAlmostMenus() const {
    return Where([](const Menu& m) { return m.IsShownOrAlmost(); });
}

std::vector<Menu*> MenuManager::HiddenOrAlmostMenus() const {
    return Where([](const Menu& m) { return m.IsHiddenOrAlmost(); });
}

std::vector<Menu*> MenuManager::InInvisibleModeMenus() const {
    return Where([](const Menu& m) { return m.InInvisibleList; });
}

void MenuManager::HideAllMenusImmediately() {
    for (Menu* m : ShownOrAlmostMenus()) m->HideImmediately();
}

void MenuManager::HideAllMenus(Callback callback) {
    std::vector<Menu*> shown = ShownOrAlmostMenus();
    // With nothing to hide the callback has nothing to wait for.
    if (shown.empty()) {
        if (callback) callback();
        return;
    }
    // The full count is set before the first Hide, because a menu without a transition completes
    // inside that call. With three menus it goes 3, 2, 1, 0 and the callback runs once, at 0;
    // counting up while hiding could reach 0 after the first menu.
    auto left = std::make_shared<size_t>(shown.size());
    for (Menu* m : shown)
        m->Hide([left, callback] {
            if (--*left == 0 && callback) callback();
        });
}

void MenuManager::SetInvisibleMode(bool value) {
    if (value == _invisibleMode) return;
    _invisibleMode = value;
    for (Menu* m : InInvisibleModeMenus()) m->SetInvisibleMode(value);
}

void MenuManager::Block() {
    // Two overlapping transitions raise the count to 2; the first Unblock leaves 1 and the blocker
    // stays, the second reaches 0 and removes it.
    ++block;
    if (GameObject* go = blocker.Get()) go->SetActive(true);
}

void MenuManager::Unblock(bool force) {
    --block;
    if (block > 0 && !force) return;
    // Also absorbs an Unblock without a matching Block: the count goes from 0 to -1 and back to 0,
    // so the next Block still gives 1.
    block = 0;
    if (GameObject* go = blocker.Get()) go->SetActive(false);
}

void MenuManager::PlayTransition(Menu& menu, Routine routine) {
    // The old routine has to stop before its handle is overwritten below, or it would run on
    // beside the new one with no way to stop it.
    StopTransition(menu);
    _transitioners[menu.InstanceId()] = StartRoutine(std::move(routine));
}

void MenuManager::TransitionEnded(Menu& menu) {
    // Only the entry goes; the routine is ending by itself, so it is not stopped.
    _transitioners.erase(menu.InstanceId());
}

void MenuManager::StopTransition(Menu& menu) {
    auto it = _transitioners.find(menu.InstanceId());
    if (it == _transitioners.end()) return;
    StopRoutine(it->second);
    _transitioners.erase(it);
}

}  // namespace PellmarkTools::Menus
