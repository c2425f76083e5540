/*
 * Turns an image's rectangle, sprite and colour into geometry for a UIMesh. Populate picks the
 * path: a sliced sprite with borders becomes nine quads over the full rectangle, while other
 * images are first fitted by DrawRect and then become one quad or go to PopulateFilled. An image
 * without a sprite uses a white one. Partial fills cut the texture coordinates along with the
 * shape, so the picture is uncovered and not squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnumRegistry.h"
#include "engine/core/Mathf.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UISprites.h"

RUBBLE_REGISTER_COMPONENT(Image, Graphic, [](TypeInfo& t) {
    t.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
})

namespace {

[[maybe_unused]] const bool kTypeNames =
    EnumRegistry::RegisterSequential<ImageType>({"Simple", "Sliced", "Filled"});
[[maybe_unused]] const bool kFillNames =
    EnumRegistry::RegisterSequential<FillMethod>({"Horizontal", "Vertical", "Radial360"});

// The texture coordinate of a point of rect mapped onto uv.
Vector2 MapUV(Vector2 p, const Rect& rect, const Rect& uv) {
    // A rectangle with no width or height maps to the start of uv, which avoids a division by
    // zero.
    float tx = rect.width > 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
    float ty = rect.height > 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
    return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

}  // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    // A sprite 200 pixels wide at 100 pixels per unit becomes 2 units wide.
    Vector2 size = sprite->Size() / sprite->PixelsPerUnit();
    rt->SetSizeWithCurrentAnchors(0, size.x);
    rt->SetSizeWithCurrentAnchors(1, size.y);
}

Rect Image::DrawRect(const Rect& rect) const {
    // The height checks protect the two divisions below; in these cases the rectangle is used as
    // it is.
    if (!preserveAspect || !sprite || sprite->Size().y <= 0.0f || rect.height <= 0.0f) return rect;
    float spriteAspect = sprite->Size().x / sprite->Size().y;
    float rectAspect = rect.width / rect.height;
    // A sprite wider than the rectangle keeps the full width and is centred vertically. A 200 by
    // 100 sprite in a 100 by 100 rectangle gets height 50 and moves up by 25.
    if (spriteAspect > rectAspect) {
        float h = rect.width / spriteAspect;
        return Rect(rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h);
    }
    float w = rect.height * spriteAspect;
    return Rect(rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height);
}

void Image::Populate(UIMesh& mesh, float) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Sprite* s = sprite ? sprite.get() : UISprites::White().get();
    mesh.texture = s->texture().get();
    Rect rect = rt->LocalRect();
    Color c = DrawColor();
    // A sliced image whose sprite has no border falls through to the plain quad.
    if (type == ImageType::Sliced && sprite && sprite->HasBorder()) {
        PopulateSliced(mesh, rect, c);
        return;
    }
    Rect uv = s->UV();
    rect = DrawRect(rect);
    if (type == ImageType::Filled) {
        PopulateFilled(mesh, rect, uv, c);
        return;
    }
    mesh.AddQuad(rect, uv, c);
}

void Image::PopulateSliced(UIMesh& mesh, const Rect& rect, const Color& c) const {
    const Vector4& bpx = sprite->Border();
    // The lower limit on the multiplier keeps a zero or negative setting from breaking the
    // divisions below. Larger multipliers make thinner borders.
    float ppu = sprite->PixelsPerUnit() * std::max(pixelsPerUnitMultiplier, 1e-3f);
    // Borders in canvas units; when the rectangle is smaller than both borders they shrink
    // together so the corners still meet.
    float l = bpx.x / ppu, b = bpx.y / ppu, r = bpx.z / ppu, t = bpx.w / ppu;
    // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves the middle
    // column empty.
    if (l + r > rect.width && l + r > 0.0f) {
        float k = rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > rect.height && b + t > 0.0f) {
        float k = rect.height / (b + t);
        b *= k;
        t *= k;
    }
    Rect uv = sprite->UV();
    Vector2 size = sprite->Size();
    float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - r, rect.xMax()};
    float ys[4] = {rect.yMin(), rect.yMin() + b, rect.yMax() - t, rect.yMax()};
    // The texture cuts use the original pixel borders, not the shrunk ones, so a squeezed corner
    // still shows its whole artwork. A 10-pixel border on a 100-pixel sprite cuts at a tenth of
    // the uv width.
    float us[4] = {uv.xMin(), uv.xMin() + uv.width * bpx.x / size.x,
                   uv.xMax() - uv.width * bpx.z / size.x, uv.xMax()};
    float vs[4] = {uv.yMin(), uv.yMin() + uv.height * bpx.y / size.y,
                   uv.yMax() - uv.height * bpx.w / size.y, uv.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            mesh.AddQuad(Rect::MinMax(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                         Rect::MinMax(us[x], vs[y], us[x + 1], vs[y + 1]), c);
}

void Image::PopulateFilled(UIMesh& mesh, const Rect& rect, const Rect& uv, const Color& c) const {
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = rect;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = rect.width * amount;
            // Origin 1 fills from the right, or from the top for a vertical fill; other values
            // start at the left or bottom.
            if (fillOrigin == 1) part.x = rect.xMax() - part.width;
        } else {
            part.height = rect.height * amount;
            if (fillOrigin == 1) part.y = rect.yMax() - part.height;
        }
        Vector2 uv0 = MapUV(part.Min(), rect, uv), uv1 = MapUV(part.Max(), rect, uv);
        mesh.AddQuad(part, Rect::MinMax(uv0.x, uv0.y, uv1.x, uv1.y), c);
        return;
    }
    if (amount >= 1.0f) {
        mesh.AddQuad(rect, uv, c);
        return;
    }
    // A fan from the centre over the part of the rectangle swept from the origin's direction:
    // the boundary points are where the sweep's start and end rays leave the rectangle plus
    // every corner in between, so straight edges stay exact.
    Vector2 centre = rect.Center();
    float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f) return;
    // Degrees counter-clockwise from the right, with y up: origin 0 starts at the bottom, 1 right,
    // 2 top, 3 left.
    static const float kOriginAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = kOriginAngles[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = amount * 360.0f;
    // Finds where a ray from the centre leaves the rectangle, by taking the nearer of its side and
    // top or bottom crossings. With half sizes 100 and 50, the 45 degree ray meets the top first,
    // at (50, 50) from the centre. The huge value stands for a ray parallel to an edge.
    auto boundary = [&](float degrees) {
        float a = degrees * Mathf::Deg2Rad;
        float cx = std::cos(a), sy = std::sin(a);
        float tx = std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f;
        float ty = std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e30f;
        float t = std::min(tx, ty);
        return Vector2{centre.x + cx * t, centre.y + sy * t};
    };
    std::vector<float> steps = {0.0f};
    float cornerAngle = std::atan2(hh, hw) * Mathf::Rad2Deg;
    for (float corner :
         {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle}) {
        // How far along the sweep this corner lies.
        float along = Mathf::Repeat360((corner - start) * dir);
        // For a square filled clockwise from the top by a quarter, the sweep is 90. The corner at
        // 45 degrees lies 45 along and is kept; the one at 135 wraps to 315 and is left out.
        if (along > 0.0f && along < sweep) steps.push_back(along);
    }
    steps.push_back(sweep);
    // Corners are collected in a fixed order, but the fan needs its points in sweep order or its
    // triangles would overlap.
    std::sort(steps.begin(), steps.end());
    uint32_t hub = mesh.AddVertex(centre, MapUV(centre, rect, uv), c);
    uint32_t prev = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        Vector2 p = boundary(start + dir * steps[i]);
        uint32_t idx = mesh.AddVertex(p, MapUV(p, rect, uv), c);
        // The first point only sets prev, so the three steps 0, 45 and 90 give two triangles.
        if (i > 0) mesh.AddTriangle(hub, prev, idx);
        prev = idx;
    }
}
