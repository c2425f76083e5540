/*
 * Turns a label's string into textured quads. Populate resolves the font and size, has TextLayout
 * place lines and pens in canvas units, then looks up each glyph image in the font's atlas and
 * adds a quad for it. Best fit runs the same layout at trial sizes, so the size it picks is judged
 * by the line breaks that are then drawn. Layout works in canvas units while glyph images are in
 * pixels, and pixelsPerUnit links the two.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnumRegistry.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIMesh.h"

RUBBLE_REGISTER_COMPONENT(Text, Graphic, [](TypeInfo& t) {
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bestFit", &Text::bestFit)
        .Field("minSize", &Text::minSize)
        .Field("maxSize", &Text::maxSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("shadowColor", &Text::shadowColor)
        .Field("shadowOffset", &Text::shadowOffset);
})

namespace {

// Names are matched to enumerators by position, so this list must keep the order of TextAnchor.
[[maybe_unused]] const bool kAnchorNames = EnumRegistry::RegisterSequential<TextAnchor>(
    {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
     "LowerLeft", "LowerCenter", "LowerRight"});

}  // namespace

std::shared_ptr<Font> Text::ResolvedFont() const {
    return font ? font : Font::Default();
}

// With wrap off the width passed is 0, which the layout takes as no limit; newlines still break
// lines.
TextLayout Text::LayoutAt(const Font& f, float size, float width) const {
    return TextLayout::Build(f, text, size, wrap ? width : 0.0f, lineSpacing);
}

// Falls back to fontSize when there is no rectangle to fit or no usable font to measure with.
float Text::ResolvedSize() const {
    if (!bestFit) return fontSize;
    RectTransform* rt = rectTransform();
    std::shared_ptr<Font> f = ResolvedFont();
    if (!rt || !f->IsValid()) return fontSize;
    Vector2 box = rt->Size();
    // The largest whole size that fits, by bisection (fitting only gets harder with size).
    int lo = static_cast<int>(std::floor(std::max(1.0f, minSize)));
    // A maxSize below minSize collapses the range to the one size lo.
    int hi = static_cast<int>(std::floor(std::max(static_cast<float>(lo), maxSize)));
    auto fits = [&](int size) {
        TextLayout l = LayoutAt(*f, static_cast<float>(size), box.x);
        return l.Width() <= box.x + 1e-3f && l.Height() <= box.y + 1e-3f;
    };
    // Even the smallest size overflows here, and it is used anyway. Past this point lo is known to
    // fit, which the search below relies on.
    if (!fits(lo)) return static_cast<float>(lo);
    while (lo < hi) {
        // Rounding up guarantees progress: with lo 10 and hi 11, mid is 11, so either lo rises or
        // hi drops. Rounding down would give 10 and loop forever.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return static_cast<float>(lo);
}

// Ignores both wrap and bestFit, so the result does not depend on the rectangle.
Vector2 Text::PreferredSize() const {
    std::shared_ptr<Font> f = ResolvedFont();
    TextLayout l = TextLayout::Build(*f, text, fontSize, 0.0f, lineSpacing);
    return {l.Width(), l.Height()};
}

void Text::Populate(UIMesh& mesh, float pixelsPerUnit) {
    RectTransform* rt = rectTransform();
    std::shared_ptr<Font> f = ResolvedFont();
    if (!rt || !f->IsValid() || text.empty()) return;
    mesh.texture = f->Atlas().get();
    Rect box = rt->LocalRect();
    float size = ResolvedSize();
    if (size <= 0.0f) return;
    TextLayout layout = LayoutAt(*f, size, box.width);

    // Glyphs are rasterised at the pixel size they cover on screen; k turns their pixels back
    // into canvas units.
    int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
    // Dividing by the rounded pixel size keeps the drawn size exact: size 15 at 1.5 pixels per
    // unit is 22.5, rasterised at 23, and k = 15/23 brings it back to 15 units.
    float k = size / static_cast<float>(pixelSize);
    float unitsPerPixel = pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f;
    // A thin but positive outline is kept at one pixel or more instead of rounding away to
    // nothing.
    int outlinePx = outlineWidth > 0.0f
                        ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixelsPerUnit)))
                        : 0;

    // The enum runs row by row, three to a row: MiddleRight is 5, so h = 2 (right) and v = 1
    // (middle).
    int h = static_cast<int>(alignment) % 3, v = static_cast<int>(alignment) / 3;
    float blockHeight = layout.Height();
    float top = v == 0   ? box.yMax()
                : v == 1 ? box.Center().y + blockHeight * 0.5f
                         : box.yMin() + blockHeight;

    Color fill = DrawColor();
    // Outline and shadow take the fill's alpha as a factor, so they fade together with the
    // letters.
    Color outline = outlineColor * Color(1, 1, 1, fill.a);
    Color shadow = shadowColor * Color(1, 1, 1, fill.a);
    bool hasShadow = shadowOffset.x != 0.0f || shadowOffset.y != 0.0f;

    // Pens snap to whole pixels so glyph images land on the pixel grid when unrotated.
    auto snap = [&](float units) { return std::round(units * pixelsPerUnit) * unitsPerPixel; };
    auto emit = [&](int grow, Vector2 offset, const Color& c) {
        for (const TextLayout::Line& line : layout.lines) {
            float lineX = h == 0   ? box.xMin()
                          : h == 1 ? box.Center().x - line.width * 0.5f
                                   : box.xMax() - line.width;
            // Y points up, so the first baseline lies one ascent below the top and later lines
            // step down. The pointer difference is the line's index, which works only because line
            // is a reference into the vector.
            float baseline = top - layout.ascent -
                             layout.lineHeight * static_cast<float>(&line - &layout.lines[0]);
            float bx = snap(lineX) + offset.x, by = snap(baseline) + offset.y;
            for (size_t i = line.first; i < line.first + line.count; ++i) {
                const TextLayout::Glyph& g = layout.glyphs[i];
                Font::Glyph img = f->GetGlyph(g.codepoint, pixelSize, grow);
                // Skipping a glyph without an image shifts nothing, as the pen positions already
                // include its advance.
                if (!img.visible) continue;
                float gx = bx + snap(g.x);
                Rect q(gx + img.quad.x * k, by + img.quad.y * k, img.quad.width * k,
                       img.quad.height * k);
                mesh.AddQuad(q, img.uv, c);
            }
        }
    };
    // Later quads cover earlier ones, hence shadow, outline, fill. The shadow is grown by the
    // outline width too, so it matches the outlined shape.
    if (hasShadow) emit(outlinePx, shadowOffset, shadow);
    if (outlinePx > 0) emit(outlinePx, {}, outline);
    emit(0, {}, fill);
}
