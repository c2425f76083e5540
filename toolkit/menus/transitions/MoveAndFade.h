#pragma once

#include "engine/core/Vector2.h"
#include "toolkit/menus/transitions/TimedTransition.h"

namespace PellmarkTools::Menus::Transitions {

// Moves (in multiples of the body's size) and fades the body, each over its own delayed window.
class MoveAndFade : public TimedTransition {
public:
    struct MoveFadeProperties {
        float FromAlpha = 0.0f;
        float ToAlpha = 1.0f;
        float FadeDelay = 0.0f;
        float FadeDuration = 0.25f;
        AnimationCurve FadeCurve;
        float MoveDelay = 0.0f;
        float MoveDuration = 0.25f;
        AnimationCurve MoveCurve;
        Vector2 FromPosition{};
        Vector2 ToPosition{};

        // The later of the two windows' ends.
        float TotalDuration() const;
    };

    MoveFadeProperties _moveFadeProperties;

protected:
    float TotalDuration() const override { return _moveFadeProperties.TotalDuration(); }
    void Begin(Menu& menu) override;
    void At(Menu& menu, float elapsed) override;
    void End(Menu& menu) override;
    void Read(const nlohmann::json& doc, const std::string& label) override;

private:
    Vector2 _size{};
};

}  // namespace PellmarkTools::Menus::Transitions
