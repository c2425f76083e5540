#pragma once

#include "engine/core/Vector3.h"
#include "toolkit/menus/transitions/TimedTransition.h"

namespace PellmarkTools::Menus::Transitions {

// Fades and scales the body together, each over its own delayed window.
class Pop : public TimedTransition {
public:
    struct PopProperties {
        float FromAlpha = 0.0f;
        float ToAlpha = 1.0f;
        float FadeDelay = 0.0f;
        float FadeDuration = 0.25f;
        AnimationCurve FadeCurve;
        float ScaleDelay = 0.0f;
        float ScaleDuration = 0.25f;
        AnimationCurve ScaleCurve;
        Vector3 FromScale{0.0f, 0.0f, 0.0f};
        Vector3 ToScale{1.0f, 1.0f, 1.0f};

        // The later of the two windows' ends.
        float TotalDuration() const;
    };

    PopProperties _popProperties;

protected:
    float TotalDuration() const override { return _popProperties.TotalDuration(); }
    void Begin(Menu& menu) override;
    void At(Menu& menu, float elapsed) override;
    void End(Menu& menu) override;
    void Read(const nlohmann::json& doc, const std::string& label) override;
};

}  // namespace PellmarkTools::Menus::Transitions
