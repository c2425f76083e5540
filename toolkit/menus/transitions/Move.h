#pragma once

#include <map>

#include "engine/core/Vector2.h"
#include "toolkit/menus/transitions/TimedTransition.h"

class RectTransform;

namespace PellmarkTools::Menus::Transitions {

// Moves the body's rectangle from _from to _to, in multiples of its width and height (read at
// the start): (0, -1) starts one body height below its rest place. The curve is not clamped,
// so an overshooting one moves past the end.
class Move : public TimedTransition {
public:
    float _duration = 0.25f;
    AnimationCurve _curve;
    Vector2 _from{};
    Vector2 _to{};

protected:
    float TotalDuration() const override { return _duration; }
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
