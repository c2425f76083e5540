#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"

namespace PellmarkTools::Menus {
class Menu;
}

namespace PellmarkTools::Menus::Transitions {

// How a menu's body is animated when it is shown or hidden: a data asset that menus and the
// menu manager name. Files: content/data/transitions/<name>.json, {"type": "Fade", "duration":
// 0.3, ...} with the class's fields by name. One transition runs per menu at a time, as a
// routine of the menu manager; its callback runs when it ends (never when it is stopped).
class Transition : public Asset, public std::enable_shared_from_this<Transition> {
public:
    using Callback = std::function<void()>;

    // Starts the transition on the menu (stopping the one running there).
    virtual void Play(Menu& menu, Callback callback = nullptr);
    // Stops the menu's transition and puts its body into this transition's start pose.
    virtual void SetToFrom(Menu& menu);
    // Stops the menu's transition and puts its body into this transition's end pose.
    virtual void SetToTo(Menu& menu);

    // The transition a document describes; null with a log line naming label and the fault.
    static std::shared_ptr<Transition> FromJson(const nlohmann::json& doc,
                                                const std::string& label);
    // Lets scene fields name transitions by file name (once per engine, at toolkit start-up).
    static void RegisterLoader();

    // Normalized time through an authored curve; straight through without keys.
    static float Eval(const AnimationCurve& curve, float t);

protected:
    // The routine of one run; it calls callback at its end. It holds keepAlive (this asset, when
    // a shared pointer owns it) so that a transition nobody else holds any more still ends.
    virtual Routine Run(Menu* menu, Callback callback, std::shared_ptr<Transition> keepAlive) = 0;
    // Reads the fields of the document (faults to the log, naming label).
    virtual void Read(const nlohmann::json& doc, const std::string& label) = 0;
};

}  // namespace PellmarkTools::Menus::Transitions
