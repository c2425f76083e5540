#pragma once

#include "engine/core/Vector3.h"
#include "toolkit/menus/transitions/TimedTransition.h"

namespace PellmarkTools::Menus::Transitions {

// Scales the body's object from _from to _to (local scale; the curve is not clamped).
class Scale : public TimedTransition {
public:
    float _duration = 0.25f;
    AnimationCurve _curve;
    Vector3 _from{};
    Vector3 _to{};

protected:
    float TotalDuration() const override { return _duration; }
    void Begin(Menu& menu) override;
    void At(Menu& menu, float elapsed) override;
    void End(Menu& menu) override;
    void Read(const nlohmann::json& doc, const std::string& label) override;
};

}  // namespace PellmarkTools::Menus::Transitions
