#pragma once

#include <cstdint>
#include <string>

#include "toolkit/menus/transitions/Transition.h"

namespace PellmarkTools::Menus::Transitions {

// Sets a parameter of the first animator on the menu or below it (a float, an int, a bool, or
// fires a trigger), then waits `duration` seconds of game time and ends.
class ParameterTransition : public Transition {
public:
    enum class ParameterTypes : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

    float duration = 0.25f;
    ParameterTypes parameterType = ParameterTypes::Trigger;
    std::string parameterName;
    float parameterValueFloat = 0.0f;
    int parameterValueInt = 0;
    bool parameterValueBool = true;

protected:
    Routine Run(Menu* menu, Callback callback, std::shared_ptr<Transition> keepAlive) override;
    void Read(const nlohmann::json& doc, const std::string& label) override;
};

}  // namespace PellmarkTools::Menus::Transitions
