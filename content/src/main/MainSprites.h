#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Sprite;

// The main scene's own code-drawn sprites, beside the UI's built-in ones: each is painted when
// first asked for, kept for the run and registered as the asset "ui/main/<name>". Names:
//   "toggle_sound_on", "toggle_sound_off", "toggle_haptics_on", "toggle_haptics_off" (whole
//   round settings buttons: a lipped face with the icon; on is steel blue, off grey);
//   "privacy" (a shield with a check), "video" (a camcorder), "dial" (the reward dial's fan of
//   x2 / x3 / x4 sectors), "needle" (the dial's pointer, pivot at its hub), "bar" (a glossy
//   pill for filled gauges), "backdrop" (the loading screen's blue gradient), "rays" (a soft
//   sunburst behind rewards), "star_empty" (an unearned tier star: a slate socket).
class MainSprites {
public:
    // The sprite with that name, or null (with a log line) for an unknown name.
    static std::shared_ptr<Sprite> Get(std::string_view name);
    // Every name, in the order above.
    static const std::vector<std::string>& Names();
    // The dial's half-angle in degrees: the fan spans [-DialHalfAngle, +DialHalfAngle].
    static constexpr float kDialHalfAngle = 64.0f;
    // The needle's hub as a fraction of the needle sprite's height (its pivot).
    static constexpr float kNeedlePivotY = 0.12f;
};
