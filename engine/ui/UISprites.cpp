/*
 * Paints the built-in UI sprites in code and packs them into one shared atlas. Shapes are
 * signed-distance functions in sprite pixels with y pointing up: negative inside, positive
 * outside, so they combine with min and max and grow when a constant is subtracted. Defs lists
 * each sprite's size, border and paint function. Get looks a name up in the Registry; the first
 * request reserves a place there, and painting waits until the atlas pixels are needed. Later
 * requests return the same Sprite.
 */
#include "engine/ui/UISprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/ui/SpritePainter.h"

namespace {

using P = SpritePainter;
using V = Vector2;

struct SpriteDef {
    const char* name;
    int width;
    int height;
    Vector4 border;
    std::function<void(SpritePainter&)> paint;
};

const Color kShade{0.0f, 0.0f, 0.0f, 0.22f};
const Color kInk = Color::FromHex("#2B2D42");

// A white icon with a soft dark drop shadow below it, so it reads on any button colour.
std::function<void(SpritePainter&)> Icon(std::function<float(V)> shape) {
    // shape is captured by value because the returned function outlives this call. Sampling it at
    // y + 5 moves the shadow 5 pixels down: the point (64, 20) reads the shape at (64, 25).
    return [shape](SpritePainter& p) {
        p.Soft([&](V q) { return shape({q.x, q.y + 5.0f}); }, kShade, 4.0f);
        p.Fill(shape, Color::White());
    };
}

float Union(float a, float b) {
    return std::min(a, b);
}
// Negating b swaps its inside and outside. A point 10 deep in a and 3 deep in b gives max(-10, 3)
// = 3, so it lies outside the result.
float Subtract(float a, float b) {
    return std::max(a, -b);
}
float Intersect(float a, float b) {
    return std::max(a, b);
}

float Lock(V q) {
    float shackle = Subtract(P::RoundedBox(q, {64, 78}, {26, 32}, 26),
                             P::RoundedBox(q, {64, 78}, {15, 21}, 15));
    float body = P::RoundedBox(q, {64, 44}, {40, 32}, 12);
    float hole = Union(P::Circle(q, {64, 50}, 8), P::RoundedBox(q, {64, 38}, {4, 11}, 3));
    // The keyhole is cut after the union: the shackle's lower bar, y 46 to 57, runs behind the
    // body and would otherwise fill part of the hole.
    return Subtract(Union(shackle, body), hole);
}

float Speaker(V q) {
    float box = P::RoundedBox(q, {30, 64}, {12, 16}, 4);
    float cone = P::Polygon(q, {{36, 50}, {66, 26}, {66, 102}, {36, 78}}) - 3.0f;
    return Union(box, cone);
}

float Waves(V q) {
    float wedge = P::Polygon(q, {{66, 64}, {140, -10}, {140, 138}});
    // fabs of a circle's distance, minus 6, gives a band 12 pixels wide around its edge, here
    // radii 16 to 28. The wedge then keeps only the arcs to the right.
    float w1 = std::fabs(P::Circle(q, {66, 64}, 22)) - 6;
    float w2 = std::fabs(P::Circle(q, {66, 64}, 44)) - 6;
    return Intersect(Union(w1, w2), wedge);
}

float Vibration(V q) {
    float phone =
        Subtract(P::RoundedBox(q, {64, 64}, {24, 42}, 9), P::RoundedBox(q, {64, 68}, {15, 30}, 3));
    float d = phone;
    for (float side : {-1.0f, 1.0f}) {
        // Each side is a four-stroke zigzag that swings outward by 8: x runs 104 to 112 on the
        // right and 24 to 16 on the left. The strokes share end points, so they join.
        float x = 64 + side * 40;
        d = Union(d, P::Capsule(q, {x, 40}, {x + side * 8, 52}, 4.5f));
        d = Union(d, P::Capsule(q, {x + side * 8, 52}, {x, 64}, 4.5f));
        d = Union(d, P::Capsule(q, {x, 64}, {x + side * 8, 76}, 4.5f));
        d = Union(d, P::Capsule(q, {x + side * 8, 76}, {x, 88}, 4.5f));
    }
    return d;
}

float Gear(V q) {
    V c{64, 64};
    float d = P::Circle(q, c, 38);
    for (int i = 0; i < 8; ++i) {
        // Turns the sample point rather than the tooth, so one box at the top serves all eight.
        // The box spans y 86 to 114 and the disc ends at 102, so a tooth is rooted in the disc and
        // sticks out 12 pixels.
        V r = P::Rotate(q, c, i * 45.0f);
        d = Union(d, P::RoundedBox(r, {64, 100}, {11, 14}, 4));
    }
    return Subtract(d, P::Circle(q, c, 16));
}

float Bag(V q) {
    float body = P::Polygon(q, {{24, 18}, {104, 18}, {96, 84}, {32, 84}}) - 6.0f;
    // The handle: the upper half of a ring standing on the bag's top edge.
    float arc = Intersect(std::fabs(P::Circle(q, {64, 84}, 20)) - 6.0f, 84.0f - q.y);
    float holes = Union(P::Circle(q, {44, 70}, 5), P::Circle(q, {84, 70}, 5));
    return Subtract(Union(body, arc), holes);
}

float Hand(V q) {
    float finger = P::Capsule(q, {54, 64}, {54, 114}, 11);
    float palm = P::RoundedBox(q, {66, 44}, {27, 28}, 15);
    float thumb = P::Capsule(q, {42, 46}, {26, 66}, 10);
    float k1 = P::Capsule(q, {72, 70}, {72, 58}, 10);
    float k2 = P::Capsule(q, {88, 64}, {88, 52}, 9);
    return Union(Union(Union(finger, palm), Union(thumb, k1)), k2);
}

// Layers go back to front. The rim circle sits at y 60 and the face of the same radius at 68, so 8
// pixels of rim show below as the coin's thickness.
void PaintCoin(SpritePainter& p) {
    V c{64, 68};
    p.Soft([](V q) { return P::Circle(q, {64, 56}, 56); }, Color(0, 0, 0, 0.18f), 5);
    p.Fill([](V q) { return P::Circle(q, {64, 60}, 56); }, Color::FromHex("#D98A0B"));
    p.Fill([&](V q) { return P::Circle(q, c, 56); }, Color::FromHex("#F5A623"));
    p.Fill([&](V q) { return P::Circle(q, c, 48); }, Color::FromHex("#FFC83D"));
    p.Fill([&](V q) { return std::fabs(P::Circle(q, c, 36)) - 3.5f; }, Color::FromHex("#E8951A"));
    p.Fill([&](V q) { return P::Circle(q, c, 32); }, Color::FromHex("#FFD45E"));
    // A bold vertical bar stamped in the middle, like a coin's face.
    p.Fill([&](V q) { return P::RoundedBox(q, c, {7, 20}, 6); }, Color::FromHex("#F0A020"));
    p.Fill(
        [&](V q) {
            return Intersect(std::fabs(P::Circle(q, c, 42)) - 4.0f,
                             P::Polygon(q, {{64, 68}, {-10, 68}, {-10, 150}, {50, 150}}));
        },
        Color(1, 1, 1, 0.55f));
}

void PaintStar(SpritePainter& p) {
    // A rounded star: the polygon shrunk by the rounding, then grown back by it.
    const std::vector<V> big = P::StarPoints({64, 0}, 52, 26),
                         small = P::StarPoints({64, 0}, 32, 16);
    // The points are centred at y = 0 and the y argument moves them up, so one list draws the
    // shadow, the rim and the face at 56, 60 and 66.
    auto star = [](const std::vector<V>& pts, V q, float y) {
        return P::Polygon({q.x, q.y - y}, pts) - 8.0f;
    };
    p.Soft([&](V q) { return star(big, q, 56); }, Color(0, 0, 0, 0.18f), 5);
    p.Fill([&](V q) { return star(big, q, 60); }, Color::FromHex("#E08A00"));
    p.Fill([&](V q) { return star(big, q, 66); }, Color::FromHex("#FFC928"));
    p.Fill([&](V q) { return star(small, q, 70); }, Color::FromHex("#FFDF6B"));
}

float FlatStar(V q) {
    static const std::vector<V> pts = P::StarPoints({64, 66}, 50, 25);
    return P::Polygon(q, pts) - 7.0f;
}

void PaintHand(SpritePainter& p) {
    p.Soft([](V q) { return Hand({q.x - 4, q.y + 6}) - 5.0f; }, Color(0, 0, 0, 0.25f), 5);
    // The same hand grown by 5 pixels; the white one drawn over it leaves a 5-pixel ink outline.
    p.Fill([](V q) { return Hand(q) - 5.0f; }, kInk);
    p.Fill(Hand, Color::White());
    p.Fill([](V q) { return P::RoundedBox(q, {66, 16}, {25, 8}, 4); }, Color::FromHex("#3A86FF"));
}

// A rounded rectangle sprite with a darker lip of the given height under the face.
std::function<void(SpritePainter&)> Lipped(float radius, float lip, float lipShade) {
    return [=](SpritePainter& p) {
        float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
        // Both boxes share one size and a 2-pixel margin, offset by the lip. For the 96 by 112
        // button with lip 14, half is (46, 47): the lip box covers y 2 to 96 and the face 16 to
        // 110, so 14 pixels of lip show.
        V half{w * 0.5f - 2, (h - lip) * 0.5f - 2};
        p.Fill(
            [&](V q) {
                return P::RoundedBox(q, {w * 0.5f, 2 + half.y}, half, radius);
            },
            Color(lipShade, lipShade, lipShade, 1));
        p.Fill(
            [&](V q) {
                return P::RoundedBox(q, {w * 0.5f, lip + 2 + half.y}, half, radius);
            },
            Color::White());
    };
}

const std::vector<SpriteDef>& Defs() {
    // Built on the first call and not changed afterwards; Registry::Pending keeps pointers to the
    // elements, so adding to the list at run time could leave them dangling.
    static const std::vector<SpriteDef> defs = {
        {"white", 4, 4, {}, [](P& p) { p.Fill([](V) { return -10.0f; }, Color::White()); }},
        {"rounded",
         80,
         80,
         {34, 34, 34, 34},
         [](P& p) {
             p.Fill([](V q) { return P::RoundedBox(q, {40, 40}, {38, 38}, 32); }, Color::White());
         }},
        {"button", 96, 112, {42, 56, 42, 42}, Lipped(40, 14, 0.64f)},
        {"panel", 112, 120, {50, 60, 50, 50}, Lipped(48, 8, 0.80f)},
        {"pill",
         64,
         64,
         {32, 32, 32, 32},
         [](P& p) {
             p.Fill([](V q) { return P::RoundedBox(q, {32, 32}, {30, 30}, 30); }, Color::White());
         }},
        {"outline",
         80,
         80,
         {34, 34, 34, 34},
         [](P& p) {
             p.Fill(
                 [](V q) {
                     // The stroke is 8 pixels wide, centred on the box edge, and reaches 34 + 4 =
                     // 38 from the centre, which leaves 2 of the 40 free.
                     return std::fabs(P::RoundedBox(q, {40, 40}, {34, 34}, 28)) - 4.0f;
                 },
                 Color::White());
         }},
        {"shadow",
         128,
         128,
         {60, 60, 60, 60},
         [](P& p) {
             p.Soft(
                 [](V q) {
                     return P::RoundedBox(q, {64, 64}, {44, 44}, 32);
                 },
                 Color(0, 0, 0, 1), 36);
         }},
        {"circle",
         128,
         128,
         {},
         [](P& p) {
             p.Fill([](V q) { return P::Circle(q, {64, 64}, 62); }, Color::White());
         }},
        {"circle_lip",
         128,
         136,
         {},
         [](P& p) {
             p.Fill([](V q) { return P::Circle(q, {64, 64}, 62); }, Color(0.64f, 0.64f, 0.64f, 1));
             p.Fill([](V q) { return P::Circle(q, {64, 72}, 62); }, Color::White());
         }},
        {"ring",
         128,
         128,
         {},
         [](P& p) {
             p.Fill(
                 [](V q) {
                     return std::fabs(P::Circle(q, {64, 64}, 55)) - 7.0f;
                 },
                 Color::White());
         }},
        {"glow",
         128,
         128,
         {},
         [](P& p) {
             p.Soft([](V q) { return P::Circle(q, {64, 64}, 34); }, Color::White(), 56);
         }},
        {"coin", 128, 128, {}, PaintCoin},
        {"star", 128, 128, {}, PaintStar},
        {"hand", 128, 128, {}, PaintHand},
        {"star_flat", 128, 128, {}, Icon(FlatStar)},
        {"lock", 128, 128, {}, Icon(Lock)},
        {"sound_on", 128, 128, {}, Icon([](V q) { return Union(Speaker(q), Waves(q)); })},
        {"sound_off", 128, 128, {}, Icon([](V q) {
             float x = Union(P::Capsule(q, {84, 48}, {112, 80}, 6.5f),
                             P::Capsule(q, {84, 80}, {112, 48}, 6.5f));
             return Union(Speaker(q), x);
         })},
        {"vibration", 128, 128, {}, Icon(Vibration)},
        {"gear", 128, 128, {}, Icon(Gear)},
        {"shop", 128, 128, {}, Icon(Bag)},
        {"play", 128, 128, {}, Icon([](V q) {
             return P::Polygon(q, {{42, 30}, {42, 98}, {100, 64}}) - 9.0f;
         })},
        {"cross", 128, 128, {}, Icon([](V q) {
             return Union(P::Capsule(q, {36, 36}, {92, 92}, 11),
                          P::Capsule(q, {36, 92}, {92, 36}, 11));
         })},
        {"check", 128, 128, {}, Icon([](V q) {
             return Union(P::Capsule(q, {28, 68}, {52, 42}, 11),
                          P::Capsule(q, {52, 42}, {102, 92}, 11));
         })},
        {"arrow", 128, 128, {}, Icon([](V q) {
             return Union(P::Capsule(q, {24, 64}, {80, 64}, 11),
                          P::Polygon(q, {{66, 30}, {66, 98}, {104, 64}}) - 6.0f);
         })},
    };
    return defs;
}

// The atlas fills as sprites are first asked for: painting all of them takes a while, and
// most users need a few.
struct Registry {
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // Empty pixels around each sprite, so filtering does not pick up a neighbour.
    static constexpr int kPad = 8;
    std::shared_ptr<Texture> atlas;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    // Lower-left corner of the next free place; shelfHeight is the tallest sprite in the current
    // row and sets where the next row starts.
    int shelfX = kPad;
    int shelfY = kPad;
    int shelfHeight = 0;

    // Sprites placed in the atlas before its pixels were made: painted when they are.
    struct Pending {
        const SpriteDef* def;
        int x;
        int y;
    };
    std::vector<Pending> pending;

    // The deferred callback captures this, so the Registry must stay at one address; Built keeps
    // it in a static.
    Registry() {
        // The atlas's pixels are made when it is first drawn or read: a run that draws
        // nothing (headless) places its sprites and never paints one.
        atlas = Texture::Deferred(kWidth, kHeight, [this] {
            std::vector<uint8_t> bytes(static_cast<size_t>(kWidth * kHeight * 4), 0);
            for (const Pending& p : pending) Blit(*p.def, p.x, p.y, bytes);
            pending.clear();
            return bytes;
        });
        atlas->SetAssetName("ui/atlas");
        atlas->SetWrap(WrapMode::Clamp);
        atlas->SetFilter(FilterMode::Trilinear);
    }

    std::shared_ptr<Sprite> Paint(const SpriteDef& def) {
        // Shelf packing: rows left to right, bottom to top.
        if (shelfX + def.width + kPad > kWidth) {
            // The row is full. Seven sprites 128 wide move shelfX to 8 + 7 * 136 = 960, and an
            // eighth would need 1096 of 1024 pixels.
            shelfX = kPad;
            shelfY += shelfHeight + kPad;
            shelfHeight = 0;
        }
        if (shelfY + def.height + kPad > kHeight) {
            Log::Error("UI sprite atlas is full; sprite '" + std::string(def.name) +
                       "' is left out");
            return nullptr;
        }
        // Once the pixels exist the callback no longer picks up new sprites, so this one goes
        // straight into the bytes; before that it waits in pending.
        if (atlas->PixelsMade()) {
            Blit(def, shelfX, shelfY, atlas->MutableBytes());
            atlas->Apply();
        } else {
            pending.push_back({&def, shelfX, shelfY});
        }
        Rect region(static_cast<float>(shelfX), static_cast<float>(shelfY),
                    static_cast<float>(def.width), static_cast<float>(def.height));
        // The plain-colour sprite samples only its centre so filtering never reaches out.
        if (std::string_view(def.name) == "white")
            region = Rect(region.x + 1.5f, region.y + 1.5f, 1, 1);
        shelfX += def.width + kPad;
        shelfHeight = std::max(shelfHeight, def.height);
        auto sprite = Sprite::Create(atlas, region, def.border, 1.0f);
        sprite->SetAssetName(std::string("ui/") + def.name);
        sprites[def.name] = sprite;
        return sprite;
    }

    // Paints a sprite into the atlas's bytes at (x, y).
    static void Blit(const SpriteDef& def, int x, int y, std::vector<uint8_t>& bytes) {
        SpritePainter painter(def.width, def.height);
        def.paint(painter);
        std::vector<uint8_t> px = painter.Pixels();
        // Copies row by row because the atlas rows are longer than the sprite's. At x 8, y 8 the
        // first row lands at byte (8 * 1024 + 8) * 4 = 32800. Relies on Paint having checked that
        // the sprite fits.
        for (int row = 0; row < def.height; ++row)
            std::copy_n(&px[static_cast<size_t>(row * def.width * 4)], def.width * 4,
                        &bytes[static_cast<size_t>(((y + row) * kWidth + x) * 4)]);
    }
};

Registry& Built() {
    static Registry registry;
    return registry;
}

// Scene files name built-in sprites as "ui/<name>".
[[maybe_unused]] const bool kSpritesLoader = [] {
    // Registered by this constant's own initialiser, so no setup call is needed. Names without the
    // prefix give null here.
    Assets::SetLoader<Sprite>([](const std::string& name) -> std::shared_ptr<Asset> {
        if (name.rfind("ui/", 0) != 0) return nullptr;
        return UISprites::Get(name);
    });
    return true;
}();

}  // namespace

// The prefix is optional: "ui/lock" and "lock" give the same Sprite. The definitions are searched
// only while a name has no sprite yet; an unknown name gives null, as does a full atlas.
std::shared_ptr<Sprite> UISprites::Get(std::string_view name) {
    if (name.rfind("ui/", 0) == 0) name.remove_prefix(3);
    Registry& r = Built();
    if (auto it = r.sprites.find(name); it != r.sprites.end()) return it->second;
    for (const SpriteDef& def : Defs())
        if (name == def.name) return r.Paint(def);
    return nullptr;
}

const std::shared_ptr<Sprite>& UISprites::White() {
    static const std::shared_ptr<Sprite> white = Get("white");
    return white;
}

const std::shared_ptr<Texture>& UISprites::Atlas() {
    return Built().atlas;
}

// Bare names in definition order, whether or not the sprites have been placed.
std::vector<std::string> UISprites::Names() {
    std::vector<std::string> out;
    for (const SpriteDef& def : Defs()) out.push_back(def.name);
    return out;
}
