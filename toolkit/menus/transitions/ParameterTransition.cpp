/*
 * Hands one value to an animator and then holds the transition open for a set time before
 * reporting its end. It poses nothing itself and does not ask the animator when its animation is
 * over, so the duration has to be chosen to match. SetToFrom and SetToTo are not overridden here,
 * so they only stop a running transition.
 */
#include "toolkit/menus/transitions/ParameterTransition.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "toolkit/menus/Menu.h"
#include "toolkit/menus/transitions/TransitionFields.h"

namespace PellmarkTools::Menus::Transitions {

Routine ParameterTransition::Run(Menu* menu, Callback callback, std::shared_ptr<Transition>) {
    // Without an animator the wait and the callback still happen, so whoever waits for the end is
    // not left hanging.
    if (Animator* animator = menu->gameObject().GetComponentInChildren<Animator>(true)) {
        switch (parameterType) {
            case ParameterTypes::Float:
                animator->SetFloat(parameterName, parameterValueFloat);
                break;
            case ParameterTypes::Int:
                animator->SetInteger(parameterName, parameterValueInt);
                break;
            case ParameterTypes::Bool:
                animator->SetBool(parameterName, parameterValueBool);
                break;
            case ParameterTypes::Trigger:
                animator->SetTrigger(parameterName);
                break;
        }
    }
    // The menu is not touched after this wait, so it may be destroyed meanwhile.
    co_await WaitForSeconds{duration};
    if (callback) callback();
}

void ParameterTransition::Read(const nlohmann::json& doc, const std::string& label) {
    TransitionFields f(doc, label);
    f.Read("duration", duration);
    // Stays empty when the key is absent or not a text, and parameterType then keeps its value.
    std::string type;
    f.Read("parameterType", type);
    if (type == "Float")
        parameterType = ParameterTypes::Float;
    else if (type == "Int")
        parameterType = ParameterTypes::Int;
    else if (type == "Bool")
        parameterType = ParameterTypes::Bool;
    else if (type == "Trigger")
        parameterType = ParameterTypes::Trigger;
    else if (!type.empty())
        Log::Error(label + ": unknown parameterType '" + type + "'");
    f.Read("parameterName", parameterName);
    f.Read("parameterValueFloat", parameterValueFloat);
    f.Read("parameterValueInt", parameterValueInt);
    f.Read("parameterValueBool", parameterValueBool);
}

}  // namespace PellmarkTools::Menus::Transitions
