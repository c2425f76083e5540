#pragma once

#include "toolkit/menus/transitions/TimedTransition.h"

namespace PellmarkTools::Menus::Transitions {

// Fades the body's opacity group from _fromAlpha to _toAlpha (the curve's value clamped to
// [0, 1]).
class Fade : public TimedTransition {
public:
    float _duration = 0.25f;
    float _fromAlpha = 0.0f;
    float _toAlpha = 1.0f;
    AnimationCurve _curve;

protected:
    float TotalDuration() const override { return _duration; }
    void Begin(Menu& menu) override;
    void At(Menu& menu, float elapsed) override;
    void End(Menu& menu) override;
    void Read(const nlohmann::json& doc, const std::string& label) override;
};

}  // namespace PellmarkTools::Menus::Transitions
