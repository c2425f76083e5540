/*
 * Paints the main scene's sprites in code and registers each one as a named asset. The list in
 * Names drives it: a generator takes the size from PaintSize, wraps it in a deferred texture, and
 * Paint supplies the bytes once they are needed. Shapes are distance functions in pixels, negative
 * inside and positive outside, so subtracting a number grows a shape and adding one shrinks it.
 * Painters layer such shapes from back to front on a SpritePainter, and the toggle buttons also
 * blend built-in icons over the finished pixels.
 */
#include "content/src/main/MainSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "content/src/main/MainStyle.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/UISprites.h"

namespace {

using P = SpritePainter;
using V = Vector2;

constexpr float kSpriteDegToRad = 3.14159265f / 180.0f;
const Color kShade{0.0f, 0.0f, 0.0f, 0.22f};

// The smaller distance wins, so a point inside either shape counts as inside.
float Union(float a, float b) {
    return std::min(a, b);
}
// Keeps what is in a but not in b. A point inside both, say a = -5 and b = -2, gives max(-5, 2) =
// 2, which is outside.
float Subtract(float a, float b) {
    return std::max(a, -b);
}

// Straight-alpha RGBA bytes, bottom row first, as SpritePainter gives them.
struct PaintCanvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

// Samples a sprite's texture region bilinearly at (u, v) in [0, 1] of the region.
Color SampleSprite(const Sprite& sprite, float u, float v) {
    const Texture& tex = *sprite.texture();
    const Rect& r = sprite.PixelRect();
    // The half pixel moves from pixel edges to pixel centres: in a region 128 wide starting at 0,
    // u = 0.5 gives x = 63.5, an even mix of pixels 63 and 64.
    float x = r.x + u * r.width - 0.5f, y = r.y + v * r.height - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int px, int py) {
        // Clamping to the region repeats its border pixels, so nothing next to the sprite in a
        // shared texture bleeds in.
        px = std::clamp(px, static_cast<int>(r.x), static_cast<int>(r.xMax()) - 1);
        py = std::clamp(py, static_cast<int>(r.y), static_cast<int>(r.yMax()) - 1);
        Color c = tex.GetPixel(px, py);
        // Premultiplied for filtering, so transparent neighbours do not darken the edge.
        return Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    };
    Color top = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
    Color bottom = Color::Lerp(at(x0, y0), at(x0 + 1, y0), fx);
    // The result stays premultiplied, so a caller must not multiply the colour by alpha again.
    return Color::Lerp(bottom, top, fy);
}

// Draws a built-in sprite over the canvas into the pixel rectangle (x, y, size, size).
void Stamp(PaintCanvas& c, std::string_view spriteName, float x, float y, float size) {
    std::shared_ptr<Sprite> sprite = UISprites::Get(spriteName);
    // Without the sprite or its texture the canvas stays as it was, with no message logged.
    if (!sprite || !sprite->texture()) return;
    for (int py = 0; py < c.height; ++py) {
        for (int px = 0; px < c.width; ++px) {
            // Maps the pixel's centre into the icon. With x = 18 and size = 92, pixel 18 gives 0.5
            // / 92 and is drawn, while pixel 17 gives a negative u and is skipped.
            float u = (static_cast<float>(px) + 0.5f - x) / size;
            float v = (static_cast<float>(py) + 0.5f - y) / size;
            if (u < 0.0f || v < 0.0f || u > 1.0f || v > 1.0f) continue;
            Color s = SampleSprite(*sprite, u, v);
            if (s.a <= 0.0f) continue;
            uint8_t* d = &c.bytes[static_cast<size_t>((py * c.width + px) * 4)];
            float da = d[3] / 255.0f;
            // Source-over coverage: an alpha of 0.5 over 0.5 gives 0.75.
            float a = s.a + da * (1.0f - s.a);
            for (int k = 0; k < 3; ++k) {
                float sc = k == 0 ? s.r : k == 1 ? s.g : s.b;
                float dc = d[k] / 255.0f;
                // The sampled colour is already premultiplied but the canvas colour is not, so
                // only the latter is multiplied by its alpha. Dividing by the combined alpha
                // returns to the straight alpha the canvas stores.
                float out = a > 0.0f ? (sc + dc * da * (1.0f - s.a)) / a : 0.0f;
                d[k] = static_cast<uint8_t>(std::clamp(out, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            d[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    }
}

PaintCanvas FinishCanvas(const SpritePainter& p) {
    return PaintCanvas{p.Width(), p.Height(), p.Pixels()};
}

// A round settings button: a rounded face over a darker lip, in the given colour.
void PaintLippedFace(SpritePainter& p, const Color& face) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    const float lip = 14.0f, radius = 40.0f;
    // Both boxes share this size and sit 14 pixels apart in height. On a 128 x 136 button half is
    // {62, 59}, so the lip spans y 2 to 120 and the face 16 to 134, leaving the lip visible along
    // the bottom and a 2-pixel margin around the pair.
    V half{w * 0.5f - 2.0f, (h - lip) * 0.5f - 2.0f};
    Color under(face.r * 0.64f, face.g * 0.64f, face.b * 0.64f, 1.0f);
    p.Fill([&](V q) { return P::RoundedBox(q, {w * 0.5f, 2.0f + half.y}, half, radius); }, under);
    p.Fill(
        [&](V q) {
            return P::RoundedBox(q, {w * 0.5f, lip + 2.0f + half.y}, half, radius);
        },
        face);
}

PaintCanvas ToggleButton(std::string_view icon, bool on, bool slash) {
    Color face = on ? MainStyle::Steel() : MainStyle::Grey();
    SpritePainter p(128, 136);
    PaintLippedFace(p, face);
    if (slash) {
        // A white bar across the icon, cut out of the face so it reads on top of the icon.
        PaintCanvas c = FinishCanvas(p);
        // Centred across the button: 18 + 92 / 2 = 64, half of 128.
        Stamp(c, icon, 18.0f, 26.0f, 92.0f);
        // The bar needs its own painter because the icon is stamped on finished pixels, and the
        // bar has to go above the icon.
        SpritePainter bar(128, 136);
        // The wider capsule in the face colour goes first, leaving a gap between the white bar and
        // the icon.
        bar.Fill([](V q) { return P::Capsule(q, {34, 40}, {94, 110}, 11.0f); }, face);
        bar.Fill([](V q) { return P::Capsule(q, {34, 40}, {94, 110}, 6.0f); }, Color::White());
        std::vector<uint8_t> over = bar.Pixels();
        for (size_t i = 0; i < over.size(); i += 4) {
            float sa = over[i + 3] / 255.0f;
            if (sa <= 0.0f) continue;
            // Blends the three colour channels only. The bar lies wholly within the button's face,
            // so the canvas alpha needs no change.
            for (int k = 0; k < 3; ++k)
                c.bytes[i + k] =
                    static_cast<uint8_t>(over[i + k] * sa + c.bytes[i + k] * (1.0f - sa) + 0.5f);
        }
        return c;
    }
    PaintCanvas c = FinishCanvas(p);
    Stamp(c, icon, 18.0f, 26.0f, 92.0f);
    return c;
}

// A white icon with a soft drop shadow, in the built-in icons' style.
PaintCanvas Icon(const std::function<float(V)>& shape) {
    SpritePainter p(128, 128);
    // Reading the shape 5 pixels higher draws its shadow 5 pixels lower: what the shape has at y =
    // 64 appears at y = 59.
    p.Soft([&](V q) { return shape({q.x, q.y + 5.0f}); }, kShade, 4.0f);
    p.Fill(shape, Color::White());
    return FinishCanvas(p);
}

float ShieldShape(V q) {
    // Taking 4 off the distance grows the polygon by 4 pixels and rounds its corners.
    float body =
        P::Polygon(
            q,
            {{28, 104}, {64, 118}, {100, 104}, {98, 62}, {86, 38}, {64, 16}, {42, 38}, {30, 62}}) -
        4.0f;
    float check =
        Union(P::Capsule(q, {46, 68}, {59, 54}, 7.0f), P::Capsule(q, {59, 54}, {83, 82}, 7.0f));
    // The tick is a hole in the white shield rather than a mark painted on it, so whatever lies
    // behind shows through.
    return Subtract(body, check);
}

float Camcorder(V q) {
    float body = P::RoundedBox(q, {52, 64}, {38, 30}, 10.0f);
    // The lens starts at x = 88 while the body reaches 52 + 38 = 90, so the two overlap and leave
    // no seam.
    float lens = P::Polygon(q, {{88, 64}, {118, 90}, {118, 38}}) - 3.0f;
    return Union(body, lens);
}

// The distance to a ring sector between the radii, at angles [a0, a1] from straight up.
float Sector(V q, V centre, float inner, float outer, float a0, float a1) {
    V d{q.x - centre.x, q.y - centre.y};
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Negative between the two radii. With inner 62 and outer 280, a length of 100 gives max(-180,
    // -38) = -38.
    float ring = std::max(len - outer, inner - len);
    // With x passed first, 0 degrees points straight up and angles grow to the right: d = {1, 1}
    // gives 45. The result jumps between 180 and -180 straight down, so a sector must not span
    // that direction.
    float angle = std::atan2(d.x, d.y) / kSpriteDegToRad;
    // Converts the angular overshoot to an arc length, so it can be compared with the ring's pixel
    // distance: 1 degree at a length of 100 is about 1.75 pixels.
    float ang = std::max(a0 - angle, angle - a1) * kSpriteDegToRad * std::max(len, 1.0f);
    return std::max(ring, ang);
}

PaintCanvas Dial() {
    const int w = 600, h = 330;
    // The ring's centre sits near the bottom edge. The top of the arc is at 34 + 280 = 314, and
    // the 9-pixel outline takes it to 323, still within the height of 330.
    const V centre{300.0f, 34.0f};
    const float outer = 280.0f, inner = 62.0f, half = MainSprites::kDialHalfAngle;
    SpritePainter p(w, h);
    auto whole = [&](V q) { return Sector(q, centre, inner, outer, -half, half); };
    p.Soft([&](V q) { return whole({q.x, q.y + 8.0f}) - 4.0f; }, Color(0, 0, 0, 0.25f), 8.0f);
    // Grown by 9 pixels and painted before the bands, so what they leave uncovered becomes the
    // outline.
    p.Fill([&](V q) { return whole(q) - 9.0f; }, MainStyle::Ink());
    struct Band {
        float a0, a1;
        Color color;
    };
    // Adjoining bands share their edges, and the same four inner angles are repeated in the spoke
    // loop below, so change them together. The gold band is 17 degrees wide and each purple one
    // 15.
    const Band bands[] = {{-half, -23.5f, MainStyle::Blue()},
                          {-23.5f, -8.5f, MainStyle::Purple()},
                          {-8.5f, 8.5f, MainStyle::Gold()},
                          {8.5f, 23.5f, MainStyle::Purple()},
                          {23.5f, half, MainStyle::Blue()}};
    for (const Band& b : bands) {
        Color light = Color::Lerp(b.color, Color::White(), 0.25f);
        // The gradient follows image height, not radius: the plain colour is at y = 62 + 34 = 96
        // and the lighter one at 314.
        p.FillGradient([&](V q) { return Sector(q, centre, inner, outer, b.a0, b.a1); }, b.color,
                       inner + centre.y, light, outer + centre.y);
    }
    // White spokes between the bands.
    for (float a : {-23.5f, -8.5f, 8.5f, 23.5f}) {
        // Sine for x and cosine for y match the angle convention in Sector, which puts each spoke
        // exactly on a band edge.
        V dir{std::sin(a * kSpriteDegToRad), std::cos(a * kSpriteDegToRad)};
        V from{centre.x + dir.x * inner, centre.y + dir.y * inner};
        V to{centre.x + dir.x * outer, centre.y + dir.y * outer};
        p.Fill([&](V q) { return P::Capsule(q, from, to, 2.5f); }, Color::White());
    }
    // A soft highlight along the rim.
    p.Fill(
        [&](V q) {
            return std::max(
                Sector(q, centre, outer - 16.0f, outer - 8.0f, -half + 2.0f, half - 2.0f), -1.0f);
        },
        Color(1, 1, 1, 0.25f));
    return FinishCanvas(p);
}

PaintCanvas Needle() {
    const int w = 80, h = 300;
    // The hub's height comes from the pivot fraction, so turning the sprite about that pivot keeps
    // the hub in place.
    const float hubY = MainSprites::kNeedlePivotY * static_cast<float>(h);
    SpritePainter p(w, h);
    auto blade = [&](V q) {
        // The tip at 292 grows by 2 here and by 5 more for the white outline, reaching 299 of the
        // 300 rows. A longer blade would be cut off.
        return P::Polygon(q, {{24, hubY}, {56, hubY}, {43, 292}, {37, 292}}) - 2.0f;
    };
    auto hub = [&](V q) { return P::Circle(q, {40, hubY}, 30.0f); };
    // Order matters from here: shadow, white outline, dark body, then the gold cap, each covering
    // part of the one before.
    p.Soft([&](V q) { return Union(blade(q), hub(q)); }, Color(0, 0, 0, 0.3f), 6.0f);
    p.Fill([&](V q) { return Union(blade(q), hub(q)) - 5.0f; }, Color::White());
    p.Fill([&](V q) { return Union(blade(q), hub(q)); }, MainStyle::Ink());
    p.Fill([&](V q) { return P::Circle(q, {40, hubY}, 11.0f); }, MainStyle::Gold());
    return FinishCanvas(p);
}

PaintCanvas Bar() {
    SpritePainter p(720, 56);
    // The corner radius equals the half height of 26, which makes the ends full semicircles.
    auto pill = [](V q) { return P::RoundedBox(q, {360, 28}, {358, 26}, 26); };
    p.FillGradient(pill, Color(0.82f, 0.82f, 0.82f, 1), 2, Color::White(), 54);
    p.Fill([](V q) { return P::RoundedBox(q, {360, 41}, {340, 6}, 6); }, Color(1, 1, 1, 0.45f));
    return FinishCanvas(p);
}

PaintCanvas Backdrop() {
    SpritePainter p(8, 256);
    // A constant negative distance counts every pixel as inside, so the gradient fills the whole
    // image. Colour varies only with height, so 8 columns are enough.
    p.FillGradient([](V) { return -10.0f; }, Color::FromHex("#2F6FE0"), 0,
                   Color::FromHex("#7FD0F8"), 256);
    return FinishCanvas(p);
}

PaintCanvas Rays() {
    SpritePainter p(256, 256);
    const V c{128, 128};
    auto rays = [&](V q) {
        V d{q.x - c.x, q.y - c.y};
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Adding 360 keeps the angle positive, because fmod of a negative number would be negative
        // and break the pattern on half the circle.
        float a = std::atan2(d.y, d.x) / kSpriteDegToRad + 360.0f;
        // Folds the circle into twelve 30-degree slots, measured from each slot's middle. An angle
        // of 370 leaves 10, then -5, which is within the 7 degrees either side that form a ray.
        float within = std::fmod(a, 30.0f) - 15.0f;
        float wedge = (std::fabs(within) - 7.0f) * kSpriteDegToRad * std::max(len, 1.0f);
        return std::max(wedge, len - 124.0f);
    };
    p.Soft(rays, Color(1, 1, 1, 0.55f), 6.0f);
    // A soft glow covers the centre, where the rays converge.
    p.Soft([&](V q) { return P::Circle(q, c, 30.0f); }, Color(1, 1, 1, 0.8f), 40.0f);
    return FinishCanvas(p);
}

// An unearned tier star: the filled star's shape pressed into the surface, a soft slate
// socket with a darker rim, so the three stars read as earned or not at a glance.
PaintCanvas EmptyStar() {
    SpritePainter p(128, 128);
    // The points are built around y = 0, and the star lambda lifts them to the height it is given.
    const std::vector<V> big = P::StarPoints({64, 0}, 52, 26);
    auto star = [&](V q, float y) { return P::Polygon({q.x, q.y - y}, big) - 8.0f; };
    p.Fill([&](V q) { return star(q, 66); }, Color::FromHex("#59627A").WithAlpha(0.55f));
    // Lies 7 pixels inside the first fill, which leaves the darker rim. Both are translucent, so
    // the colours mix where they overlap.
    p.Fill([&](V q) { return star(q, 66) + 7.0f; }, Color::FromHex("#8F9AB0").WithAlpha(0.6f));
    return FinishCanvas(p);
}

PaintCanvas Paint(std::string_view name) {
    if (name == "star_empty") return EmptyStar();
    if (name == "toggle_sound_on") return ToggleButton("sound_on", true, false);
    if (name == "toggle_sound_off") return ToggleButton("sound_off", false, false);
    if (name == "toggle_haptics_on") return ToggleButton("vibration", true, false);
    // Both haptics states use the same icon, so the off state is told apart by the slash as well
    // as the grey face. Sound has a separate off icon and needs no slash.
    if (name == "toggle_haptics_off") return ToggleButton("vibration", false, true);
    if (name == "privacy") return Icon(ShieldShape);
    if (name == "video") return Icon(Camcorder);
    if (name == "dial") return Dial();
    if (name == "needle") return Needle();
    if (name == "bar") return Bar();
    if (name == "backdrop") return Backdrop();
    if (name == "rays") return Rays();
    // An unknown name gives an empty canvas of size zero.
    return {};
}

// The size in pixels each painter above paints at, known without painting; {0, 0} for an
// unknown name.
std::pair<int, int> PaintSize(std::string_view name) {
    // The sizes here must match the painters, since the texture is created from them before its
    // bytes exist. The dial, for example, needs 600 * 330 * 4 = 792,000 bytes.
    if (name.starts_with("toggle_")) return {128, 136};
    if (name == "star_empty" || name == "privacy" || name == "video") return {128, 128};
    if (name == "dial") return {600, 330};
    if (name == "needle") return {80, 300};
    if (name == "bar") return {720, 56};
    if (name == "backdrop") return {8, 256};
    if (name == "rays") return {256, 256};
    return {0, 0};
}

}  // namespace

void MainSprites::RegisterAll() {
    for (const std::string& name : Names()) {
        // The name is captured by copy here and again in the paint callback, as both run after
        // this loop has moved on.
        Assets::SetGenerator<Sprite>(kPrefix + name, [name]() -> std::shared_ptr<Sprite> {
            const auto [w, h] = PaintSize(name);
            // Painted when first drawn or read: the layout needs only the size, and a run that
            // draws nothing never paints.
            auto texture = Texture::Deferred(w, h, [name] { return Paint(name).bytes; });
            if (!texture) return nullptr;
            texture->SetAssetName(kPrefix + name);
            // Clamping stops filtering at one edge from picking up colour from the opposite edge.
            texture->SetWrap(WrapMode::Clamp);
            return Sprite::Create(texture,
                                  Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
        });
    }
}

std::shared_ptr<Sprite> MainSprites::Get(std::string_view name) {
    const auto& names = Names();
    // Rejecting unknown names first means a misspelt one is logged here and never reaches the
    // asset lookup.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        Log::Error("MainSprites: unknown sprite '" + std::string(name) + "'");
        return nullptr;
    }
    const std::string asset = kPrefix + std::string(name);
    // Callers that never went through start-up (tools, tests) still get their sprite.
    if (!Assets::HasGenerator<Sprite>(asset)) RegisterAll();
    return Assets::Get<Sprite>(asset);
}

const std::vector<std::string>& MainSprites::Names() {
    // A name added here also needs a branch in Paint and a size in PaintSize.
    static const std::vector<std::string> names = {"toggle_sound_on",
                                                   "toggle_sound_off",
                                                   "toggle_haptics_on",
                                                   "toggle_haptics_off",
                                                   "privacy",
                                                   "video",
                                                   "dial",
                                                   "needle",
                                                   "bar",
                                                   "backdrop",
                                                   "rays",
                                                   "star_empty"};
    return names;
}
