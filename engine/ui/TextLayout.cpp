/*
 * Breaks UTF-8 text into lines and gives each glyph a pen position. Build decodes the bytes, then
 * takes one gap of spaces plus the following word at a time, measures the pair and places it on
 * the current line or a new one. Glyphs go into one flat array, and each line refers to its own
 * range there, so glyphs must be appended in line order.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace {

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<uint32_t> TextLayout::Decode(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<uint8_t>(s[i]);
        // The lead byte's high bits give the number of continuation bytes: 0xE2 starts with 1110,
        // so two follow. A stray continuation byte yields -1.
        int extra = b < 0x80           ? 0
                    : (b >> 5) == 0x6  ? 1
                    : (b >> 4) == 0xE  ? 2
                    : (b >> 3) == 0x1E ? 3
                                       : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For E2 82 AC it leaves 2, and the loop
        // below makes that 0x82, then 0x20AC.
        uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<uint8_t>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Only the lead byte is consumed, so a valid character behind it survives: C3 41 gives
        // U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayout TextLayout::Build(const Font& font, std::string_view utf8, float size, float wrapWidth,
                             float lineSpacing) {
    TextLayout layout;
    layout.size = size;
    layout.ascent = font.Ascent(size);
    layout.descent = font.Descent(size);
    layout.lineHeight = font.LineHeight(size) * lineSpacing;
    std::vector<uint32_t> cps = Decode(utf8);

    // Words are runs of non-space characters; each keeps its own width so lines can be filled
    // greedily. Spaces belong to the gap before the next word.
    int line = 0;
    float pen = 0.0f;
    float lineWidth = 0.0f;
    size_t lineFirst = 0;
    // Also records lines without glyphs, so a blank line between two newlines keeps its height.
    auto endLine = [&]() {
        layout.lines.push_back({lineFirst, layout.glyphs.size() - lineFirst, lineWidth});
        ++line;
        pen = 0.0f;
        lineWidth = 0.0f;
        lineFirst = layout.glyphs.size();
    };
    size_t i = 0;
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            endLine();
            ++i;
            continue;
        }
        if (cps[i] == '\r') {
            ++i;
            continue;
        }
        // Measure the gap of spaces and the word after it.
        size_t wordStart = i;
        while (wordStart < cps.size() && IsSpace(cps[wordStart])) ++wordStart;
        size_t wordEnd = wordStart;
        while (wordEnd < cps.size() && !IsSpace(cps[wordEnd]) && cps[wordEnd] != '\n') ++wordEnd;
        float gap = 0.0f;
        for (size_t k = i; k < wordStart; ++k) gap += font.Advance(cps[k], size);
        float word = 0.0f;
        for (size_t k = wordStart; k < wordEnd; ++k) {
            word += font.Advance(cps[k], size);
            // Kerning applies between letters of a word, not across spaces. The placing loop below
            // must add up the same terms, or words would wrap at the wrong width.
            if (k + 1 < wordEnd) word += font.Kerning(cps[k], cps[k + 1], size);
        }
        bool lineHasText = layout.glyphs.size() > lineFirst;
        // With a wrap width of 100, a pen at 60, a gap of 10 and a word of 40 reach 110, so the
        // word moves to a new line. The first word on a line is exempt, as breaking before it
        // would only add an empty line.
        if (wrapWidth > 0.0f && lineHasText && pen + gap + word > wrapWidth + 1e-3f) {
            endLine();
            i = wordStart;  // the spaces at a break vanish
            gap = 0.0f;
        }
        for (size_t k = i; k < wordStart; ++k) {
            layout.glyphs.push_back({cps[k], pen, line});
            pen += font.Advance(cps[k], size);
        }
        for (size_t k = wordStart; k < wordEnd; ++k) {
            layout.glyphs.push_back({cps[k], pen, line});
            pen += font.Advance(cps[k], size);
            if (k + 1 < wordEnd) pen += font.Kerning(cps[k], cps[k + 1], size);
        }
        // Updated only after a word, so trailing spaces do not push centred or right-aligned text
        // aside.
        if (wordEnd > wordStart) lineWidth = pen;
        i = wordEnd;
    }
    // Closes the last line; empty text therefore still yields one line.
    endLine();
    return layout;
}

float TextLayout::Width() const {
    float w = 0.0f;
    for (const Line& l : lines) w = std::max(w, l.width);
    return w;
}

// N lines have N - 1 baseline steps: with ascent - descent at 48 and a line height of 50, three
// lines take 148.
float TextLayout::Height() const {
    if (lines.empty()) return 0.0f;
    return ascent - descent + lineHeight * static_cast<float>(lines.size() - 1);
}
