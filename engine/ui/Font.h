#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/platform/Rect.h"
#include "engine/render/Texture.h"

// A TrueType font (through stb_truetype) with a glyph atlas filled on demand: each glyph is
// rasterised at the exact pixel size it is drawn at, optionally grown by an outline radius,
// into one single-channel texture. Sizes passed to the metric functions are the distance
// from the highest ascender to the lowest descender, in any unit; metrics come back in it.
class Font : public Asset {
public:
    // One glyph image: its quad relative to the pen on the baseline in pixels (y up) and its
    // place in the atlas. Not visible for blanks and missing glyphs.
    struct Glyph {
        Rect quad;
        Rect uv;
        bool visible = false;
    };

    ~Font() override;

    // Loads a .ttf file; null with a log line when it cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& path);
    // A font from the bytes of a .ttf file; null with a log line when malformed.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> ttf, const std::string& name);
    // The UI's font (Quicksand Bold) from the content folder or the system's font folder;
    // an empty font that draws nothing when neither has it (logged once).
    static std::shared_ptr<Font> Default();

    // True when the font parsed and can draw.
    bool IsValid() const { return _valid; }
    // Height of the ascender above the baseline at the size.
    float Ascent(float size) const;
    // Depth of the descender (negative: below the baseline).
    float Descent(float size) const;
    // Distance between two baselines at the size (ascent - descent + line gap).
    float LineHeight(float size) const;
    // Horizontal advance of a code point at the size.
    float Advance(uint32_t codepoint, float size) const;
    // Kerning adjustment between two code points at the size.
    float Kerning(uint32_t left, uint32_t right, float size) const;
    // True when the font has a glyph for the code point.
    bool HasGlyph(uint32_t codepoint) const;

    // The glyph image at the pixel size, grown by outlinePixels (0 for the plain glyph),
    // rasterised into the atlas on first use.
    Glyph GetGlyph(uint32_t codepoint, int pixelSize, int outlinePixels = 0);
    // The atlas texture (Alpha8); created with the font.
    const std::shared_ptr<Texture>& Atlas() const { return _atlas; }
    // Increases whenever the atlas was cleared to make room: glyphs got before are stale.
    uint64_t AtlasGeneration() const { return _generation; }
    // Number of glyph images in the atlas now.
    size_t CachedGlyphCount() const { return _glyphs.size(); }

private:
    struct Impl;

    Font();
    bool Pack(int w, int h, int& x, int& y);
    void ClearAtlas();

    std::unique_ptr<Impl> _impl;
    bool _valid = false;
    std::shared_ptr<Texture> _atlas;
    std::unordered_map<uint64_t, Glyph> _glyphs;
    uint64_t _generation = 0;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
};
