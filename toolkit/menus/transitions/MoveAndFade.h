#pragma once

#include <map>

#include "engine/core/Vector2.h"
#include "toolkit/menus/transitions/TimedTransition.h"

class RectTransform;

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
    // The body size of each menu moving with this asset, read at its start: menus that share
    // the asset move at once, each in its own body's size.
    std::map<const Menu*, Vector2> _sizes;
    // The size read at the menu's start (its body's size now when it has none).
    Vector2 SizeOf(const Menu& menu, const RectTransform& rect) const;
};

}  // namespace PellmarkTools::Menus::Transitions
