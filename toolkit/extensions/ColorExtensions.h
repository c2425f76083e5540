#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Color.h"

class Texture;

namespace PellmarkTools::Core::Extensions {

// Helpers on colours.
class ColorExtensions {
public:
    // The colour of a "RRGGBB" text (no "#"), alpha 1; a text that is not six hexadecimal digits
    // gives black with a log line.
    static Color HexToColor(std::string_view text);
    // b's red, green and blue with a's alpha.
    static Color WithColor(Color a, Color b) { return {b.r, b.g, b.b, a.a}; }
    // c with that alpha.
    static Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
    // A new width x height texture filled with the colour (shared with the caller).
    static std::shared_ptr<Texture> ToTexture(Color color, int width, int height);
};

}  // namespace PellmarkTools::Core::Extensions
