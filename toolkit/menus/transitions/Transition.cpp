/*
 * Starts and stops menu transitions through the menu manager, and builds them from JSON. Play
 * wraps the caller's callback so that the manager hears of the end first, then hands the routine
 * to the manager. FromJson picks the class by the document's type and lets it read its own fields;
 * the loader set by RegisterLoader leads asset names to it.
 */
#include "toolkit/menus/transitions/Transition.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "toolkit/menus/Menu.h"
#include "toolkit/menus/MenuManager.h"
#include "toolkit/menus/transitions/Fade.h"
#include "toolkit/menus/transitions/Move.h"
#include "toolkit/menus/transitions/MoveAndFade.h"
#include "toolkit/menus/transitions/ParameterTransition.h"
#include "toolkit/menus/transitions/Pop.h"
#include "toolkit/menus/transitions/Scale.h"
#include "toolkit/menus/transitions/Wait.h"

namespace PellmarkTools::Menus::Transitions {

void Transition::Play(Menu& menu, Callback callback) {
    MenuManager* manager = MenuManager::Instance();
    if (!manager) {
        // Without a manager there is nothing to run the routine: the pose jumps to its end.
        SetToTo(menu);
        // Here the callback runs inside Play, before it returns to the caller.
        if (callback) callback();
        return;
    }
    // A routine that ends by itself is no longer the menu's running one: a completion that
    // poses the menu or starts another transition must not stop it from inside.
    Ref<Menu> target(&menu);
    // The menu is held through a Ref and checked again at the end, as it may be gone by then; the
    // caller's callback runs either way.
    Callback ended = [target, callback = std::move(callback)] {
        Menu* m = target.GetLive();
        if (MenuManager* mm = MenuManager::Instance(); m && mm) mm->TransitionEnded(*m);
        if (callback) callback();
    };
    // For an asset that no shared pointer owns, weak_from_this().lock() gives null, where
    // shared_from_this() would throw. The caller must then keep the asset alive for the whole run.
    manager->PlayTransition(menu, Run(&menu, std::move(ended), weak_from_this().lock()));
}

void Transition::SetToFrom(Menu& menu) {
    // The base only stops the running routine; classes that have a pose call this first and then
    // apply it.
    if (MenuManager* manager = MenuManager::Instance()) manager->StopTransition(menu);
}

void Transition::SetToTo(Menu& menu) {
    if (MenuManager* manager = MenuManager::Instance()) manager->StopTransition(menu);
}

float Transition::Eval(const AnimationCurve& curve, float t) {
    return curve.keys.empty() ? t : curve.Evaluate(t);
}

std::shared_ptr<Transition> Transition::FromJson(const nlohmann::json& doc,
                                                 const std::string& label) {
    // The order matters: indexing a const JSON object by an absent key is undefined, so contains()
    // has to come before doc["type"].
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        Log::Error(label + ": a transition needs a \"type\"");
        return nullptr;
    }
    const std::string type = doc["type"].get<std::string>();
    std::shared_ptr<Transition> t;
    // Names match exactly, including case, and a new transition class needs a branch here to be
    // loadable.
    if (type == "Fade")
        t = std::make_shared<Fade>();
    else if (type == "Move")
        t = std::make_shared<Move>();
    else if (type == "Scale")
        t = std::make_shared<Scale>();
    else if (type == "Pop")
        t = std::make_shared<Pop>();
    else if (type == "MoveAndFade")
        t = std::make_shared<MoveAndFade>();
    else if (type == "Wait")
        t = std::make_shared<Wait>();
    else if (type == "ParameterTransition")
        t = std::make_shared<ParameterTransition>();
    if (!t) {
        Log::Error(label + ": unknown transition type '" + type + "'");
        return nullptr;
    }
    // A field of the wrong kind is logged and keeps its default, so the transition is still
    // returned.
    t->Read(doc, label);
    return t;
}

void Transition::RegisterLoader() {
    Assets::SetLoader<Transition>([](const std::string& name) -> std::shared_ptr<Asset> {
        // Names come from scene files: only plain names reach the transitions folder.
        if (name.empty() ||
            name.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
                std::string::npos) {
            Log::Error("transition name '" + name + "' is not a plain name");
            return nullptr;
        }
        // The name holds no dot or slash at this point, so slideUp becomes
        // transitions/slideUp.json. This relative form also serves as the label in log lines.
        const std::string relative = "transitions/" + name + ".json";
        const std::string path = Engine::Current().ContentPath(relative);
        std::optional<nlohmann::json> doc = SceneSerializer::ReadFile(path, relative);
        if (!doc) return nullptr;
        return FromJson(*doc, relative);
    });
}

}  // namespace PellmarkTools::Menus::Transitions
