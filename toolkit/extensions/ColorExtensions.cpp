/*
 * Parses hexadecimal colour text and makes single-colour textures.
 */
#include "toolkit/extensions/ColorExtensions.h"

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace PellmarkTools::Core::Extensions {

Color ColorExtensions::HexToColor(std::string_view text) {
    // Only the first six characters are read, so "FF8000CC" gives the same colour as "FF8000",
    // while "#FF8000" fails on its "#".
    const std::string_view rgb = text.substr(0, 6);
    bool hex = rgb.size() == 6;
    // The cast matters because isxdigit is undefined for negative char values.
    for (char c : rgb) hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    if (!hex) {
        Log::Error("HexToColor: '" + std::string(text) + "' is not a RRGGBB colour");
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }
    return Color::FromHex(rgb);
}

std::shared_ptr<Texture> ColorExtensions::ToTexture(Color color, int width, int height) {
    return Texture::Create(width, height, color);
}

}  // namespace PellmarkTools::Core::Extensions
