#pragma once

#include "toolkit/menus/transitions/Transition.h"

namespace PellmarkTools::Menus::Transitions {

// Waits `duration` seconds of game time (scaled) and ends; the body is not touched.
class Wait : public Transition {
public:
    float duration = 0.25f;

protected:
    Routine Run(Menu* menu, Callback callback, std::shared_ptr<Transition> keepAlive) override;
    void Read(const nlohmann::json& doc, const std::string& label) override;
};

}  // namespace PellmarkTools::Menus::Transitions
