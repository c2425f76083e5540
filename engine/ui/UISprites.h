#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

// The UI's built-in sprites, each drawn in code when first asked for and packed into one atlas
// texture, so no artwork files are needed. Names (also the asset names scene files use, as
// "ui/<name>"):
//   9-slice (white, tinted by the image colour): "rounded", "button" (a rounded rectangle
//   with a darker bottom lip), "panel" (a softer lip), "pill" (fully rounded ends), "outline"
//   (a rounded border), "shadow" (a soft blurred rounded rectangle);
//   shapes: "white", "circle", "circle_lip", "ring", "glow" (a soft round blob);
//   coloured icons: "coin", "star", "hand" (a pointing hand for tutorials);
//   white icons: "star_flat", "lock", "sound_on", "sound_off", "vibration", "gear", "shop",
//   "play", "cross", "check", "arrow" (pointing right).
class UISprites {
public:
    // The sprite with that name (with or without the "ui/" prefix), or null.
    static std::shared_ptr<Sprite> Get(std::string_view name);
    // The 4 x 4 white sprite that plain-colour images draw with (so they batch with sprites).
    static const std::shared_ptr<Sprite>& White();
    // The atlas texture every built-in sprite lives in.
    static const std::shared_ptr<Texture>& Atlas();
    // Every built-in sprite name, in atlas order.
    static std::vector<std::string> Names();
};
