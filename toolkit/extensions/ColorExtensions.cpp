#include "toolkit/extensions/ColorExtensions.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace PellmarkTools::Core::Extensions {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color ColorExtensions::HexToColor(std::string_view text) {
    float channels[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        int hi = text.size() >= 2 * i + 2 ? HexDigit(text[2 * i]) : -1;
        int lo = text.size() >= 2 * i + 2 ? HexDigit(text[2 * i + 1]) : -1;
        if (hi < 0 || lo < 0) {
            Log::Error("HexToColor: '" + std::string(text) + "' is not a RRGGBB colour");
            return {0.0f, 0.0f, 0.0f, 1.0f};
        }
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], 1.0f};
}

std::shared_ptr<Texture> ColorExtensions::ToTexture(Color color, int width, int height) {
    return Texture::Create(width, height, color);
}

}  // namespace PellmarkTools::Core::Extensions
