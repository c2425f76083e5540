#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Sprite;

// The main scene's own code-drawn sprites, beside the UI's built-in ones: named assets
// "ui/main/<name>" (the names scene files use), each painted by its generator when first asked
// for and kept in the asset registry. Names:
//   "toggle_sound_on", "toggle_sound_off", "toggle_haptics_on", "toggle_haptics_off" (whole
//   round settings buttons: a lipped face with the icon; on is steel blue, off grey);
//   "privacy" (a shield with a check), "video" (a camcorder), "dial" (the reward dial's fan of
//   x2 / x3 / x4 sectors), "needle" (the dial's pointer, pivot at its hub), "bar" (a glossy
//   pill for filled gauges), "backdrop" (the loading screen's blue gradient), "rays" (a soft
//   sunburst behind rewards), "star_empty" (an unearned tier star: a slate socket).
class MainSprites {
public:
    // The asset name prefix: "ui/main/".
    static constexpr const char* kPrefix = "ui/main/";
    // Registers the generator of every sprite of Names() under its asset name (nothing is
    // painted yet). Call once at start-up; calling again is harmless.
    static void RegisterAll();
    // The sprite with that name (without the prefix), or null (with a log line) for an unknown
    // name; painted on the first request of the run.
    static std::shared_ptr<Sprite> Get(std::string_view name);
    // Every name, in the order above.
    static const std::vector<std::string>& Names();
    // The dial's half-angle in degrees: the fan spans [-DialHalfAngle, +DialHalfAngle].
    static constexpr float kDialHalfAngle = 64.0f;
    // The needle's hub as a fraction of the needle sprite's height (its pivot).
    static constexpr float kNeedlePivotY = 0.12f;
};
