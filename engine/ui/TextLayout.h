#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class Font;

// Text broken into lines: each glyph's code point and pen position along its line, and each
// line's width, in the units of the size given (canvas units for labels). Lines break at
// newlines and, when a wrap width is given, between words; a word longer than the width
// stays whole on its own line.
struct TextLayout {
    struct Glyph {
        uint32_t codepoint = 0;
        // Pen position from the line's start.
        float x = 0.0f;
        int line = 0;
    };
    struct Line {
        size_t first = 0;
        size_t count = 0;
        // Width from the first glyph's pen to the last visible glyph's advance.
        float width = 0.0f;
    };

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float size = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    // Distance between baselines (with the line spacing applied).
    float lineHeight = 0.0f;

    // Lays out UTF-8 text at the size; wrapWidth <= 0 breaks only at newlines. Malformed
    // UTF-8 bytes read as U+FFFD.
    static TextLayout Build(const Font& font, std::string_view utf8, float size,
                            float wrapWidth = 0.0f, float lineSpacing = 1.0f);
    // Decodes UTF-8 into code points.
    static std::vector<uint32_t> Decode(std::string_view utf8);

    // The widest line.
    float Width() const;
    // From the first line's ascender to the last line's descender.
    float Height() const;
};
