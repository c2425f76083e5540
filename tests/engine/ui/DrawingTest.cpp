/*
 * Checks the geometry that images and labels produce, down to single vertices, and the pictures of
 * the built-in sprites. MeshOf asks one element for its mesh in its own space, without a canvas
 * pass, and BoundsOf reduces that to a rectangle, so shapes can be compared by area and extent.
 * The opacity test goes through the batcher instead, where positions are screen pixels and group
 * alpha is multiplied into the vertices. Several tests read vertices by index and so depend on the
 * order in which quads and their corners are emitted.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UISprites.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

// The mesh an element emits, in its own space.
UIMesh MeshOf(Graphic& g, float pixelsPerUnit = 0.5f) {
    // Starts from an empty mesh on each call, so meshes taken before and after a change can be
    // compared.
    UIMesh m;
    g.Populate(m, pixelsPerUnit);
    return m;
}

Rect BoundsOf(const UIMesh& m) {
    // The limits start inside out, so an empty mesh gives an inverted rectangle; check that there
    // is something to measure first.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vertex2D& v : m.vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Area and bounds are both needed, since a wedge can touch the same bounds as a full quarter.
// Radial 0.125 from the top covers the triangle between the centre, the middle of the top edge and
// the upper-right corner: 100 * 100 / 2 = 5000, but its bounds are the whole 100 x 100 quarter.
struct FillCase {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // Expected covered part of the 200 x 200 image centred on its pivot.
    Rect bounds;
    // In square units; a horizontal fill of 0.3 is 60 wide and 200 high, so 12000.
    float area;
};

TEST_F(UITest, FilledImagesClipTheQuadOrSweepAFan) {
    Canvas* canvas = MakeCanvas();
    Image* img = UIBuilder::CreateImage("Fill", canvas->transform(), "circle", Color::White(),
                                        {0.5f, 0.5f}, {200, 200});
    img->type = ImageType::Filled;
    const FillCase cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, {-100, -100, 60, 200}, 12000},
        {FillMethod::Horizontal, 1, true, 0.3f, {40, -100, 60, 200}, 12000},
        {FillMethod::Vertical, 1, true, 0.5f, {-100, 0, 200, 100}, 20000},
        // From the bottom, clockwise on screen: first the lower-left quarter.
        {FillMethod::Radial360, 0, true, 0.25f, {-100, -100, 100, 100}, 10000},
        {FillMethod::Radial360, 0, false, 0.25f, {0, -100, 100, 100}, 10000},
        {FillMethod::Radial360, 2, true, 0.125f, {0, 0, 100, 100}, 5000},
        {FillMethod::Radial360, 0, true, 0.625f, {-100, -100, 200, 200}, 25000},
        {FillMethod::Radial360, 3, true, 1.0f, {-100, -100, 200, 200}, 40000},
        {FillMethod::Radial360, 0, true, 0.0f, {}, 0},
    };
    for (const FillCase& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        UIMesh m = MeshOf(*img);
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                        << c.origin << " amount " << c.amount);
        EXPECT_NEAR(m.Area(), c.area, 0.5f);
        // A fill amount of 0 leaves no area, and so no bounds to compare.
        if (c.area > 0) {
            EXPECT_TRUE(RectNear(BoundsOf(m), c.bounds, 0.01f));
        }
    }
    // Texture coordinates follow the clipped part of the sprite.
    img->fillMethod = FillMethod::Horizontal;
    // The last row left a radial fill of amount 0, so method, origin and amount are all set again.
    img->fillOrigin = 0;
    img->fillAmount = 0.5f;
    // The sprite is only a part of its atlas, so half of the fill ends at the middle of this
    // rectangle and not at u 0.5.
    Rect uv = img->sprite->UV();
    UIMesh m = MeshOf(*img);
    float maxU = 0;
    for (const Vertex2D& v : m.vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, uv.x + uv.width * 0.5f, 1e-6f);
}

TEST_F(UITest, SlicedImagesKeepTheirBordersAndShrinkThemWhenTooSmall) {
    Canvas* canvas = MakeCanvas();
    Image* img = UIBuilder::CreateImage("Button", canvas->transform(), "button", Color::White(),
                                        {0.5f, 0.5f}, {400, 200});
    // CreateImage picked this type for the sprite by itself; the nine quads below depend on it.
    ASSERT_EQ(img->type, ImageType::Sliced);
    Vector4 border = img->sprite->Border();
    UIMesh m = MeshOf(*img);
    // Nine quads of two triangles each. It is an assertion so that the vertices read below are
    // there.
    ASSERT_EQ(m.indices.size(), 9u * 6u);
    EXPECT_NEAR(m.Area(), 400.0f * 200.0f, 0.5f);
    // The first quad is the lower-left corner at the sprite's border size.
    EXPECT_NEAR(m.vertices[1].position.x - m.vertices[0].position.x, border.x, 1e-3f);
    // Corners run lower left, lower right, upper right, so vertices 0 to 1 give a quad's width and
    // 1 to 2 its height.
    EXPECT_NEAR(m.vertices[2].position.y - m.vertices[1].position.y, border.y, 1e-3f);
    // Twice the pixels per unit makes the same border half as many units wide.
    img->pixelsPerUnitMultiplier = 2.0f;
    m = MeshOf(*img);
    EXPECT_NEAR(m.vertices[1].position.x - m.vertices[0].position.x, border.x / 2, 1e-3f);
    // Narrower than both borders: they shrink together so the corners still meet.
    img->pixelsPerUnitMultiplier = 1.0f;
    // Both side borders are scaled by 40 / (left + right), so together they fill the 40 units
    // exactly. The area below would come out larger if they overlapped.
    img->rectTransform()->sizeDelta = {40, 200};
    m = MeshOf(*img);
    EXPECT_NEAR(m.vertices[1].position.x - m.vertices[0].position.x,
                40 * border.x / (border.x + border.z), 1e-3f);
    EXPECT_NEAR(m.Area(), 40.0f * 200.0f, 0.5f);
}

TEST_F(UITest, GroupOpacityMultipliesIntoVerticesAndBatchesShareTextures) {
    Canvas* canvas = MakeCanvas();
    auto* outer = canvas->gameObject().AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    RectTransform* panel =
        UIBuilder::CreateRect("Panel", canvas->transform(), {0.5f, 0.5f}, {400, 400});
    auto* inner = panel->gameObject().AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    Image* a = UIBuilder::CreateImage("A", panel->transform(), "", Color(1, 0, 0, 0.8f),
                                      {0.5f, 0.5f}, {100, 100});
    UIBuilder::CreateImage("B", panel->transform(), "coin", Color::White(), {0.5f, 0.5f},
                           {100, 100});
    UIBuilder::CreateText("C", panel->transform(), "7", 40, {0.5f, 0.5f}, {100, 100});
    // Batches come in drawing order: A and B share one texture and merge, and the label's other
    // texture starts a second batch.
    const auto& batches = ui->Batcher().Collect();
    // Plain colour and sprites share the sprite atlas; the label is on the glyph atlas.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, UISprites::Atlas().get());
    EXPECT_EQ(batches[1].texture, Font::Default()->Atlas().get());
    // The image's own 0.8 times 0.5 for the panel and 0.5 for the canvas, 0.2 in all.
    EXPECT_NEAR(batches[0].vertices[0].color.a, 0.8f * 0.25f, 1e-5f);
    // Screen pixels: the 100-unit image is 50 pixels wide around the screen centre.
    EXPECT_NEAR(batches[0].vertices[0].position.x, 245.0f, 1e-3f);
    EXPECT_NEAR(batches[0].vertices[1].position.x, 295.0f, 1e-3f);

    // The canvas group no longer counts, which leaves 0.8 * 0.5 = 0.4.
    inner->ignoreParentGroups = true;
    EXPECT_NEAR(ui->Batcher().Collect()[0].vertices[0].color.a, 0.8f * 0.5f, 1e-5f);
    inner->alpha = 0.0f;
    EXPECT_TRUE(ui->Batcher().Collect().empty()) << "an invisible group draws nothing";
    // The group has to be visible again, because an empty list has no first batch to look at.
    inner->alpha = 1.0f;
    a->SetEnabled(false);
    EXPECT_EQ(ui->Batcher().Collect()[0].vertices.size(), 4u) << "only the coin's quad is left";
}

TEST_F(UITest, TextLaysOutWrapsAlignsAndFits) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_TRUE(font->IsValid()) << "the UI font is installed with fonts-quicksand";
    // Kerning belongs to the pair, so the width is both advances plus the adjustment between A and
    // B.
    TextLayout one = TextLayout::Build(*font, "AB", 50);
    EXPECT_NEAR(one.Width(),
                font->Advance('A', 50) + font->Kerning('A', 'B', 50) + font->Advance('B', 50),
                1e-3f);
    EXPECT_NEAR(one.Height(), 50.0f, 1e-3f) << "a size measures ascender to descender";

    // Two and a half words of room hold two words and a space but not three words, so the third
    // moves to the second line.
    float word = TextLayout::Build(*font, "HELLO", 50).Width();
    TextLayout wrapped = TextLayout::Build(*font, "HELLO HELLO HELLO", 50, word * 2.5f);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[1].count, 5u) << "the space at the break vanishes";
    EXPECT_NEAR(wrapped.Height(), 50.0f + wrapped.lineHeight, 1e-3f);
    // A newline at the end opens a further, empty line, hence three.
    EXPECT_EQ(TextLayout::Build(*font, "A\nB\n", 50).lines.size(), 3u);
    // The first two bytes are the UTF-8 form of U+00E9. 0xFF can't occur in UTF-8 and becomes the
    // replacement character U+FFFD, without stopping the decoding.
    EXPECT_EQ(TextLayout::Decode("\xC3\xA9x\xFF"), (std::vector<uint32_t>{0xE9, 'x', 0xFFFD}));

    Canvas* canvas = MakeCanvas();
    Text* label =
        UIBuilder::CreateText("Label", canvas->transform(), Format("{0} OBJECTS REMAINING", 12), 40,
                              {0.5f, 0.5f}, {300, 200});
    // Outline and shadow add quads beyond the letters and would shift the bounds measured below.
    label->outlineWidth = 0;
    label->shadowOffset = {};
    label->alignment = TextAnchor::UpperRight;
    // The 300 x 200 box is centred on the pivot, so its edges are at 150 and 100. The letters may
    // stop a little short of them, since glyphs rarely fill their advance or the full ascent.
    Rect right = BoundsOf(MeshOf(*label, 1.0f));
    EXPECT_LE(right.xMax(), 150.0f + 1.0f);
    EXPECT_GT(right.xMax(), 140.0f);
    EXPECT_LE(right.yMax(), 100.0f + 1.0f);
    EXPECT_GT(right.yMax(), 80.0f);
    label->alignment = TextAnchor::LowerLeft;
    Rect left = BoundsOf(MeshOf(*label, 1.0f));
    EXPECT_GE(left.xMin(), -150.0f - 1.0f);
    EXPECT_LT(left.xMin(), -140.0f);
    EXPECT_GE(left.yMin(), -100.0f - 1.0f);
    EXPECT_NEAR(right.height, left.height, 1.01f) << "the same lines, placed elsewhere";

    // With wrapping off the text stays on one line, so its width alone can be compared with the
    // 300 units of the box.
    label->wrap = false;
    label->bestFit = true;
    label->minSize = 10;
    label->maxSize = 80;
    float fitted = label->ResolvedSize();
    EXPECT_LE(TextLayout::Build(*font, label->text, fitted).Width(), 300.0f);
    // One size larger is too wide, which also shows that the width and not maxSize set the limit.
    EXPECT_GT(TextLayout::Build(*font, label->text, fitted + 1).Width(), 300.0f)
        << "the largest size that fits";

    // An outline and a shadow draw extra glyphs under the letters, grown by the outline.
    label->bestFit = false;
    label->text = "OK";
    size_t plain = MeshOf(*label, 1.0f).indices.size();
    label->outlineWidth = 4;
    label->shadowOffset = {0, -4};
    UIMesh styled = MeshOf(*label, 1.0f);
    // Two letters are two quads; shadow, outline and letter layers make six.
    EXPECT_EQ(styled.indices.size(), plain * 3);
    // Quads in order: shadows (outline-sized, moved down), outlines, letters.
    auto width = [&styled](size_t quad) {
        return styled.vertices[quad * 4 + 1].position.x - styled.vertices[quad * 4].position.x;
    };
    // Quad 2 is the outline of the first letter and quad 4 the letter itself: 4 units on each side
    // make 8.
    EXPECT_NEAR(width(2), width(4) + 8.0f, 1e-3f) << "the outline grows each side by its width";
    // Vertices 0 and 8 are the same corner of the first letter in the shadow and in the outline,
    // so they differ by the shadow offset alone.
    EXPECT_NEAR(styled.vertices[0].position.y, styled.vertices[8].position.y - 4.0f, 1e-3f);
    EXPECT_NEAR(styled.vertices[0].position.x, styled.vertices[8].position.x, 1e-3f);
}

TEST_F(UITest, BuiltInSpritesAreDrawnShapes) {
    for (const std::string& name : UISprites::Names()) {
        std::shared_ptr<Sprite> s = UISprites::Get(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(UISprites::Get("ui/" + name), s) << "scene files name them with the prefix";
        // A plain full square by design, so it would fail the upper limit below.
        if (name == "white") continue;
        // Count covered pixels: a drawn shape is neither empty nor a full square.
        const Texture& atlas = *s->texture();
        // Only this sprite's part of the atlas is counted, as the sprites share one texture.
        Rect r = s->PixelRect();
        int covered = 0, total = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x, ++total)
                covered += atlas.GetPixel(x, y).a > 0.5f;
        float share = static_cast<float>(covered) / static_cast<float>(total);
        EXPECT_GT(share, 0.04f) << name;
        EXPECT_LT(share, 0.99f) << name;
    }
    EXPECT_EQ(UISprites::Get("no such sprite"), nullptr);
    // The coin is gold at its centre, transparent at its corners.
    std::shared_ptr<Sprite> coin = UISprites::Get("coin");
    // Sampled 20 pixels off the exact centre. The bounds are wide enough for shades of gold: much
    // red, a good deal of green, little blue.
    Color centre = coin->texture()->GetPixel(static_cast<int>(coin->PixelRect().Center().x),
                                             static_cast<int>(coin->PixelRect().Center().y) + 20);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_GT(centre.g, 0.6f);
    EXPECT_LT(centre.b, 0.5f);
    // One pixel in from the corner of the sprite's own rectangle, which a round shape leaves
    // uncovered, so the alpha is exactly 0.
    EXPECT_EQ(coin->texture()
                  ->GetPixel(static_cast<int>(coin->PixelRect().x) + 1,
                             static_cast<int>(coin->PixelRect().y) + 1)
                  .a,
              0.0f);
}

}  // namespace
