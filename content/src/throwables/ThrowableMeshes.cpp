/*
 * Builds the coloured mesh of a throwable out of simple solids. Build looks up the maker function
 * of the kind and runs it twice, once to measure the bounds and once shifted so that the result is
 * centred. A maker sets colour and material slot through Use, which stays in force until the next
 * Use, and places solids between PushTransform and PopTransform, which have to balance. The tier
 * swaps finishes through ByTier and adds parts, while TierScale enlarges the whole. Makers work
 * around an origin of their own choosing, and many front details lie towards -Z.
 */
#include "content/src/throwables/ThrowableMeshes.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace {

constexpr int kMatte = ThrowableMeshes::kMatte;
constexpr int kMetal = ThrowableMeshes::kMetal;
constexpr int kGlow = ThrowableMeshes::kGlow;

// A surface finish: a colour in a material slot.
struct Finish {
    Color color;
    int sub = kMatte;
};

// These shared finishes are set up before main runs, so Color::FromHex must not rely on another
// source file's globals being ready.
const Finish kGold{Color::FromHex("#F4B62C"), kMetal};
const Finish kGoldDark{Color::FromHex("#C98A14"), kMetal};
const Finish kSteel{Color::FromHex("#AEB9C6"), kMetal};
const Finish kChrome{Color::FromHex("#D9E1EA"), kMetal};
const Finish kIron{Color::FromHex("#4B5059"), kMatte};
const Finish kInk{Color::FromHex("#23262E"), kMatte};
const Finish kWhite{Color::FromHex("#F7F3EA"), kMatte};
const Finish kSpark{Color::FromHex("#FFD54A"), kGlow};
const Finish kRedGlow{Color::FromHex("#FF4A3A"), kGlow};

// Changes the builder's current state rather than one solid: what is added afterwards takes this
// colour and slot until the next call. Returns the builder so that a shape can be chained on
// directly.
MeshBuilder& Use(MeshBuilder& b, const Finish& f) {
    b.SetSubMesh(f.sub);
    return b.SetColor(f.color);
}

// For one-off colours that are painted rather than metallic or glowing. The result goes into the
// matte slot.
Finish Matte(const char* hex) {
    return {Color::FromHex(hex), kMatte};
}

// Picks the tier's finish: the plain one, a better one, gold.
Finish ByTier(int tier, const Finish& t0, const Finish& t1, const Finish& t2) {
    // Tiers above 2 keep the top finish and values below 1 the plain one, so there is no
    // out-of-range case. The three finishes are all evaluated by the caller; inside a block
    // entered from tier 1 up, the first one is a filler that has no effect.
    return tier >= 2 ? t2 : (tier == 1 ? t1 : t0);
}

// A five-pointed star outline in the XY plane (outer radius r).
std::vector<Vector2> Star(float r) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, starting at 90 degrees so that a tip points straight up.
        float a = (90.0f + 36.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
        // Even corners are tips and odd ones notches at 45 % of the radius: for 0.05 the notches
        // lie at 0.0225. The outline is therefore concave.
        float rr = (i % 2 == 0) ? r : r * 0.45f;
        pts.push_back({std::cos(a) * rr, std::sin(a) * rr});
    }
    return pts;
}

// A bent fuse: a few short cylinder segments rising from `base` and curling over, then a
// glowing spark at the tip.
void Fuse(MeshBuilder& b, Vector3 base, float length, float radius, float curl) {
    Use(b, Matte("#8C7A5B"));
    const int segments = 4;
    Vector3 p = base;
    // Measured from straight up, so the first segment rises vertically and each later one leans by
    // a further curl. Curl 25 gives 0, 25, 50 and 75 degrees; a negative curl bends towards -X.
    float angle = 0.0f;
    for (int i = 0; i < segments; ++i) {
        float seg = length / segments;
        Vector3 dir{std::sin(angle * Mathf::Deg2Rad), std::cos(angle * Mathf::Deg2Rad), 0.0f};
        // The cylinder is placed by its middle, so it goes half a segment ahead of the current
        // point.
        Vector3 mid = p + dir * (seg * 0.5f);
        // dir turns clockwise from +Y as the angle grows, while a positive turn about Z goes the
        // other way; hence the minus sign. Without it the pieces would lean away from the path.
        b.PushTransform(mid, {0.0f, 0.0f, -angle});
        // The extra 8 % of length closes the wedge that would open at the bends between straight
        // pieces.
        b.Cylinder(radius, seg * 1.08f, 6);
        b.PopTransform();
        // Advances by the true segment length, not the lengthened one, so that the path keeps the
        // length asked for.
        p = p + dir * seg;
        angle += curl;
    }
    Use(b, kSpark);
    // The spark sits at the end of the path. For the bomb's fuse, length 0.09 and curl 25, that is
    // about 0.048 to the side and 0.063 above the base.
    b.PushTransform(p).Sphere(radius * 2.6f, 8, 6, false);
    b.PopTransform();
}

// Phone with a screen, keypad and (from tier 1) an antenna, silver then gold with a gem.
void Nokia(MeshBuilder& b, int tier) {
    const Finish body = ByTier(tier, Matte("#2F4A6D"), kSteel, kGold);
    Use(b, body).ChamferBox({0.13f, 0.27f, 0.055f}, 0.02f, 2);
    Use(b, Matte("#1C2B40"));
    // The layers are stacked towards -Z, the front. The body ends at -0.0275, this frame at -0.031
    // and the glass at -0.033, so each one shows in front of the last without sharing a plane.
    b.PushTransform({0.0f, 0.058f, -0.026f}).ChamferBox({0.1f, 0.085f, 0.01f}, 0.004f);
    b.PopTransform();
    Use(b, ByTier(tier, Matte("#B8E07A"), Matte("#7FD6E8"), Matte("#C8F7A8")));
    b.PushTransform({0.0f, 0.058f, -0.031f}).Box({0.082f, 0.066f, 0.004f});
    b.PopTransform();
    // The keypad: a 3 x 4 grid of round keys and the big select key.
    Use(b, ByTier(tier, Matte("#E8E4D8"), Matte("#3C4654"), Matte("#FFF4D6")));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            // Columns lie at x -0.032, 0 and 0.032, rows from y -0.03 down to -0.102. The quarter
            // turn about X points the round keys' flat ends at the viewer.
            b.PushTransform({-0.032f + 0.032f * static_cast<float>(col),
                             -0.03f - 0.024f * static_cast<float>(row), -0.029f},
                            {90.0f, 0.0f, 0.0f});
            b.Cylinder(0.009f, 0.006f, 8);
            b.PopTransform();
        }
    // Lies at the body's centre, between the lower edge of the screen frame at 0.0155 and the top
    // row of keys. It keeps the keypad's finish.
    b.PushTransform({0.0f, 0.0f, -0.03f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.016f, 0.006f, 12);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, tier >= 2 ? kGoldDark : kIron);
        // Sticks up past the body's top at 0.135 and so makes the bounds taller from tier 1 on;
        // Build recentres the phone for that reason.
        b.PushTransform({0.04f, 0.16f, 0.005f}).Capsule(0.011f, 0.06f, 8, 4);
        b.PopTransform();
    }
    if (tier >= 2) {
        Use(b, Finish{Color::FromHex("#7FE3FF"), kMetal});
        b.PushTransform({0.0f, 0.115f, -0.03f}, {90.0f, 0.0f, 0.0f}).Cone(0.012f, 0.012f, 6, false);
        b.PopTransform();
    }
}

// The classic anvil: foot, waist, face and horn; steel, then gold with a red band.
void Anvil(MeshBuilder& b, int tier) {
    const Finish metal = ByTier(tier, kIron, kSteel, kGold);
    Use(b, metal);
    // The blocks are stacked with a small overlap: the foot reaches up to -0.065 while the waist
    // starts at -0.075. Shrinking one of them by more than the overlap would open a gap.
    b.PushTransform({0.0f, -0.1f, 0.0f}).ChamferBox({0.3f, 0.07f, 0.2f}, 0.015f);
    b.PopTransform();
    b.PushTransform({0.0f, -0.03f, 0.0f}).ChamferBox({0.16f, 0.09f, 0.12f}, 0.01f);
    b.PopTransform();
    b.PushTransform({-0.02f, 0.065f, 0.0f}).ChamferBox({0.32f, 0.1f, 0.17f}, 0.015f);
    b.PopTransform();
    // The horn tapers towards +X.
    b.PushTransform({0.22f, 0.075f, 0.0f}, {0.0f, 0.0f, -90.0f}).Cone(0.055f, 0.16f, 12);
    b.PopTransform();
    // The heel with its hardy hole.
    b.PushTransform({-0.2f, 0.075f, 0.0f}).ChamferBox({0.07f, 0.08f, 0.12f}, 0.01f);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kInk, Matte("#E4572E"), Matte("#E4572E")));
        // 2.5 mm proud of the waist on each side. With equal sizes the two surfaces would coincide
        // and flicker.
        b.PushTransform({0.0f, -0.03f, 0.0f}).Box({0.165f, 0.025f, 0.125f});
        b.PopTransform();
    }
    if (tier >= 2) {
        Use(b, kChrome);
        // A thin plate sunk 1 mm into the face, whose top is at 0.115, and standing 5 mm above it.
        b.PushTransform({-0.02f, 0.117f, 0.0f}).Box({0.26f, 0.006f, 0.14f});
        b.PopTransform();
    }
}

// A beach ball with bands; blue with a second band; gold with silver bands and a star.
void Ball(MeshBuilder& b, int tier) {
    const float r = 0.16f;
    Use(b, ByTier(tier, Matte("#E4572E"), Matte("#3A86FF"), kGold)).Sphere(r, 20, 14);
    const Finish band = ByTier(tier, kWhite, kWhite, kChrome);
    Use(b, band);
    // The ring's centre line lies just inside the surface, at 0.158 against 0.16, so the 0.018
    // thick tube is half buried and shows as a raised band.
    b.PushTransform({}, {90.0f, 0.0f, 0.0f}).Torus(r * 0.985f, 0.018f, 28, 6);
    b.PopTransform();
    if (tier >= 1) {
        // The same ring about the X axis, crossing the first at right angles. It reuses the band
        // finish, as no Use comes between.
        b.PushTransform({}, {0.0f, 0.0f, 90.0f}).Torus(r * 0.985f, 0.018f, 28, 6);
        b.PopTransform();
    }
    Use(b, ByTier(tier, Matte("#F3A712"), Matte("#FFBE0B"), Matte("#E4572E")));
    b.PushTransform({0.0f, r * 0.97f, 0.0f}).Cylinder(0.03f, 0.012f, 12);
    b.PopTransform();
    if (tier >= 2) {
        Use(b, Matte("#E4572E"));
        // The star stands upright in the XY plane, so moving it to the front pole is enough; no
        // turn is needed.
        b.PushTransform({0.0f, 0.0f, -r * 0.98f}).Prism(Star(0.05f), 0.02f);
        b.PopTransform();
    }
}

// A clay brick with holes; a glazed blue brick; a gold bar with its stamp.
void Brick(MeshBuilder& b, int tier) {
    // The gold tier is a different model and returns early. The third finishes in the code below
    // are therefore not reached.
    if (tier >= 2) {
        // A gold ingot: a trapezoid prism lying along X.
        Use(b, kGold);
        // The outline is the side view, wider at the bottom (0.30) than at the top (0.24), and is
        // extruded 0.13 along Z.
        b.Prism({{-0.15f, -0.06f}, {0.15f, -0.06f}, {0.12f, 0.06f}, {-0.12f, 0.06f}}, 0.13f);
        Use(b, kGoldDark);
        b.PushTransform({0.0f, 0.066f, 0.0f}).ChamferBox({0.12f, 0.006f, 0.06f}, 0.002f);
        b.PopTransform();
        Use(b, Matte("#8A5A10"));
        b.PushTransform({0.0f, 0.0f, -0.074f}, {0.0f, 0.0f, 0.0f}).Prism(Star(0.03f), 0.008f);
        b.PopTransform();
        return;
    }
    Use(b, ByTier(tier, Matte("#B5472E"), Matte("#3F6E9E"), kGold))
        .ChamferBox({0.3f, 0.11f, 0.15f}, 0.012f, 2);
    Use(b, ByTier(tier, Matte("#6E2416"), Matte("#1F3C5E"), kGoldDark));
    for (int i = 0; i < 3; ++i) {
        // Nothing is cut out: the holes are dark discs at x -0.09, 0 and 0.09 that rise 2 mm above
        // the brick's top at 0.055.
        b.PushTransform({-0.09f + 0.09f * static_cast<float>(i), 0.052f, 0.0f})
            .Cylinder(0.025f, 0.01f, 10);
        b.PopTransform();
    }
    if (tier >= 1) {
        // A glossy glaze band around the middle.
        Use(b, Finish{Color::FromHex("#9FD3FF"), kMetal});
        // Encloses the brick with 1 mm to spare in length and depth, so the stripe is visible on
        // all four upright sides.
        b.Box({0.302f, 0.022f, 0.152f});
    }
}

// A boot with sole, shaft and laces; a black steel-capped boot; a gold cowboy boot with a spur.
void Boot(MeshBuilder& b, int tier) {
    const Finish leather = ByTier(tier, Matte("#8B5A2B"), Matte("#2B2D33"), kGold);
    Use(b, ByTier(tier, Matte("#3B2A1C"), kInk, Matte("#6B3F12")));
    b.PushTransform({0.03f, -0.13f, 0.0f}).ChamferBox({0.27f, 0.04f, 0.12f}, 0.015f);
    b.PopTransform();
    Use(b, leather);
    b.PushTransform({0.05f, -0.085f, 0.0f}).ChamferBox({0.22f, 0.07f, 0.11f}, 0.03f, 2);
    b.PopTransform();
    b.PushTransform({-0.045f, 0.05f, 0.0f}).Cylinder(0.058f, 0.24f, 14, 0.012f);
    b.PopTransform();
    // A rounded toe and a folded-over cuff.
    b.PushTransform({0.13f, -0.09f, 0.0f}, {}, {1.0f, 0.7f, 0.95f}).Sphere(0.058f, 12, 8);
    b.PopTransform();
    b.PushTransform({-0.045f, 0.16f, 0.0f}).Cylinder(0.064f, 0.035f, 14, 0.008f);
    b.PopTransform();
    Use(b, ByTier(tier, kWhite, Matte("#E4572E"), Matte("#8338EC")));
    for (int i = 0; i < 3; ++i) {
        // Three bars at heights -0.045, 0.005 and 0.055. They are wider than the shaft at this
        // point, so their ends show on both sides.
        b.PushTransform({0.0f, -0.045f + 0.05f * static_cast<float>(i), 0.0f}, {0.0f, 0.0f, 20.0f});
        b.Box({0.012f, 0.012f, 0.1f});
        b.PopTransform();
    }
    // Tests for exactly tier 1: the cap belongs to the steel boot and is left off the gold one. It
    // reaches x 0.195, just past the leather toe at 0.188, and so covers it.
    if (tier == 1) {
        Use(b, kSteel);
        b.PushTransform({0.14f, -0.085f, 0.0f}).Sphere(0.055f, 12, 8);
        b.PopTransform();
    }
    if (tier >= 2) {
        // Cowboy heel and spur.
        Use(b, Matte("#6B3F12"));
        b.PushTransform({-0.07f, -0.135f, 0.0f}).TaperedCylinder(0.025f, 0.035f, 0.05f, 8);
        b.PopTransform();
        Use(b, kChrome);
        // Turned flat about X so that the star lies level behind the heel, like a wheel on the
        // short shank added next.
        b.PushTransform({-0.115f, -0.1f, 0.0f}, {90.0f, 0.0f, 0.0f}).Prism(Star(0.03f), 0.006f);
        b.PopTransform();
        b.PushTransform({-0.08f, -0.1f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.006f, 0.06f, 6);
        b.PopTransform();
    }
}

// A striped watermelon; with stem and leaf; a golden one.
void Watermelon(MeshBuilder& b, int tier) {
    // Stretched along X alone. The cross-section stays round, which lets the stripes below turn
    // about X without sticking out or sinking in.
    const Vector3 shape{1.3f, 1.0f, 1.0f};
    const float r = 0.14f;
    Use(b, ByTier(tier, Matte("#4F9A3A"), Matte("#4F9A3A"), kGold));
    b.PushTransform({}, {}, shape).Sphere(r, 18, 12);
    b.PopTransform();
    // Dark stripes run along the long axis: thin slices of a slightly larger shell.
    Use(b, ByTier(tier, Matte("#2C5E22"), Matte("#2C5E22"), kGoldDark));
    // Each slice shows on both sides of the melon, so six slices 30 degrees apart give twelve
    // stripes. Going on past 180 degrees would put slices on top of earlier ones.
    for (int i = 0; i < 6; ++i) {
        // The scale acts before the turn: a sphere is squashed to a thin disc in Z, made 1.2 %
        // larger than the melon so that its rim breaks the surface, and then rotated into place.
        b.PushTransform({}, {30.0f * static_cast<float>(i), 0.0f, 0.0f},
                        {shape.x * 1.012f, 1.012f, 0.16f});
        b.Sphere(r, 18, 8);
        b.PopTransform();
    }
    if (tier >= 1) {
        Use(b, Matte("#6B4A2A"));
        // Crosses the melon's left end at x -0.182, running from about -0.199 to -0.159, so the
        // stem is rooted inside.
        b.PushTransform({-r * 1.28f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.012f, 0.04f, 6);
        b.PopTransform();
        Use(b, Matte("#7BC950"));
        b.PushTransform({-r * 1.2f, 0.05f, 0.0f}, {0.0f, 0.0f, 25.0f}, {1.0f, 0.25f, 0.6f})
            .Sphere(0.06f, 8, 5, false);
        b.PopTransform();
    }
}

// A claw hammer; a steel hammer with a rubber grip; a golden sledgehammer.
void Hammer(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#C68B4E"), Matte("#C68B4E"), Matte("#5A2E12")));
    // Runs from y -0.19 to 0.11, far enough to end inside either head, both of which start at
    // 0.09.
    b.PushTransform({0.0f, -0.04f, 0.0f}).Cylinder(0.022f, 0.3f, 10, 0.005f);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kInk, Matte("#E4572E"), Matte("#8338EC")));
        // The sleeve covers the lowest 0.1 of the handle and is 6 mm thicker in radius, so the
        // wood disappears under it.
        b.PushTransform({0.0f, -0.14f, 0.0f}).Cylinder(0.028f, 0.1f, 10, 0.008f);
        b.PopTransform();
    }
    const Finish head = ByTier(tier, kIron, kSteel, kGold);
    Use(b, head);
    // The gold tier swaps the claw head for a sledge head, centred on the handle, and returns
    // before the claw is built.
    if (tier >= 2) {
        b.PushTransform({0.0f, 0.14f, 0.0f}).ChamferBox({0.24f, 0.1f, 0.1f}, 0.02f, 2);
        b.PopTransform();
        // Round striking faces at both ends of the sledge.
        for (float x : {-0.13f, 0.13f}) {
            b.PushTransform({x, 0.14f, 0.0f}, {0.0f, 0.0f, 90.0f})
                .Cylinder(0.046f, 0.03f, 16, 0.006f);
            b.PopTransform();
        }
        Use(b, kGoldDark);
        for (float x : {-0.1f, 0.1f}) {
            // Collars 2 mm proud of the head on each side, wrapping it near both ends.
            b.PushTransform({x, 0.14f, 0.0f}).Box({0.02f, 0.104f, 0.104f});
            b.PopTransform();
        }
        // A star stamped on both faces of the head.
        Use(b, Matte("#E4572E"));
        // Depth 0.008 about z 0.052 spans 0.048 to 0.056; the head's face is at 0.05, so the star
        // is anchored and still stands out.
        for (float z : {-0.052f, 0.052f}) {
            b.PushTransform({0.0f, 0.14f, z}).Prism(Star(0.035f), 0.008f);
            b.PopTransform();
        }
        return;
    }
    b.PushTransform({0.02f, 0.12f, 0.0f}).ChamferBox({0.16f, 0.06f, 0.06f}, 0.01f);
    b.PopTransform();
    b.PushTransform({0.115f, 0.12f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.034f, 0.04f, 12, 0.005f);
    b.PopTransform();
    // The claw: two curved prongs.
    for (float z : {-0.014f, 0.014f}) {
        b.PushTransform({-0.09f, 0.105f, z}, {0.0f, 0.0f, 35.0f})
            .ChamferBox({0.07f, 0.022f, 0.016f}, 0.005f);
        b.PopTransform();
    }
}

// A ribbed pumpkin; a jack-o'-lantern; a golden lantern with a glowing face.
void Pumpkin(MeshBuilder& b, int tier) {
    const float r = 0.17f;
    const Finish skin = ByTier(tier, Matte("#F28C28"), Matte("#F27B1A"), kGold);
    Use(b, skin);
    // Eight stretched balls on a ring of radius 0.0595 overlap in the middle, and the creases
    // between them form the ribs. The outermost point is about 0.165 from the axis.
    for (int i = 0; i < 8; ++i) {
        float a = 45.0f * static_cast<float>(i) * Mathf::Deg2Rad;
        b.PushTransform({std::cos(a) * r * 0.35f, 0.0f, std::sin(a) * r * 0.35f},
                        {0.0f, -45.0f * static_cast<float>(i), 0.0f}, {0.62f, 0.82f, 0.62f});
        b.Sphere(r, 14, 10);
        b.PopTransform();
    }
    Use(b, Matte("#5E7D2A"));
    b.PushTransform({0.0f, r * 0.8f, 0.0f}, {0.0f, 0.0f, 12.0f})
        .TaperedCylinder(0.025f, 0.016f, 0.07f, 7);
    b.PopTransform();
    if (tier >= 1) {
        // The carved face towards -Z (the player's side when it rests).
        Use(b, tier >= 2 ? kSpark : kInk);
        // Puts the features on the lobe that faces -Z. With a depth of 0.03 they reach from -0.143
        // to -0.173, a little past the lobe's front at -0.165. The carving is thus a raised shape
        // in a dark or glowing finish, not a cut.
        const float zFace = -r * 0.93f;
        for (float x : {-0.05f, 0.05f}) {
            b.PushTransform({x, 0.03f, zFace})
                .Prism({{-0.025f, -0.018f}, {0.025f, -0.018f}, {0.0f, 0.025f}}, 0.03f);
            b.PopTransform();
        }
        // One concave outline for the grin: the upper edge dips twice and comes back to the
        // middle, and the lowest point closes it below.
        b.PushTransform({0.0f, -0.045f, zFace})
            .Prism({{-0.07f, 0.01f},
                    {-0.035f, -0.02f},
                    {0.0f, 0.0f},
                    {0.035f, -0.02f},
                    {0.07f, 0.01f},
                    {0.0f, -0.035f}},
                   0.03f);
        b.PopTransform();
        Use(b, Matte("#7BC950"));
        b.PushTransform({0.04f, r * 0.82f, 0.0f}, {0.0f, 0.0f, -30.0f}, {1.0f, 0.2f, 0.6f})
            .Sphere(0.04f, 8, 5, false);
        b.PopTransform();
    }
}

// A toaster with slots and lever; chrome with toast; gold with toast.
void Toaster(MeshBuilder& b, int tier) {
    const Finish shell = ByTier(tier, Matte("#F1E3C8"), kChrome, kGold);
    Use(b, shell).ChamferBox({0.28f, 0.18f, 0.16f}, 0.045f, 3);
    Use(b, kInk);
    for (float z : {-0.035f, 0.035f}) {
        // Dark bars, not openings: they rise 2 mm above the shell's top at 0.09 and read as slots
        // from above.
        b.PushTransform({0.0f, 0.086f, z}).Box({0.2f, 0.012f, 0.025f});
        b.PopTransform();
    }
    Use(b, ByTier(tier, Matte("#E4572E"), kInk, Matte("#E4572E")));
    b.PushTransform({0.148f, 0.03f, 0.0f}).ChamferBox({0.02f, 0.025f, 0.05f}, 0.006f);
    b.PopTransform();
    Use(b, ByTier(tier, kIron, kInk, kGoldDark));
    b.PushTransform({0.0f, -0.095f, 0.0f}).ChamferBox({0.26f, 0.012f, 0.14f}, 0.005f);
    b.PopTransform();
    if (tier >= 1) {
        for (float z : {-0.035f, 0.035f}) {
            // Set again on each pass because the crust changes the finish; moving it out of the
            // loop would turn the second slice crust-coloured.
            Use(b, Matte("#D9A25F"));
            b.PushTransform({0.0f, 0.115f, z}).ChamferBox({0.16f, 0.07f, 0.018f}, 0.015f);
            b.PopTransform();
            Use(b, Matte("#8B5A2B"));
            // The browned top is slightly larger than the slice in length and thickness, so it
            // encloses the upper edge instead of sharing its faces.
            b.PushTransform({0.0f, 0.145f, z}).ChamferBox({0.165f, 0.014f, 0.02f}, 0.006f);
            b.PopTransform();
        }
    }
}

// A faceted rock; a mossy boulder; a gold nugget.
void Stone(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#8D8F94"), Matte("#7E8086"), kGold));
    // A coarse 7 by 5 ball, stretched unevenly and turned, gives broad facets. Two smaller ones
    // sunk into it break up the outline, so the rock isn't an obvious ball.
    b.PushTransform({}, {12.0f, 30.0f, 8.0f}, {1.15f, 0.85f, 1.0f}).Sphere(0.12f, 7, 5, false);
    b.PopTransform();
    b.PushTransform({0.05f, 0.03f, 0.02f}, {40.0f, 10.0f, 20.0f}, {0.9f, 0.8f, 0.9f})
        .Sphere(0.08f, 6, 4, false);
    b.PopTransform();
    b.PushTransform({-0.06f, -0.02f, -0.03f}, {-20.0f, 50.0f, 10.0f}).Sphere(0.075f, 6, 4, false);
    b.PopTransform();
    // Moss is for the middle tier alone; the gold nugget goes without it. The flattened cap lies
    // over the top and peeks out of the rock.
    if (tier == 1) {
        Use(b, Matte("#6FAF3C"));
        b.PushTransform({0.0f, 0.075f, 0.0f}, {5.0f, 0.0f, 0.0f}, {1.1f, 0.35f, 0.95f})
            .Sphere(0.1f, 8, 4, false);
        b.PopTransform();
    }
    if (tier >= 2) {
        Use(b, Finish{Color::FromHex("#FFE58A"), kMetal});
        b.PushTransform({0.02f, 0.07f, -0.06f}, {30.0f, 20.0f, 0.0f}).Sphere(0.03f, 5, 3, false);
        b.PopTransform();
    }
}

// A dumbbell: bar and plates; more chrome plates; gold.
void Dumbbell(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, kIron, kChrome, kGoldDark));
    b.PushTransform({}, {0.0f, 0.0f, 90.0f}).Cylinder(0.02f, 0.36f, 10);
    b.PopTransform();
    Use(b, ByTier(tier, kInk, kSteel, kGold));
    // Two, three or four plates on each side, depending on the tier.
    const int plates = 2 + tier;
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < plates; ++i) {
            // Mirrored through side. Centres step outwards by 0.032 for plates 0.03 thick, which
            // leaves a 2 mm groove between neighbours, while the radius drops by 0.01 each time:
            // 0.085, 0.075, 0.065, 0.055.
            float x = side * (0.1f + 0.032f * static_cast<float>(i));
            float radius = 0.085f - 0.01f * static_cast<float>(i);
            b.PushTransform({x, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f})
                .Cylinder(radius, 0.03f, 16, 0.006f);
            b.PopTransform();
        }
    Use(b, ByTier(tier, Matte("#E4572E"), Matte("#3A86FF"), Matte("#8338EC")));
    // A thicker sleeve over the bar between the innermost plates, from -0.05 to 0.05, where the
    // hand goes.
    b.PushTransform({}, {0.0f, 0.0f, 90.0f}).Cylinder(0.026f, 0.1f, 10);
    b.PopTransform();
}

// A wrapped present with ribbon and bow; blue and silver; purple and gold.
void Present(MeshBuilder& b, int tier) {
    const float s = 0.22f;
    Use(b, ByTier(tier, Matte("#E4572E"), Matte("#3A86FF"), Matte("#8338EC")))
        .ChamferBox({s, s * 0.85f, s}, 0.012f);
    const Finish ribbon = ByTier(tier, Matte("#FFD166"), kChrome, kGold);
    Use(b, ribbon);
    // Two boxes stand in for the ribbon, one wrapping the parcel along X, the next along Z. Both
    // are about 1 mm proud of the paper and cross on the lid.
    b.Box({s * 1.01f, s * 0.86f, 0.035f});
    b.Box({0.035f, s * 0.86f, s * 1.01f});
    const float top = s * 0.425f;
    const float loop = tier >= 2 ? 0.06f : 0.045f;
    for (float a : {45.0f, -45.0f}) {
        // Stands a ring upright, squeezes it to half its width and turns it 45 degrees either way,
        // so that the two loops cross. Lifting it by 0.8 of its radius leaves the bottom sunk into
        // the lid, which ties the bow to the parcel.
        b.PushTransform({0.0f, top + loop * 0.8f, 0.0f}, {0.0f, a, 90.0f}, {1.0f, 1.0f, 0.5f})
            .Torus(loop, 0.012f, 14, 5);
        b.PopTransform();
    }
    // The knot hides the place where the loops cross and enter the lid.
    b.PushTransform({0.0f, top + 0.01f, 0.0f}).Sphere(0.022f, 8, 6);
    b.PopTransform();
    if (tier >= 2) {
        // A gold star tag hanging on the front.
        Use(b, kGold);
        b.PushTransform({0.05f, 0.02f, -s * 0.52f}, {0.0f, 0.0f, 12.0f}).Prism(Star(0.04f), 0.01f);
        b.PopTransform();
    }
}

// A round black bomb with cap and lit fuse; with metal bands; gold with red bands.
void Bomb(MeshBuilder& b, int tier) {
    const float r = 0.15f;
    // The middle tier changes slot as well as colour: a dark metal in place of matte black.
    Use(b, ByTier(tier, kInk, Finish{Color::FromHex("#2E3440"), kMetal}, kGold)).Sphere(r, 20, 14);
    Use(b, ByTier(tier, kIron, kSteel, kGoldDark));
    // The cap spans y 0.1175 to 0.1675, so its lower half is inside the ball.
    b.PushTransform({0.0f, r * 0.95f, 0.0f}).Cylinder(0.045f, 0.05f, 12, 0.006f);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kSteel, kSteel, Matte("#E4572E")));
        // One band round the equator and, after a quarter turn, one facing the viewer. The tube is
        // centred on the surface, so half of it shows.
        b.Torus(r * 1.0f, 0.012f, 28, 6);
        b.PushTransform({}, {90.0f, 0.0f, 0.0f}).Torus(r * 1.0f, 0.012f, 28, 6);
        b.PopTransform();
    }
    if (tier >= 2) {
        // Gold rivets along the bands.
        Use(b, kGoldDark);
        for (int i = 0; i < 8; ++i) {
            float a = 45.0f * static_cast<float>(i) * Mathf::Deg2Rad;
            // At height 0 the rivets follow the equator band only, slightly outside its centre
            // line, one per 45 degrees.
            b.PushTransform({std::cos(a) * r * 1.02f, 0.0f, std::sin(a) * r * 1.02f})
                .Sphere(0.014f, 6, 4);
            b.PopTransform();
        }
    }
    // A white shine spot keeps the black ball readable.
    Use(b, kWhite);
    b.PushTransform({-0.06f, 0.07f, -0.1f}, {}, {1.0f, 1.0f, 0.4f}).Sphere(0.025f, 8, 6);
    b.PopTransform();
    // The base, 0.1425 + 0.025, is exactly the top of the cap. If the cap's height changes, this
    // has to follow.
    Fuse(b, {0.0f, r * 0.95f + 0.025f, 0.0f}, 0.09f, 0.008f, 25.0f);
}

// Plastic-explosive blocks with tape and a timer; more blocks and wires; a gold case.
void C4(MeshBuilder& b, int tier) {
    // Enlarges everything added up to the last PopTransform of the function by 1.3, so the sizes
    // below are before that factor.
    b.PushTransform({}, {}, {1.3f, 1.3f, 1.3f});
    const int blocks = 2 + tier;
    const float w = 0.075f;
    const float total = w * static_cast<float>(blocks);
    Use(b, ByTier(tier, Matte("#C9BE8F"), Matte("#A9B27A"), Matte("#C9BE8F")));
    for (int i = 0; i < blocks; ++i) {
        // Lays the blocks out symmetrically about x = 0. Two blocks of 0.075 make a total of 0.15
        // and centres at -0.0375 and 0.0375.
        float x = -total * 0.5f + w * (static_cast<float>(i) + 0.5f);
        // 6 % narrower than its place in the row, which leaves a seam between blocks.
        b.PushTransform({x, 0.0f, 0.0f}).ChamferBox({w * 0.94f, 0.08f, 0.15f}, 0.01f);
        b.PopTransform();
    }
    Use(b, ByTier(tier, kInk, kInk, kGold));
    for (float z : {-0.045f, 0.045f}) {
        // Follows the row's length, so the tape still wraps the whole pack when a tier adds
        // blocks; 3 mm longer at each end and 2 mm proud above and below.
        b.PushTransform({0.0f, 0.0f, z}).Box({total + 0.006f, 0.084f, 0.02f});
        b.PopTransform();
    }
    // The timer box on top with its red display.
    Use(b, ByTier(tier, kIron, kIron, kGoldDark));
    b.PushTransform({0.0f, 0.055f, 0.0f}).ChamferBox({0.09f, 0.03f, 0.06f}, 0.006f);
    b.PopTransform();
    Use(b, kRedGlow);
    // Pokes 3 mm out of the timer box, whose top is at 0.07.
    b.PushTransform({0.0f, 0.071f, -0.005f}).Box({0.06f, 0.004f, 0.03f});
    b.PopTransform();
    if (tier >= 1) {
        const Finish wires[] = {Matte("#E4572E"), Matte("#3A86FF"), Matte("#FFD166")};
        for (int i = 0; i < 3; ++i) {
            Use(b, wires[i]);
            float z = -0.02f + 0.02f * static_cast<float>(i);
            // Three wires side by side at z -0.02, 0 and 0.02, tilted down from the timer towards
            // the blocks.
            b.PushTransform({0.055f, 0.05f, z}, {0.0f, 0.0f, -60.0f}).Cylinder(0.005f, 0.07f, 6);
            b.PopTransform();
        }
    }
    if (tier >= 2) {
        Use(b, kGold);
        for (float x : {-total * 0.5f, total * 0.5f})
            for (float z : {-0.075f, 0.075f}) {
                // Four corner posts, placed from the total length and therefore moving outwards
                // with the number of blocks.
                b.PushTransform({x, 0.0f, z}).ChamferBox({0.02f, 0.09f, 0.02f}, 0.004f);
                b.PopTransform();
            }
    }
    b.PopTransform();
}

// A bundle of dynamite sticks with tape and a lit fuse; five sticks; seven with an alarm clock.
void Dynamite(MeshBuilder& b, int tier) {
    const int sticks = tier == 0 ? 3 : (tier == 1 ? 5 : 7);
    const float r = 0.032f;
    const float h = 0.26f;
    // Stick centres in the cross-section: x of the pair becomes the mesh's z and y stays y. Three
    // sticks form a triangle, five a row of three with two on top, seven a ring of six round a
    // middle one. Neighbours are about two radii apart, so they touch.
    std::vector<Vector2> at;
    if (sticks == 3)
        at = {{-r, -r * 0.55f}, {r, -r * 0.55f}, {0.0f, r * 1.2f}};
    else if (sticks == 5)
        at = {{-2.0f * r, 0.0f}, {0.0f, 0.0f}, {2.0f * r, 0.0f}, {-r, 1.7f * r}, {r, 1.7f * r}};
    else
        at = {{-2.0f * r, 0.0f}, {0.0f, 0.0f},    {2.0f * r, 0.0f}, {-r, 1.7f * r},
              {r, 1.7f * r},     {-r, -1.7f * r}, {r, -1.7f * r}};
    for (const Vector2& p : at) {
        // The sticks lie along X.
        Use(b, Matte("#D7263D"));
        b.PushTransform({0.0f, p.y, p.x}, {0.0f, 0.0f, 90.0f}).Cylinder(r, h, 12, 0.004f);
        b.PopTransform();
        Use(b, Matte("#F1E3C8"));
        for (float x : {-h * 0.5f, h * 0.5f}) {
            // Pale discs 30 % smaller than the stick, 3 mm out of either end, show the filling
            // inside the red wrapper.
            b.PushTransform({x, p.y, p.x}, {0.0f, 0.0f, 90.0f}).Cylinder(r * 0.7f, 0.006f, 12);
            b.PopTransform();
        }
    }
    // Finds the top of the bundle from the layout, so the clock still rests on it if the sticks
    // are rearranged. The layouts with seven sticks give 1.7 * 0.032 + 0.032, about 0.086.
    float extent = 0.0f;
    for (const Vector2& p : at) extent = std::max(extent, std::abs(p.y) + r);
    // Tape wraps each stick twice.
    Use(b, ByTier(tier, kInk, kInk, kGold));
    for (const Vector2& p : at)
        for (float x : {-0.06f, 0.06f}) {
            b.PushTransform({x, p.y, p.x}, {0.0f, 0.0f, 90.0f}).Cylinder(r * 1.08f, 0.032f, 12);
            b.PopTransform();
        }
    if (tier >= 2) {
        // An alarm clock strapped on top.
        Use(b, kGold);
        // The clock's centre is 0.035 above the bundle but its radius is 0.045, so the rim sinks 1
        // cm in and the clock doesn't hover.
        b.PushTransform({0.0f, extent + 0.035f, 0.0f}, {90.0f, 0.0f, 0.0f})
            .Cylinder(0.045f, 0.025f, 16, 0.004f);
        b.PopTransform();
        Use(b, kWhite);
        b.PushTransform({0.0f, extent + 0.035f, -0.013f}, {90.0f, 0.0f, 0.0f})
            .Cylinder(0.036f, 0.004f, 16);
        b.PopTransform();
        Use(b, kGoldDark);
        for (float x : {-0.03f, 0.03f}) {
            b.PushTransform({x, extent + 0.078f, 0.0f}, {}, {1.0f, 0.6f, 1.0f})
                .Sphere(0.017f, 8, 5);
            b.PopTransform();
        }
    }
    // Starts at the right-hand end of the bundle. The negative curl bends it back over the sticks,
    // and at -105 degrees the last piece already points slightly down.
    Fuse(b, {h * 0.5f, 0.0f, 0.0f}, 0.07f, 0.006f, -35.0f);
}

// A pineapple grenade with grooves, lever and pin ring; dark steel; gold.
void Grenade(MeshBuilder& b, int tier) {
    // Drawn a third larger than life so it reads at the bottom of the screen.
    b.PushTransform({}, {}, {1.35f, 1.35f, 1.35f});
    const Finish body =
        ByTier(tier, Matte("#5F6B3A"), Finish{Color::FromHex("#3D4A52"), kMetal}, kGold);
    Use(b, body);
    // A ball of radius 0.065 stretched upwards, so its half height is about 0.081; the ring
    // formula below relies on that figure.
    b.PushTransform({}, {}, {1.0f, 1.25f, 1.0f}).Sphere(0.065f, 14, 10);
    b.PopTransform();
    Use(b, ByTier(tier, Matte("#48522C"), Matte("#283238"), kGoldDark));
    for (int i = -1; i <= 1; ++i) {
        float y = 0.028f * static_cast<float>(i);
        // The ellipsoid's radius at height y, so the ring hugs the body: 0.065 at the middle,
        // about 0.061 at y 0.028. The height has to stay under 0.081, or the root would be taken
        // of a negative number.
        float ring = 0.065f * std::sqrt(1.0f - (y / 0.081f) * (y / 0.081f));
        b.PushTransform({0.0f, y, 0.0f}).Torus(ring, 0.006f, 20, 5);
        b.PopTransform();
    }
    Use(b, ByTier(tier, kSteel, kSteel, kChrome));
    b.PushTransform({0.0f, 0.088f, 0.0f}).Cylinder(0.022f, 0.03f, 10, 0.004f);
    b.PopTransform();
    // The lever runs down one side.
    b.PushTransform({0.03f, 0.05f, 0.0f}, {0.0f, 0.0f, -18.0f})
        .ChamferBox({0.014f, 0.09f, 0.022f}, 0.004f);
    b.PopTransform();
    b.PushTransform({-0.03f, 0.098f, 0.0f}, {90.0f, 0.0f, 0.0f}).Torus(0.018f, 0.004f, 14, 4);
    b.PopTransform();
    if (tier >= 2) {
        Use(b, Matte("#E4572E"));
        b.PushTransform({0.0f, 0.0f, -0.067f}).Prism(Star(0.025f), 0.01f);
        b.PopTransform();
    }
    // Closes the enlarging transform from the start of the function.
    b.PopTransform();
}

// A wooden keg with iron hoops; oak with brass hoops and a tap; gold-hooped dark wood.
void Barrel(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#A8703E"), Matte("#7A4A26"), Matte("#4E2A14")));
    // Pairs of radius and height, from bottom to top, spun into 18 sides. Starting and ending at
    // radius 0 closes the two lids.
    b.Lathe({{0.0f, -0.16f},
             {0.1f, -0.16f},
             {0.125f, -0.08f},
             {0.13f, 0.0f},
             {0.125f, 0.08f},
             {0.1f, 0.16f},
             {0.0f, 0.16f}},
            18, true);
    Use(b, ByTier(tier, kIron, Finish{Color::FromHex("#C8A052"), kMetal}, kGold));
    for (float y : {-0.12f, 0.12f}) {
        // The profile narrows to 0.1125 at this height, so a hoop of 0.113 lies half in the wood.
        // Changing the profile means adjusting the hoops too.
        b.PushTransform({0.0f, y, 0.0f}).Torus(0.113f, 0.008f, 22, 4);
        b.PopTransform();
    }
    if (tier >= 1) {
        for (float y : {-0.04f, 0.04f}) {
            // The inner pair needs a wider ring, 0.129, as the barrel bulges to about 0.1275 here.
            b.PushTransform({0.0f, y, 0.0f}).Torus(0.129f, 0.007f, 22, 4);
            b.PopTransform();
        }
        Use(b, kSteel);
        b.PushTransform({0.0f, -0.07f, -0.13f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.014f, 0.04f, 8);
        b.PopTransform();
    }
    if (tier >= 2) {
        Use(b, kGold);
        b.PushTransform({0.0f, 0.05f, -0.128f}).Prism(Star(0.035f), 0.008f);
        b.PopTransform();
    }
}

// A twin-bell alarm clock; chrome bells and a red case; a gold case with a glowing face.
void Clock(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#3A86FF"), Matte("#D7263D"), kGold));
    // The quarter turn about X faces the round case towards the viewer; its front is at z -0.03.
    b.PushTransform({}, {90.0f, 0.0f, 0.0f}).Cylinder(0.1f, 0.06f, 20, 0.01f);
    b.PopTransform();
    Use(b, tier >= 2 ? Finish{Color::FromHex("#FFF6D8"), kGlow} : kWhite);
    b.PushTransform({0.0f, 0.0f, -0.031f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.085f, 0.004f, 20);
    b.PopTransform();
    Use(b, kInk);
    // Centred half its length above the middle, so the hand starts at the clock's centre. The
    // hands lie from z -0.037 to -0.033, right on the dial.
    b.PushTransform({0.0f, 0.025f, -0.035f}).Box({0.008f, 0.05f, 0.004f});
    b.PopTransform();
    b.PushTransform({0.02f, 0.0f, -0.035f}, {0.0f, 0.0f, 60.0f}).Box({0.006f, 0.04f, 0.004f});
    b.PopTransform();
    Use(b, ByTier(tier, kSteel, kChrome, kGoldDark));
    for (float side : {-1.0f, 1.0f}) {
        // side mirrors position and tilt together, so the bells lean apart and, below, the feet
        // spread as a matching pair.
        b.PushTransform({side * 0.06f, 0.1f, 0.0f}, {0.0f, 0.0f, -side * 30.0f})
            .Sphere(0.035f, 10, 6);
        b.PopTransform();
        b.PushTransform({side * 0.06f, -0.1f, 0.0f}, {0.0f, 0.0f, side * 20.0f})
            .Cylinder(0.008f, 0.04f, 6);
        b.PopTransform();
    }
    b.PushTransform({0.0f, 0.125f, 0.0f}).Cylinder(0.006f, 0.03f, 6);
    b.PopTransform();
    if (tier >= 1) {
        // The rim round the dial shares the bells' finish, since no other has been set in between.
        b.PushTransform({0.0f, 0.0f, -0.03f}, {90.0f, 0.0f, 0.0f}).Torus(0.092f, 0.008f, 24, 5);
        b.PopTransform();
    }
}

// A boxy old television with a curved screen and knobs; wood-panelled; gold with a glowing
// screen.
void CRT(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#BDB6A5"), Matte("#7A4A26"), kGold));
    b.ChamferBox({0.34f, 0.28f, 0.3f}, 0.03f, 2);
    Use(b, kInk);
    // Shifted to the left by 0.03 to leave a strip on the right for the knobs at x 0.13.
    b.PushTransform({-0.03f, 0.0f, -0.151f}).ChamferBox({0.24f, 0.2f, 0.01f}, 0.02f);
    b.PopTransform();
    Use(b, tier >= 2 ? Finish{Color::FromHex("#9FE7FF"), kGlow}
                     : Finish{Color::FromHex("#3F5A66"), kMetal});
    // A ball flattened to 12 % of its depth gives the bulging glass: 0.1 becomes 0.012, reaching
    // to z -0.17.
    b.PushTransform({-0.03f, 0.0f, -0.158f}, {}, {1.0f, 0.85f, 0.12f}).Sphere(0.1f, 14, 8);
    b.PopTransform();
    Use(b, ByTier(tier, kIron, kSteel, kGoldDark));
    for (float y : {0.05f, -0.02f}) {
        b.PushTransform({0.13f, y, -0.155f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.015f, 0.015f, 10);
        b.PopTransform();
    }
    // The rabbit-ear antenna.
    for (float a : {-30.0f, 30.0f}) {
        // Two nested transforms: this one puts the pivot on the top of the case and tilts it, and
        // the next lifts the rod by half its length. The rod thus leans about its foot instead of
        // its middle. Both have to be popped.
        b.PushTransform({0.0f, 0.14f, 0.05f}, {0.0f, 0.0f, a});
        b.PushTransform({0.0f, 0.07f, 0.0f}).Cylinder(0.004f, 0.14f, 6);
        b.PopTransform();
        b.PopTransform();
    }
    if (tier >= 1) {
        Use(b, ByTier(tier, kInk, Matte("#3C2414"), kGoldDark));
        for (float x : {-0.13f, 0.13f}) {
            b.PushTransform({x, -0.16f, 0.0f}).Cylinder(0.015f, 0.04f, 8);
            b.PopTransform();
        }
    }
}

// A bundle of rockets with cones and a fuse; more rockets with stripes; gold-tipped.
void Fireworks(MeshBuilder& b, int tier) {
    const int count = 3 + tier;
    const Finish bodies[] = {Matte("#D7263D"), Matte("#3A86FF"), Matte("#FFD166"), Matte("#06D6A0"),
                             Matte("#8338EC")};
    for (int i = 0; i < count; ++i) {
        // Spreads the rockets evenly on a ring whatever their number: 120 degrees apart for three,
        // 72 for five.
        float a = 360.0f / static_cast<float>(count) * static_cast<float>(i) * Mathf::Deg2Rad;
        Vector3 at{std::cos(a) * 0.045f, 0.0f, std::sin(a) * 0.045f};
        // Chosen anew for each rocket, as the nose below changes the finish. The remainder keeps
        // the index inside the five colours.
        Use(b, bodies[i % 5]);
        b.PushTransform(at).Cylinder(0.028f, 0.22f, 10);
        b.PopTransform();
        Use(b, ByTier(tier, kWhite, kChrome, kGold));
        b.PushTransform(at + Vector3{0.0f, 0.11f, 0.0f}).Cone(0.032f, 0.06f, 10);
        b.PopTransform();
        if (tier >= 1) {
            // The stripe takes the nose cone's finish and is 1.5 mm wider than the tube.
            b.PushTransform(at + Vector3{0.0f, 0.02f, 0.0f}).Cylinder(0.0295f, 0.02f, 10);
            b.PopTransform();
        }
    }
    // The guide stick and the wrap that holds the bundle.
    Use(b, Matte("#C68B4E"));
    b.PushTransform({0.0f, -0.12f, 0.0f}).Cylinder(0.008f, 0.14f, 6);
    b.PopTransform();
    Use(b, ByTier(tier, Matte("#F1E3C8"), kSteel, kGoldDark));
    // The tubes reach out to 0.045 + 0.028 = 0.073, so a ring of 0.076 with a 0.008 tube grips
    // them from outside.
    b.PushTransform({0.0f, -0.06f, 0.0f}).Torus(0.076f, 0.008f, 20, 4);
    b.PopTransform();
    // Begins at the lower back of the bundle; with a curl of 30 the last piece ends up level.
    Fuse(b, {0.0f, -0.11f, 0.07f}, 0.06f, 0.005f, 30.0f);
}

// A clothes iron with handle and a steam plate; chrome; gold with a glowing dial.
void Iron(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#4CC9F0"), Matte("#F72585"), kGold));
    // The side outline slopes more at the right, which gives the iron its nose towards +X.
    b.PushTransform({0.0f, -0.02f, 0.0f})
        .Prism({{-0.14f, -0.03f}, {0.14f, -0.03f}, {0.09f, 0.04f}, {-0.12f, 0.04f}}, 0.13f);
    b.PopTransform();
    Use(b, ByTier(tier, kSteel, kChrome, kChrome));
    // Bottom of the body and top of this plate meet at y -0.05. The plate is longer and 5 mm
    // deeper on either side, so it shows as a rim.
    b.PushTransform({0.0f, -0.06f, 0.0f})
        .Prism({{-0.145f, -0.01f}, {0.16f, -0.01f}, {0.13f, 0.01f}, {-0.14f, 0.01f}}, 0.14f);
    b.PopTransform();
    Use(b, ByTier(tier, kInk, kInk, kGoldDark));
    b.PushTransform({-0.01f, 0.07f, 0.0f}).ChamferBox({0.16f, 0.025f, 0.035f}, 0.01f);
    b.PopTransform();
    for (float x : {-0.08f, 0.06f}) {
        // Two posts from 0.015 to 0.065 join the body, whose top is at 0.02, to the handle, which
        // starts at 0.0575.
        b.PushTransform({x, 0.04f, 0.0f}).Cylinder(0.012f, 0.05f, 8);
        b.PopTransform();
    }
    Use(b, tier >= 2 ? kRedGlow : kWhite);
    b.PushTransform({0.02f, 0.02f, -0.066f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.018f, 0.006f, 12);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, kInk);
        b.PushTransform({-0.15f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.01f, 0.04f, 6);
        b.PopTransform();
    }
}

// A squeeze bottle of tomato sauce; with a label band; a gold bottle with a red cap.
void Ketchup(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#D62828"), Matte("#D62828"), kGold));
    // The spun profile narrows above y 0.06 into shoulders and closes at radius 0 at both ends.
    b.Lathe({{0.0f, -0.13f},
             {0.05f, -0.13f},
             {0.055f, -0.1f},
             {0.055f, 0.06f},
             {0.04f, 0.1f},
             {0.0f, 0.1f}},
            16, true);
    Use(b, ByTier(tier, kWhite, Matte("#FFFFFF"), Matte("#D62828")));
    // Stands on the bottle's flat top at 0.1 and tapers to 0.13, where the thin nozzle takes over
    // in the same finish.
    b.PushTransform({0.0f, 0.115f, 0.0f}).TaperedCylinder(0.03f, 0.012f, 0.03f, 12);
    b.PopTransform();
    b.PushTransform({0.0f, 0.14f, 0.0f}).Cylinder(0.005f, 0.02f, 6);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kWhite, Matte("#F6E7D2"), kChrome));
        // A sleeve 1.5 mm wider than the bottle. It stays between y -0.055 and 0.015, on the
        // straight part of the side; higher up, the bottle narrows away from it.
        b.PushTransform({0.0f, -0.02f, 0.0f}).Cylinder(0.0565f, 0.07f, 16);
        b.PopTransform();
        Use(b, Matte("#7BC950"));
        b.PushTransform({0.0f, -0.02f, -0.057f}, {}, {1.0f, 1.0f, 0.3f}).Sphere(0.02f, 8, 5);
        b.PopTransform();
    }
}

// A desk phone with a rotary dial and a handset on its cradle; cream and brass; gold.
void OldPhone(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#2B2D33"), Matte("#F1E3C8"), kGold));
    b.PushTransform({0.0f, -0.03f, 0.0f})
        .Prism({{-0.11f, -0.05f}, {0.11f, -0.05f}, {0.08f, 0.04f}, {-0.08f, 0.04f}}, 0.2f);
    b.PopTransform();
    Use(b, ByTier(tier, kWhite, Finish{Color::FromHex("#C8A052"), kMetal}, kChrome));
    b.PushTransform({0.0f, 0.0f, -0.09f}, {70.0f, 0.0f, 0.0f}).Cylinder(0.05f, 0.008f, 18);
    b.PopTransform();
    Use(b, kInk);
    // Eight holes at 40 degree steps cover 0 to 280 degrees and leave a wider gap of 80, as on a
    // rotary dial.
    for (int i = 0; i < 8; ++i) {
        float a = 40.0f * static_cast<float>(i) * Mathf::Deg2Rad;
        b.PushTransform(
             {std::cos(a) * 0.033f, 0.004f + std::sin(a) * 0.011f, -0.095f - std::sin(a) * 0.03f},
             {70.0f, 0.0f, 0.0f})
            .Cylinder(0.007f, 0.01f, 6);
        b.PopTransform();
    }
    // The handset: two cups joined by a grip, resting across the top.
    Use(b, ByTier(tier, Matte("#2B2D33"), Matte("#F1E3C8"), kGold));
    b.PushTransform({0.0f, 0.035f, 0.02f}).Capsule(0.02f, 0.26f, 10, 4);
    b.PopTransform();
    for (float x : {-0.11f, 0.11f}) {
        b.PushTransform({x, 0.04f, 0.02f}).ChamferBox({0.05f, 0.035f, 0.06f}, 0.012f);
        b.PopTransform();
    }
    if (tier >= 1) {
        Use(b, ByTier(tier, kSteel, Finish{Color::FromHex("#C8A052"), kMetal}, kGoldDark));
        // A plinth under the foot of the body, a little larger than it in width and depth.
        b.PushTransform({0.0f, -0.075f, 0.0f}).ChamferBox({0.23f, 0.012f, 0.21f}, 0.004f);
        b.PopTransform();
    }
}

// A round piggy bank with snout, ears, legs and coin slot; blue china; gold.
void Piggybank(MeshBuilder& b, int tier) {
    const Finish skin =
        ByTier(tier, Matte("#F4A6B8"), Finish{Color::FromHex("#7FB3E8"), kMetal}, kGold);
    Use(b, skin);
    // The body is stretched along X because the pig looks that way: snout and eyes are at the +X
    // end.
    b.PushTransform({}, {}, {1.25f, 1.0f, 1.0f}).Sphere(0.11f, 16, 10);
    b.PopTransform();
    b.PushTransform({0.14f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.04f, 0.035f, 12, 0.006f);
    b.PopTransform();
    for (float z : {-0.05f, 0.05f}) {
        b.PushTransform({0.08f, 0.09f, z}, {0.0f, 0.0f, -20.0f}).Cone(0.025f, 0.04f, 6, false);
        b.PopTransform();
        // Nested in the ear loop, so four legs come from two sides and two ends.
        for (float x : {-0.07f, 0.07f}) {
            b.PushTransform({x, -0.1f, z}).Cylinder(0.022f, 0.04f, 8);
            b.PopTransform();
        }
    }
    Use(b, kInk);
    // Laid along X and raised barely above the back at 0.11; the coin of the top tier stands in
    // line with it.
    b.PushTransform({0.0f, 0.108f, 0.0f}).Box({0.05f, 0.006f, 0.01f});
    b.PopTransform();
    for (float z : {-0.035f, 0.035f}) {
        b.PushTransform({0.12f, 0.04f, z}).Sphere(0.009f, 6, 4);
        b.PopTransform();
    }
    if (tier >= 1) {
        Use(b, ByTier(tier, kWhite, kWhite, Matte("#D7263D")));
        for (int i = 0; i < 5; ++i) {
            // Five dots at -80 to 80 degrees form an arch on the pig's flank, centred on x -0.02.
            float a = (static_cast<float>(i) * 40.0f - 80.0f) * Mathf::Deg2Rad;
            b.PushTransform({-0.02f + std::sin(a) * 0.09f, 0.02f + std::cos(a) * 0.07f, -0.1f}, {},
                            {1.0f, 1.0f, 0.3f})
                .Sphere(0.012f, 6, 4);
            b.PopTransform();
        }
    }
    if (tier >= 2) {
        Use(b, kGoldDark);
        // The coin's lower edge, at 0.103, lies below the top of the slot, so it looks half pushed
        // in.
        b.PushTransform({0.0f, 0.125f, 0.0f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.022f, 0.006f, 14);
        b.PopTransform();
    }
}

// A rubber plunger on a wooden handle; a black cup on steel; gold.
void Plunger(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#C68B4E"), kSteel, kGoldDark));
    b.PushTransform({0.0f, 0.05f, 0.0f}).Cylinder(0.014f, 0.3f, 8);
    b.PopTransform();
    Use(b, ByTier(tier, Matte("#D62828"), kInk, kGold));
    // The profile is written from its own base at 0 and moved down as a whole. It ends at y -0.06,
    // while the handle reaches down to -0.1 and so is fixed inside the cup.
    b.PushTransform({0.0f, -0.14f, 0.0f})
        .Lathe({{0.0f, 0.0f},
                {0.075f, 0.0f},
                {0.07f, 0.03f},
                {0.045f, 0.07f},
                {0.015f, 0.08f},
                {0.0f, 0.08f}},
               16, true);
    b.PopTransform();
    Use(b, ByTier(tier, Matte("#8B5A2B"), Matte("#D62828"), Matte("#8338EC")));
    b.PushTransform({0.0f, 0.2f, 0.0f}).Sphere(0.02f, 10, 6);
    b.PopTransform();
    if (tier >= 1) {
        // The collar comes in the knob's colour, as the finish hasn't changed since.
        b.PushTransform({0.0f, 0.14f, 0.0f}).Cylinder(0.018f, 0.08f, 8);
        b.PopTransform();
    }
}

// A cooking pot with lid and handles; copper; gold.
void Pot(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, kSteel, Finish{Color::FromHex("#C8733A"), kMetal}, kGold));
    b.PushTransform({0.0f, -0.02f, 0.0f}).Cylinder(0.13f, 0.15f, 20, 0.01f);
    b.PopTransform();
    Use(b, ByTier(tier, kChrome, Finish{Color::FromHex("#C8733A"), kMetal}, kGoldDark));
    // Slightly wider than the pot, 0.135 against 0.13, so the lid overhangs the wall.
    b.PushTransform({0.0f, 0.06f, 0.0f})
        .Lathe({{0.0f, 0.0f}, {0.135f, 0.0f}, {0.1f, 0.03f}, {0.0f, 0.035f}}, 20, true);
    b.PopTransform();
    Use(b, kInk);
    b.PushTransform({0.0f, 0.105f, 0.0f}).Cylinder(0.02f, 0.02f, 10);
    b.PopTransform();
    for (float x : {-0.15f, 0.15f}) {
        b.PushTransform({x, 0.02f, 0.0f}).ChamferBox({0.04f, 0.018f, 0.06f}, 0.006f);
        b.PopTransform();
    }
    if (tier >= 1) {
        Use(b, ByTier(tier, kInk, kInk, Matte("#D7263D")));
        // 1.5 mm wider than the pot; the stripe would otherwise lie exactly in the wall.
        b.PushTransform({0.0f, -0.02f, 0.0f}).Cylinder(0.1315f, 0.02f, 20);
        b.PopTransform();
    }
    if (tier >= 2) {
        Use(b, kGold);
        b.PushTransform({0.0f, 0.118f, 0.0f}).Sphere(0.016f, 8, 5);
        b.PopTransform();
    }
}

// A kite-shaped wooden shield with an iron boss and rim; painted in halves; gold-rimmed.
void Shield(MeshBuilder& b, int tier) {
    // The corners run in order round the outline, because the rim loop below joins each one to the
    // next. The point is at the bottom and the shape mirrors about x = 0.
    const std::vector<Vector2> kite = {{0.0f, -0.22f},  {0.14f, -0.06f}, {0.15f, 0.12f},
                                       {0.1f, 0.18f},   {-0.1f, 0.18f},  {-0.15f, 0.12f},
                                       {-0.14f, -0.06f}};
    Use(b, ByTier(tier, Matte("#A8703E"), Matte("#2A9D8F"), Matte("#5A189A")));
    b.Prism(kite, 0.04f);
    if (tier >= 1) {
        // The right half painted in the second colour.
        Use(b, ByTier(tier, kWhite, Matte("#E9C46A"), Matte("#F1E3C8")));
        // The panel is drawn a few millimetres inside the outline and stands 3 mm in front of the
        // board, whose face is at -0.02. The rim hides the strip left bare at the edge.
        b.PushTransform({0.0f, 0.0f, -0.021f})
            .Prism({{0.0f, -0.215f},
                    {0.135f, -0.06f},
                    {0.145f, 0.12f},
                    {0.097f, 0.175f},
                    {0.0f, 0.175f}},
                   0.004f);
        b.PopTransform();
    }
    Use(b, ByTier(tier, kIron, kSteel, kGold));
    b.PushTransform({0.0f, 0.02f, -0.03f}, {}, {1.0f, 1.0f, 0.6f}).Sphere(0.045f, 12, 8);
    b.PopTransform();
    for (size_t i = 0; i < kite.size(); ++i) {
        const Vector2 a = kite[i];
        // The remainder makes the last corner join up with the first and so closes the rim.
        const Vector2 c = kite[(i + 1) % kite.size()];
        const Vector2 mid = (a + c) * 0.5f;
        const Vector2 d = c - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // The rim sets the mesh bounds, and so the collider: the same bits on every processor.
        float ang = PortableMath::Atan2(d.y, d.x) * Mathf::Rad2Deg;
        // One bar per edge, centred on its middle and turned along it. The top edge, from (0.1,
        // 0.18) to (-0.1, 0.18), has length 0.2 and angle 180 about (0, 0.18). The bars are deeper
        // than the board, 0.05 against 0.04, and stick out front and back.
        b.PushTransform({mid.x, mid.y, 0.0f}, {0.0f, 0.0f, ang}).Box({len, 0.018f, 0.05f});
        b.PopTransform();
    }
    if (tier >= 2) {
        // Gold studs round the boss.
        Use(b, kGoldDark);
        for (int i = 0; i < 6; ++i) {
            float a = 60.0f * static_cast<float>(i) * Mathf::Deg2Rad;
            // The ring is centred on y 0.02, the height of the boss, and at 0.085 clears its
            // radius of 0.045.
            b.PushTransform({std::cos(a) * 0.085f, 0.02f + std::sin(a) * 0.085f, -0.022f})
                .Sphere(0.01f, 6, 4);
            b.PopTransform();
        }
    }
}

// A square kitchen basin with a tap; stainless; gold taps on white china.
void Sink(MeshBuilder& b, int tier) {
    const Finish basin = ByTier(tier, kWhite, kChrome, Finish{Color::FromHex("#F7F3EA"), kMetal});
    Use(b, basin);
    // An open basin can't come from one solid here, so it is a floor with four walls whose lower
    // edges sink into it.
    b.PushTransform({0.0f, -0.07f, 0.0f}).ChamferBox({0.34f, 0.03f, 0.26f}, 0.01f);
    b.PopTransform();
    for (float x : {-0.16f, 0.16f}) {
        b.PushTransform({x, 0.0f, 0.0f}).ChamferBox({0.025f, 0.14f, 0.26f}, 0.008f);
        b.PopTransform();
    }
    for (float z : {-0.12f, 0.12f}) {
        b.PushTransform({0.0f, 0.0f, z}).ChamferBox({0.34f, 0.14f, 0.025f}, 0.008f);
        b.PopTransform();
    }
    Use(b, kInk);
    b.PushTransform({0.0f, -0.054f, 0.0f}).Cylinder(0.02f, 0.004f, 12);
    b.PopTransform();
    Use(b, ByTier(tier, kSteel, kSteel, kGold));
    b.PushTransform({0.0f, 0.12f, 0.12f}).Cylinder(0.012f, 0.1f, 8);
    b.PopTransform();
    // The spout starts at the upright pipe on the back wall and runs forward to about z 0.035,
    // over the basin.
    b.PushTransform({0.0f, 0.17f, 0.08f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.01f, 0.09f, 8);
    b.PopTransform();
    if (tier >= 1) {
        for (float x : {-0.06f, 0.06f}) {
            b.PushTransform({x, 0.09f, 0.12f}).Cylinder(0.016f, 0.03f, 8);
            b.PopTransform();
        }
    }
    if (tier >= 2) {
        // A gold plug on its chain.
        Use(b, kGold);
        b.PushTransform({0.06f, -0.05f, -0.04f}).Cylinder(0.022f, 0.01f, 12);
        b.PopTransform();
        for (int i = 0; i < 4; ++i) {
            // Four small balls in a row, 0.02 apart, stand in for the chain.
            b.PushTransform({0.06f + 0.02f * static_cast<float>(i), -0.045f, -0.02f})
                .Sphere(0.005f, 5, 3);
            b.PopTransform();
        }
    }
}

// A garden spade: D-grip, shaft and blade; a steel spade; a golden one.
void Spade(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#C68B4E"), Matte("#2A9D8F"), Matte("#5A2E12")));
    b.PushTransform({0.0f, 0.04f, 0.0f}).Cylinder(0.015f, 0.32f, 8);
    b.PopTransform();
    // A ring turned to face the viewer forms the grip; its lower edge, at 0.195, overlaps the
    // shaft's end at 0.2.
    b.PushTransform({0.0f, 0.24f, 0.0f}, {90.0f, 0.0f, 0.0f}).Torus(0.035f, 0.01f, 14, 5);
    b.PopTransform();
    Use(b, ByTier(tier, kIron, kSteel, kGold));
    // The blade's outline ends in a point at the bottom and covers y -0.28 to -0.12, where the
    // shaft begins.
    b.PushTransform({0.0f, -0.2f, 0.0f})
        .Prism(
            {{-0.07f, 0.08f}, {0.07f, 0.08f}, {0.065f, -0.04f}, {0.0f, -0.08f}, {-0.065f, -0.04f}},
            0.012f);
    b.PopTransform();
    // The socket spans the joint between blade and shaft, which otherwise just touch.
    b.PushTransform({0.0f, -0.11f, 0.0f}).Cylinder(0.02f, 0.04f, 8);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kInk, kInk, kGoldDark));
        b.PushTransform({0.0f, 0.18f, 0.0f}).Cylinder(0.018f, 0.06f, 8);
        b.PopTransform();
    }
}

// A car tyre with tread blocks; with a steel rim; gold rim and white wall.
void Tire(MeshBuilder& b, int tier) {
    Use(b, kInk);
    b.PushTransform({}, {90.0f, 0.0f, 0.0f}).Torus(0.12f, 0.055f, 24, 10);
    b.PopTransform();
    Use(b, Matte("#3A3D44"));
    for (int i = 0; i < 16; ++i) {
        // Kept in degrees for the block's own turn; r holds the same angle in radians for sine and
        // cosine.
        float a = 22.5f * static_cast<float>(i);
        float r = a * Mathf::Deg2Rad;
        // The tyre's outer radius is 0.12 + 0.055 = 0.175. Blocks 0.014 thick at 0.172 are rooted
        // in the rubber and stand out 4 mm, turned so that they face outwards.
        b.PushTransform({std::cos(r) * 0.172f, std::sin(r) * 0.172f, 0.0f}, {0.0f, 0.0f, a})
            .Box({0.014f, 0.03f, 0.09f});
        b.PopTransform();
    }
    if (tier >= 1) {
        Use(b, ByTier(tier, kSteel, kSteel, kGold));
        // The tyre's hole has a radius of 0.065, so a rim of 0.09 fills it and disappears into the
        // rubber.
        b.PushTransform({}, {90.0f, 0.0f, 0.0f}).Cylinder(0.09f, 0.07f, 20);
        b.PopTransform();
        Use(b, ByTier(tier, kIron, kIron, kGoldDark));
        for (int i = 0; i < 5; ++i) {
            float r = 72.0f * static_cast<float>(i) * Mathf::Deg2Rad;
            // Five nuts, 72 degrees apart, on the front of the rim, whose face is at z -0.035.
            b.PushTransform({std::cos(r) * 0.04f, std::sin(r) * 0.04f, -0.036f},
                            {90.0f, 0.0f, 0.0f})
                .Cylinder(0.009f, 0.006f, 6);
            b.PopTransform();
        }
    }
    if (tier >= 2) {
        Use(b, kWhite);
        b.PushTransform({0.0f, 0.0f, -0.05f}, {90.0f, 0.0f, 0.0f}).Torus(0.125f, 0.012f, 24, 4);
        b.PopTransform();
    }
}

// A flashlight with a glowing lens; aluminium; gold.
void Torch(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#F3A712"), kSteel, kGold));
    b.PushTransform({}, {0.0f, 0.0f, 90.0f}).Cylinder(0.03f, 0.24f, 12, 0.004f);
    b.PopTransform();
    // The narrow end equals the barrel's radius and joins it; the turn of -90 degrees sends the
    // wide end towards +X.
    b.PushTransform({0.14f, 0.0f, 0.0f}, {0.0f, 0.0f, -90.0f})
        .TaperedCylinder(0.03f, 0.048f, 0.06f, 14);
    b.PopTransform();
    Use(b, kSpark);
    // Just out of the mouth at x 0.17 and narrower than it, so a ring of the head remains visible
    // round the light.
    b.PushTransform({0.171f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.042f, 0.004f, 14);
    b.PopTransform();
    Use(b, ByTier(tier, kInk, kInk, kGoldDark));
    for (float x : {-0.08f, -0.05f, -0.02f}) {
        b.PushTransform({x, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.032f, 0.012f, 12);
        b.PopTransform();
    }
    // The switch takes the finish of the grip rings.
    b.PushTransform({0.04f, 0.03f, 0.0f}).ChamferBox({0.03f, 0.012f, 0.02f}, 0.004f);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kChrome, kChrome, kChrome));
        b.PushTransform({0.164f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Torus(0.046f, 0.005f, 16, 4);
        b.PopTransform();
    }
}

// A rolling pin with turned handles; marble with steel handles; gold.
void Utensil(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#E0B27A"), Finish{Color::FromHex("#E8E4E0"), kMetal}, kGold));
    // The roller ends at x -0.12 and 0.12, where the handles start; the knobs then swallow the
    // handles' outer ends.
    b.PushTransform({}, {0.0f, 0.0f, 90.0f}).Cylinder(0.038f, 0.24f, 16, 0.006f);
    b.PopTransform();
    Use(b, ByTier(tier, Matte("#A8703E"), kSteel, kGoldDark));
    for (float side : {-1.0f, 1.0f}) {
        b.PushTransform({side * 0.15f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.012f, 0.06f, 8);
        b.PopTransform();
        b.PushTransform({side * 0.19f, 0.0f, 0.0f}, {}, {1.3f, 1.0f, 1.0f}).Sphere(0.02f, 10, 6);
        b.PopTransform();
    }
    if (tier >= 1) {
        Use(b, ByTier(tier, kWhite, Matte("#8A8F99"), Matte("#D7263D")));
        for (float x : {-0.08f, 0.0f, 0.08f}) {
            // Half a millimetre wider than the roller: painted lines rather than rings, yet clear
            // of its surface.
            b.PushTransform({x, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.0385f, 0.008f, 16);
            b.PopTransform();
        }
    }
    if (tier >= 2) {
        Use(b, kGold);
        for (float side : {-1.0f, 1.0f}) {
            b.PushTransform({side * 0.123f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f})
                .Torus(0.02f, 0.005f, 12, 4);
            b.PopTransform();
        }
    }
}

// An open-ended spanner; chrome with a red grip; gold.
void Wrench(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, kIron, kChrome, kGold));
    b.ChamferBox({0.22f, 0.035f, 0.018f}, 0.006f);
    for (float side : {-1.0f, 1.0f}) {
        b.PushTransform({side * 0.125f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f})
            .Cylinder(0.04f, 0.02f, 14, 0.004f);
        b.PopTransform();
    }
    // The jaws' opening at the right end.
    Use(b, kInk);
    // The gap is suggested by a dark block, slightly thicker than the round end so that it shows
    // on both faces, and flush with its outer edge at x 0.165.
    b.PushTransform({0.145f, 0.0f, 0.0f}).Box({0.04f, 0.026f, 0.022f});
    b.PopTransform();
    // Six sides make a hexagon, the nut-shaped hole of the other end.
    b.PushTransform({-0.125f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.018f, 0.022f, 6);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, Matte("#D62828"), Matte("#D62828"), Matte("#8338EC")));
        b.ChamferBox({0.12f, 0.042f, 0.026f}, 0.01f);
    }
    if (tier >= 2) {
        // A star stamped on the grip.
        Use(b, kGoldDark);
        // Anchored in the grip, whose front is at z -0.013, and standing 4 mm out of it.
        b.PushTransform({0.0f, 0.0f, -0.014f}).Prism(Star(0.018f), 0.006f);
        b.PopTransform();
    }
}

// A round layered cake with icing and a cherry; three layers with candles; gold plate.
void Cake(MeshBuilder& b, int tier) {
    const int layers = tier >= 1 ? 2 : 1;
    // The running height of the cake. Each layer moves it up by 0.095, so the topping starts from
    // 0.025 with one layer and from 0.12 with two; cherry, candles and star are placed from this
    // value and follow by themselves.
    float y = -0.07f;
    Use(b, ByTier(tier, kWhite, kChrome, kGold));
    b.PushTransform({0.0f, y - 0.01f, 0.0f}).Cylinder(0.16f, 0.012f, 22);
    b.PopTransform();
    for (int i = 0; i < layers; ++i) {
        // The upper layer is narrower, 0.095 against 0.13, which leaves a step.
        float r = 0.13f - 0.035f * static_cast<float>(i);
        float h = 0.075f;
        Use(b, Matte("#8B5A2B"));
        b.PushTransform({0.0f, y + h * 0.5f, 0.0f}).Cylinder(r, h, 20);
        b.PopTransform();
        Use(b, ByTier(tier, Matte("#FFC8DD"), Matte("#F7F3EA"), Matte("#FFC8DD")));
        b.PushTransform({0.0f, y + h, 0.0f}).Cylinder(r + 0.004f, 0.02f, 20);
        b.PopTransform();
        for (int k = 0; k < 10; ++k) {
            float a = 36.0f * static_cast<float>(k) * Mathf::Deg2Rad;
            // Ten dabs of icing round the layer's upper edge, centred on its side so that half of
            // each shows.
            b.PushTransform({std::cos(a) * r, y + h - 0.012f, std::sin(a) * r})
                .Sphere(0.012f, 6, 4);
            b.PopTransform();
        }
        y += h + 0.02f;
    }
    Use(b, Matte("#D62828"));
    b.PushTransform({0.0f, y + 0.015f, 0.0f}).Sphere(0.02f, 10, 6);
    b.PopTransform();
    if (tier >= 1) {
        for (int k = 0; k < 3; ++k) {
            // Starts at 30 degrees, so the three candles stand at 30, 150 and 270, round the
            // cherry in the middle.
            float a = (120.0f * static_cast<float>(k) + 30.0f) * Mathf::Deg2Rad;
            Vector3 at{std::cos(a) * 0.05f, y + 0.02f, std::sin(a) * 0.05f};
            Use(b, Matte("#3A86FF"));
            b.PushTransform(at).Cylinder(0.006f, 0.04f, 6);
            b.PopTransform();
            Use(b, kSpark);
            b.PushTransform(at + Vector3{0.0f, 0.028f, 0.0f}).Sphere(0.008f, 6, 4);
            b.PopTransform();
        }
    }
    if (tier >= 2) {
        // A gold star topper on a stick.
        Use(b, kGold);
        b.PushTransform({0.0f, y + 0.07f, 0.0f}).Prism(Star(0.03f), 0.008f);
        b.PopTransform();
        b.PushTransform({0.0f, y + 0.035f, 0.0f}).Cylinder(0.003f, 0.04f, 4);
        b.PopTransform();
    }
}

// A red fire extinguisher with hose and handle; polished; gold.
void FireExtinquisher(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#D62828"), Finish{Color::FromHex("#D62828"), kMetal}, kGold));
    // Standing upright along Y; the neck, the handle and the hose are placed from this body.
    b.PushTransform({0.0f, -0.02f, 0.0f}).Capsule(0.065f, 0.3f, 14, 6);
    b.PopTransform();
    Use(b, ByTier(tier, kInk, kSteel, kChrome));
    b.PushTransform({0.0f, 0.14f, 0.0f}).Cylinder(0.025f, 0.04f, 10);
    b.PopTransform();
    b.PushTransform({0.02f, 0.17f, 0.0f}, {0.0f, 0.0f, -10.0f})
        .ChamferBox({0.1f, 0.014f, 0.03f}, 0.004f);
    b.PopTransform();
    Use(b, kInk);
    b.PushTransform({-0.04f, 0.12f, 0.0f}, {0.0f, 0.0f, 40.0f}).Cylinder(0.01f, 0.08f, 6);
    b.PopTransform();
    b.PushTransform({-0.075f, 0.02f, 0.0f}).Cylinder(0.011f, 0.16f, 6);
    b.PopTransform();
    Use(b, ByTier(tier, kWhite, kWhite, Matte("#D62828")));
    b.PushTransform({0.0f, 0.0f, -0.062f}).Box({0.07f, 0.09f, 0.006f});
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kSteel, kSteel, kGoldDark));
        b.PushTransform({0.0f, 0.02f, -0.064f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.02f, 0.008f, 10);
        b.PopTransform();
        // Rings the tank near its lower end with a radius 1 mm larger than the body's 0.065.
        b.PushTransform({0.0f, -0.13f, 0.0f}).Torus(0.066f, 0.006f, 20, 4);
        b.PopTransform();
    }
    if (tier >= 2) {
        // A gold pressure gauge on the neck.
        Use(b, kGold);
        b.PushTransform({0.03f, 0.12f, -0.02f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.018f, 0.01f, 12);
        b.PopTransform();
    }
}

// A skateboard deck with trucks and wheels; painted stripes; gold trucks.
void Skateboard(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#C68B4E"), Matte("#3A86FF"), Matte("#2B2D33")));
    // The deck: a flat board with rounded ends, lying along X.
    b.PushTransform({0.0f, 0.03f, 0.0f}).ChamferBox({0.6f, 0.025f, 0.2f}, 0.008f);
    b.PopTransform();
    for (float x : {-0.3f, 0.3f}) {
        // Discs as thick as the board, with a radius of half its width, round off the ends. They
        // bring the length from 0.6 to 0.8.
        b.PushTransform({x, 0.03f, 0.0f}).Cylinder(0.1f, 0.025f, 16);
        b.PopTransform();
    }
    Use(b, ByTier(tier, kSteel, kSteel, kGold));
    for (float x : {-0.24f, 0.24f}) {
        b.PushTransform({x, 0.0f, 0.0f}).ChamferBox({0.04f, 0.03f, 0.12f}, 0.006f);
        b.PopTransform();
    }
    Use(b, ByTier(tier, kWhite, Matte("#FFD166"), Matte("#F72585")));
    for (float x : {-0.24f, 0.24f})
        for (float z : {-0.07f, 0.07f}) {
            // The wheels' tops touch y 0 and so reach into the trucks, which go down to -0.015;
            // the turn about X puts the axles along Z.
            b.PushTransform({x, -0.025f, z}, {90.0f, 0.0f, 0.0f}).Cylinder(0.025f, 0.025f, 12);
            b.PopTransform();
        }
    if (tier >= 1) {
        Use(b, ByTier(tier, kWhite, Matte("#F72585"), kGold));
        for (float x : {-0.1f, 0.0f, 0.1f}) {
            // Stripes on the upper side: the deck's top is at 0.0425 and they reach 0.046.
            b.PushTransform({x, 0.044f, 0.0f}).Box({0.03f, 0.004f, 0.05f});
            b.PopTransform();
        }
    }
}

// A hooked pry bar; blue with a red end; gold.
void Crowbar(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#D62828"), Matte("#3A86FF"), kGold));
    // Laid along X, from -0.18 to 0.18; the end pieces are added beyond these points.
    b.PushTransform({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.014f, 0.36f, 8);
    b.PopTransform();
    // The hook curls at the left end, the flat claw at the right.
    for (int i = 0; i < 4; ++i) {
        float a = 45.0f * static_cast<float>(i) * Mathf::Deg2Rad;
        b.PushTransform({-0.18f - std::sin(a) * 0.04f, 0.04f - std::cos(a) * 0.04f, 0.0f},
                        {0.0f, 0.0f, 45.0f * static_cast<float>(i) + 90.0f})
            .Cylinder(0.014f, 0.035f, 8);
        b.PopTransform();
    }
    Use(b, ByTier(tier, kIron, kSteel, kGoldDark));
    b.PushTransform({0.19f, 0.005f, 0.0f}, {0.0f, 0.0f, 15.0f})
        .ChamferBox({0.05f, 0.01f, 0.03f}, 0.003f);
    b.PopTransform();
    b.PushTransform({-0.21f, 0.08f, 0.0f}).ChamferBox({0.02f, 0.02f, 0.03f}, 0.004f);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kInk, kInk, Matte("#8338EC")));
        // A grip sleeve 4 mm thicker than the bar, to the right of the middle.
        b.PushTransform({0.05f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.018f, 0.12f, 8);
        b.PopTransform();
    }
}

// A sports ball of curved panels; two-tone panels; gold seams.
void Wilson(MeshBuilder& b, int tier) {
    const float r = 0.13f;
    Use(b, ByTier(tier, kWhite, Matte("#FFD166"), Finish{Color::FromHex("#F7F3EA"), kMetal}))
        .Sphere(r, 20, 14);
    Use(b, ByTier(tier, Matte("#B8B2A6"), Matte("#3A86FF"), kGold));
    // Three seams around three axes mark the panels.
    for (const Vector3& e :
         {Vector3{90.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 90.0f}, Vector3{0.0f, 0.0f, 0.0f}}) {
        // The tube is thin and its centre line lies just under the surface, so about 3 mm show as
        // a raised seam.
        b.PushTransform({}, e).Torus(r * 0.995f, 0.004f, 28, 4);
        b.PopTransform();
    }
    if (tier >= 1) {
        Use(b, ByTier(tier, kWhite, Matte("#3A86FF"), kGoldDark));
        // An extra seam turned 45 degrees, running between the upright ones.
        b.PushTransform({}, {0.0f, 45.0f, 90.0f}).Torus(r * 0.99f, 0.006f, 28, 4);
        b.PopTransform();
    }
}

// A chunky ring: a silver band with a blue stone; gold with a red stone and prongs.
void TheRing(MeshBuilder& b, int tier) {
    // Enlarges the whole ring by 1.6 until the matching PopTransform at the end.
    b.PushTransform({}, {}, {1.6f, 1.6f, 1.6f});
    Use(b, ByTier(tier, Finish{Color::FromHex("#C0C6CC"), kMetal}, kChrome, kGold));
    // Turned to stand upright and face the viewer. The outer edge is at 0.076, where the setting
    // and the stone are attached from tier 1 on.
    b.PushTransform({}, {90.0f, 0.0f, 0.0f}).Torus(0.06f, 0.016f, 24, 8);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kSteel, kSteel, kGoldDark));
        b.PushTransform({0.0f, 0.078f, 0.0f}).Cylinder(0.022f, 0.012f, 10);
        b.PopTransform();
        Use(b, Finish{Color::FromHex(tier >= 2 ? "#E63946" : "#4CC9F0"), kMetal});
        // Coarse counts of 8 by 5 leave facets, as on a cut stone. Its lower part sits inside the
        // setting.
        b.PushTransform({0.0f, 0.096f, 0.0f}).Sphere(0.022f, 8, 5, false);
        b.PopTransform();
    }
    if (tier >= 2) {
        Use(b, kGoldDark);
        for (int i = 0; i < 4; ++i) {
            float a = 90.0f * static_cast<float>(i) * Mathf::Deg2Rad;
            // Four prongs at the stone's edge, a quarter turn apart, rising from the setting.
            b.PushTransform({std::cos(a) * 0.02f, 0.09f, std::sin(a) * 0.02f})
                .Cylinder(0.004f, 0.02f, 4);
            b.PopTransform();
        }
    }
    b.PopTransform();
}

// A tin wind-up beetle toy with a key; brighter paint with spots; gold with glowing eyes.
void Snitch(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Finish{Color::FromHex("#2A9D8F"), kMetal},
                  Finish{Color::FromHex("#E63946"), kMetal}, kGold));
    // Flattened in height and stretched along Z, because the beetle looks towards -Z.
    b.PushTransform({}, {}, {1.0f, 0.6f, 1.3f}).Sphere(0.08f, 16, 10);
    b.PopTransform();
    Use(b, kInk);
    b.PushTransform({0.0f, 0.0f, -0.1f}, {}, {1.0f, 0.8f, 0.8f}).Sphere(0.04f, 10, 6);
    b.PopTransform();
    b.PushTransform({0.0f, 0.05f, 0.0f}).Box({0.004f, 0.01f, 0.2f});
    b.PopTransform();
    for (float side : {-1.0f, 1.0f})
        for (float z : {-0.05f, 0.0f, 0.05f}) {
            // Three legs a side; side mirrors the tilt along with the position.
            b.PushTransform({side * 0.08f, -0.03f, z}, {0.0f, 0.0f, side * 40.0f})
                .Cylinder(0.005f, 0.05f, 4);
            b.PopTransform();
        }
    // The wind-up key at the back.
    Use(b, ByTier(tier, kSteel, kSteel, kGoldDark));
    b.PushTransform({0.0f, 0.02f, 0.11f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.006f, 0.03f, 6);
    b.PopTransform();
    b.PushTransform({0.0f, 0.02f, 0.13f}, {0.0f, 0.0f, 90.0f}).Torus(0.018f, 0.005f, 12, 4);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, tier >= 2 ? kRedGlow : kInk);
        for (float x : {-0.02f, 0.02f}) {
            // Just in front of the head, which ends at z -0.132.
            b.PushTransform({x, 0.01f, -0.134f}).Sphere(0.008f, 6, 4);
            b.PopTransform();
        }
        Use(b, ByTier(tier, kInk, kInk, Matte("#2B2D33")));
        for (auto [x, z] :
             {std::pair{-0.04f, -0.02f}, std::pair{0.04f, 0.03f}, std::pair{-0.03f, 0.06f}}) {
            b.PushTransform({x, 0.045f, z}, {}, {1.0f, 0.3f, 1.0f}).Sphere(0.014f, 6, 4);
            b.PopTransform();
        }
    }
    if (tier >= 2) {
        // Gold antennae.
        Use(b, kGold);
        for (float x : {-0.02f, 0.02f}) {
            // The sideways lean is derived from the position: x of -0.02 and 0.02 gives -12 and 12
            // degrees.
            b.PushTransform({x, 0.04f, -0.12f}, {-40.0f, 0.0f, x * 600.0f})
                .Cylinder(0.003f, 0.05f, 4);
            b.PopTransform();
        }
    }
}

// A white ceramic grenade with a floating halo and a glowing core; blue trim; gold trim.
void HolyGrenade(MeshBuilder& b, int tier) {
    // Enlarges everything in this function by 1.3; closed by the last PopTransform.
    b.PushTransform({}, {}, {1.3f, 1.3f, 1.3f});
    Use(b, Finish{Color::FromHex("#F4F1FA"), kMetal});
    b.PushTransform({}, {}, {1.0f, 1.15f, 1.0f}).Sphere(0.075f, 16, 12);
    b.PopTransform();
    Use(b, ByTier(tier, Matte("#9BB8E8"), Finish{Color::FromHex("#4C7BD9"), kMetal}, kGold));
    for (float y : {-0.03f, 0.03f}) {
        // Fits the trim to the ellipsoid, whose half height is about 0.086: at y 0.03 the radius
        // comes to about 0.070. The height must stay below that half height for the root to exist.
        float ring = 0.075f * std::sqrt(1.0f - (y / 0.086f) * (y / 0.086f));
        b.PushTransform({0.0f, y, 0.0f}).Torus(ring, 0.006f, 20, 5);
        b.PopTransform();
    }
    b.PushTransform({0.0f, 0.09f, 0.0f}).Cylinder(0.024f, 0.03f, 10, 0.004f);
    b.PopTransform();
    Use(b, Finish{Color::FromHex("#9FE7FF"), kGlow});
    b.PushTransform({0.0f, 0.0f, -0.074f}, {}, {1.0f, 1.0f, 0.3f}).Sphere(0.025f, 10, 6);
    b.PopTransform();
    Use(b, ByTier(tier, Finish{Color::FromHex("#FFF1B8"), kGlow},
                  Finish{Color::FromHex("#FFE58A"), kGlow}, kSpark));
    // Nothing holds the halo: the cap ends at 0.105 and the ring hangs at 0.14. It counts towards
    // the bounds all the same, and so towards the centring.
    b.PushTransform({0.0f, 0.14f, 0.0f}).Torus(0.045f, 0.006f, 22, 4);
    b.PopTransform();
    if (tier >= 2) {
        Use(b, kGold);
        for (int i = 0; i < 6; ++i) {
            float a = 60.0f * static_cast<float>(i) * Mathf::Deg2Rad;
            b.PushTransform({std::cos(a) * 0.078f, 0.0f, std::sin(a) * 0.078f}).Sphere(0.01f, 6, 4);
            b.PopTransform();
        }
    }
    b.PopTransform();
}

// A striped paper nest hanging from a twig; darker with more bands; a golden hive.
void WaspNest(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#B8AD97"), Matte("#9C8F76"), kGold));
    b.Lathe({{0.0f, -0.15f},
             {0.05f, -0.13f},
             {0.11f, -0.06f},
             {0.125f, 0.02f},
             {0.1f, 0.1f},
             {0.04f, 0.14f},
             {0.0f, 0.15f}},
            16, true);
    Use(b, ByTier(tier, Matte("#8C806A"), Matte("#6E624C"), kGoldDark));
    const int bands = 3 + tier;
    for (int i = 0; i < bands; ++i) {
        // Divides a height of 0.18 by the number of bands, starting at -0.08. Three bands lie at
        // -0.08, -0.02 and 0.04; more bands move closer together.
        float y = -0.08f + 0.18f / static_cast<float>(bands) * static_cast<float>(i);
        // Maps the nest's height, -0.15 to 0.15, to 0 to 1.
        float t = (y + 0.15f) / 0.3f;
        // A half sine wave approximates the nest's profile, 4 mm larger so that the bands show: at
        // y -0.08, t is 0.233 and the radius about 0.088. It isn't read from the profile above, so
        // the two have to be changed together.
        float r = 0.125f * std::sin(t * 3.14159f) + 0.004f;
        b.PushTransform({0.0f, y, 0.0f}).Torus(r, 0.007f, 20, 4);
        b.PopTransform();
    }
    Use(b, kInk);
    b.PushTransform({0.0f, -0.135f, 0.0f}).Cylinder(0.022f, 0.02f, 10);
    b.PopTransform();
    Use(b, Matte("#6B4A2A"));
    // A twig lying across the top along X, from which the nest seems to hang.
    b.PushTransform({0.0f, 0.165f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.01f, 0.16f, 6);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, Matte("#7BC950"));
        b.PushTransform({0.06f, 0.17f, 0.0f}, {0.0f, 0.0f, -20.0f}, {1.0f, 0.25f, 0.6f})
            .Sphere(0.04f, 8, 5, false);
        b.PopTransform();
    }
}

// An acoustic guitar: body, sound hole, neck and head; sunburst; gold hardware.
void Guitar(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#D9A25F"), Matte("#B5472E"), Matte("#2B2D33")));
    // Two overlapping discs facing the viewer, the lower one larger, make the waisted body.
    b.PushTransform({0.0f, -0.1f, 0.0f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.12f, 0.07f, 20, 0.01f);
    b.PopTransform();
    b.PushTransform({0.0f, 0.05f, 0.0f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.09f, 0.07f, 20, 0.01f);
    b.PopTransform();
    Use(b, kInk);
    b.PushTransform({0.0f, -0.02f, -0.036f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.03f, 0.004f, 16);
    b.PopTransform();
    Use(b, Matte("#6B3F12"));
    b.PushTransform({0.0f, 0.26f, -0.01f}).Box({0.04f, 0.3f, 0.025f});
    b.PopTransform();
    b.PushTransform({0.0f, 0.44f, -0.01f}).ChamferBox({0.06f, 0.08f, 0.02f}, 0.006f);
    b.PopTransform();
    Use(b, ByTier(tier, kSteel, kChrome, kGold));
    for (float x : {-0.015f, -0.005f, 0.005f, 0.015f}) {
        b.PushTransform({x, 0.2f, -0.024f}).Box({0.002f, 0.5f, 0.002f});
        b.PopTransform();
    }
    b.PushTransform({0.0f, -0.15f, -0.037f}).Box({0.06f, 0.012f, 0.01f});
    b.PopTransform();
    if (tier >= 1) {
        for (float y : {0.42f, 0.46f})
            for (float x : {-0.038f, 0.038f}) {
                // Four pegs, two on each edge of the head, half sunk into its sides at 0.03.
                b.PushTransform({x, y, -0.01f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.006f, 0.02f, 6);
                b.PopTransform();
            }
        Use(b, ByTier(tier, kWhite, Matte("#F1E3C8"), kGoldDark));
        b.PushTransform({0.0f, -0.02f, -0.036f}, {90.0f, 0.0f, 0.0f}).Torus(0.036f, 0.004f, 16, 4);
        b.PopTransform();
    }
}

// A terracotta pot of flowers; glazed blue with more blooms; a gold pot.
void FlowerPot(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#C8733A"), Finish{Color::FromHex("#3F6E9E"), kMetal}, kGold));
    b.PushTransform({0.0f, -0.06f, 0.0f}).TaperedCylinder(0.075f, 0.1f, 0.14f, 16);
    b.PopTransform();
    b.PushTransform({0.0f, 0.02f, 0.0f}).Cylinder(0.108f, 0.03f, 16, 0.005f);
    b.PopTransform();
    Use(b, Matte("#5A3A22"));
    b.PushTransform({0.0f, 0.036f, 0.0f}).Cylinder(0.095f, 0.005f, 16);
    b.PopTransform();
    // Three, five or seven flowers.
    const int blooms = 3 + 2 * tier;
    const Finish petals[] = {Matte("#F72585"), Matte("#FFD166"), Matte("#FFFFFF"), Matte("#8338EC"),
                             Matte("#FF8C42")};
    for (int i = 0; i < blooms; ++i) {
        float a = 360.0f / static_cast<float>(blooms) * static_cast<float>(i) * Mathf::Deg2Rad;
        // Odd flowers are 0.03 taller, so neighbouring blooms don't collide as the ring fills up.
        float h = 0.08f + 0.03f * static_cast<float>(i % 2);
        Vector3 at{std::cos(a) * 0.045f, 0.04f + h, std::sin(a) * 0.045f};
        Use(b, Matte("#4F9A3A"));
        // The stem is as long as the bloom is high above y 0.04, and is centred at half that
        // height so that it ends in the flower.
        b.PushTransform({at.x, 0.04f + h * 0.5f, at.z}).Cylinder(0.005f, h, 5);
        b.PopTransform();
        // With seven flowers the five colours start over, so the last two repeat the first ones.
        Use(b, petals[i % 5]);
        b.PushTransform(at, {}, {1.0f, 0.5f, 1.0f}).Sphere(0.026f, 8, 5);
        b.PopTransform();
        Use(b, Matte("#FFD166"));
        b.PushTransform(at + Vector3{0.0f, 0.01f, 0.0f}).Sphere(0.009f, 6, 4);
        b.PopTransform();
    }
}

// A stubby yellow finned bomb with black bands; chrome nose; a gold casing with glowing bands.
void MiniNuke(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#F3C614"), Finish{Color::FromHex("#F3C614"), kMetal}, kGold));
    b.PushTransform({}, {0.0f, 0.0f, 90.0f}).Capsule(0.1f, 0.34f, 16, 8);
    b.PopTransform();
    Use(b, tier >= 2 ? Finish{Color::FromHex("#7CFF6B"), kGlow} : kInk);
    for (float x : {-0.05f, 0.05f}) {
        // Bands 1.5 mm wider than the casing, at x -0.05 and 0.05, on its straight middle part.
        b.PushTransform({x, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.1015f, 0.025f, 16);
        b.PopTransform();
    }
    Use(b, ByTier(tier, kIron, kChrome, kGoldDark));
    b.PushTransform({0.17f, 0.0f, 0.0f}, {}, {0.8f, 1.0f, 1.0f}).Sphere(0.05f, 12, 8);
    b.PopTransform();
    // Four tail fins in a cross.
    for (int i = 0; i < 4; ++i) {
        // The outer transform turns about the casing's axis at the tail, the inner one moves the
        // fin 0.08 away from that axis. In this order one outline gives four fins, 90 degrees
        // apart.
        b.PushTransform({-0.19f, 0.0f, 0.0f}, {90.0f * static_cast<float>(i), 0.0f, 0.0f});
        b.PushTransform({0.0f, 0.08f, 0.0f})
            .Prism({{-0.05f, -0.04f}, {0.04f, -0.04f}, {-0.02f, 0.05f}, {-0.06f, 0.05f}}, 0.01f);
        b.PopTransform();
        b.PopTransform();
    }
    // A ring round the fins ties the tail together. It comes in the nose's finish, which is still
    // set.
    b.PushTransform({-0.2f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}).Torus(0.1f, 0.008f, 20, 4);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, kInk);
        b.PushTransform({0.0f, 0.0f, -0.1f}).Prism(Star(0.035f), 0.006f);
        b.PopTransform();
    }
    if (tier >= 2) {
        // Gold rivets round the middle.
        Use(b, kGoldDark);
        for (int i = 0; i < 8; ++i) {
            float a = 45.0f * static_cast<float>(i) * Mathf::Deg2Rad;
            // The circle lies across the casing at x 0, in the clear space between the two bands.
            b.PushTransform({0.0f, std::cos(a) * 0.101f, std::sin(a) * 0.101f})
                .Sphere(0.008f, 6, 4);
            b.PopTransform();
        }
    }
}

using MeshMaker = std::function<void(MeshBuilder&, int)>;

// The table is made on the first call and shared from then on. A new kind needs its maker listed
// here; without an entry Has gives false and Build gives null.
const std::map<ProjectileTypes, MeshMaker>& MeshMakers() {
    static const std::map<ProjectileTypes, MeshMaker> builders = {
        {ProjectileTypes::Nokia, Nokia},
        {ProjectileTypes::Anvil, Anvil},
        {ProjectileTypes::Ball, Ball},
        {ProjectileTypes::Brick, Brick},
        {ProjectileTypes::Boot, Boot},
        {ProjectileTypes::Watermelon, Watermelon},
        {ProjectileTypes::Hammer, Hammer},
        {ProjectileTypes::Pumpkin, Pumpkin},
        {ProjectileTypes::Toaster, Toaster},
        {ProjectileTypes::Stone, Stone},
        {ProjectileTypes::Dumbbell, Dumbbell},
        {ProjectileTypes::Present, Present},
        {ProjectileTypes::Bomb, Bomb},
        {ProjectileTypes::C4, C4},
        {ProjectileTypes::Dynamite, Dynamite},
        {ProjectileTypes::Grenade, Grenade},
        {ProjectileTypes::Barrel, Barrel},
        {ProjectileTypes::Clock, Clock},
        {ProjectileTypes::CRT, CRT},
        {ProjectileTypes::Fireworks, Fireworks},
        {ProjectileTypes::Iron, Iron},
        {ProjectileTypes::Ketchup, Ketchup},
        {ProjectileTypes::OldPhone, OldPhone},
        {ProjectileTypes::Piggybank, Piggybank},
        {ProjectileTypes::Plunger, Plunger},
        {ProjectileTypes::Pot, Pot},
        {ProjectileTypes::Shield, Shield},
        {ProjectileTypes::Sink, Sink},
        {ProjectileTypes::Spade, Spade},
        {ProjectileTypes::Tire, Tire},
        {ProjectileTypes::Torch, Torch},
        {ProjectileTypes::Utensil, Utensil},
        {ProjectileTypes::Wrench, Wrench},
        {ProjectileTypes::Cake, Cake},
        {ProjectileTypes::FireExtinquisher, FireExtinquisher},
        {ProjectileTypes::Skateboard, Skateboard},
        {ProjectileTypes::Crowbar, Crowbar},
        {ProjectileTypes::Wilson, Wilson},
        {ProjectileTypes::TheRing, TheRing},
        {ProjectileTypes::Snitch, Snitch},
        {ProjectileTypes::HolyGrenade, HolyGrenade},
        {ProjectileTypes::WaspNest, WaspNest},
        {ProjectileTypes::Guitar, Guitar},
        {ProjectileTypes::FlowerPot, FlowerPot},
        {ProjectileTypes::MiniNuke, MiniNuke},
    };
    return builders;
}

}  // namespace

// Lets a caller ask before Build, without generating a mesh.
bool ThrowableMeshes::Has(ProjectileTypes pType) {
    return MeshMakers().count(pType) != 0;
}

// A kind without a maker gives null. Otherwise a complete mesh is generated twice per call, so
// callers that need it repeatedly should keep the result, as the catalog does.
std::shared_ptr<Mesh> ThrowableMeshes::Build(ProjectileTypes pType, int pTier) {
    auto it = MeshMakers().find(pType);
    if (it == MeshMakers().end()) return nullptr;
    const float s = TierScale(pTier);
    auto build = [&](const Vector3& shift) {
        // A fresh builder for each pass, so nothing of the measuring pass ends up in the final
        // mesh.
        MeshBuilder b;
        // The maker's own transforms nest inside this one. The scale acts before the shift, so the
        // shift is in final, already scaled units and the measured centre can be used as it is.
        b.PushTransform(shift, {}, {s, s, s});
        it->second(b, pTier);
        b.PopTransform();
        return b.Build();
    };
    // Centred on its bounds: the collider then sits at the body's origin, so the body is one
    // convex shape, which the physics sweeps against tunnelling at throw speed (a compound
    // body gets no continuous detection).
    std::shared_ptr<Mesh> first = build({});
    return build(-first->GetBounds().center);
}

float ThrowableMeshes::TierScale(int pTier) {
    // 1, 1.125 and 1.25 for tiers 0 to 2. Negative tiers count as 0, so the size never falls below
    // the base.
    return 1.0f + 0.125f * static_cast<float>(std::max(0, pTier));
}
