#include "content/src/throwables/ThrowableMeshes.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace {

constexpr int kMatte = ThrowableMeshes::kMatte;
constexpr int kMetal = ThrowableMeshes::kMetal;
constexpr int kGlow = ThrowableMeshes::kGlow;

Color Hex(const char* hex) {
    return Color::FromHex(hex);
}

// A surface finish: a colour in a material slot.
struct Finish {
    Color color;
    int sub = kMatte;
};

const Finish kGold{Hex("#F4B62C"), kMetal};
const Finish kGoldDark{Hex("#C98A14"), kMetal};
const Finish kSteel{Hex("#AEB9C6"), kMetal};
const Finish kChrome{Hex("#D9E1EA"), kMetal};
const Finish kIron{Hex("#4B5059"), kMatte};
const Finish kInk{Hex("#23262E"), kMatte};
const Finish kWhite{Hex("#F7F3EA"), kMatte};
const Finish kSpark{Hex("#FFD54A"), kGlow};
const Finish kRedGlow{Hex("#FF4A3A"), kGlow};

MeshBuilder& Use(MeshBuilder& b, const Finish& f) {
    b.SetSubMesh(f.sub);
    return b.SetColor(f.color);
}

Finish Matte(const char* hex) {
    return {Hex(hex), kMatte};
}

// Picks the tier's finish: the plain one, a better one, gold.
Finish ByTier(int tier, const Finish& t0, const Finish& t1, const Finish& t2) {
    return tier >= 2 ? t2 : (tier == 1 ? t1 : t0);
}

// A five-pointed star outline in the XY plane (outer radius r).
std::vector<Vector2> Star(float r) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = (90.0f + 36.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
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
    float angle = 0.0f;
    for (int i = 0; i < segments; ++i) {
        float seg = length / segments;
        Vector3 dir{std::sin(angle * Mathf::Deg2Rad), std::cos(angle * Mathf::Deg2Rad), 0.0f};
        Vector3 mid = p + dir * (seg * 0.5f);
        b.PushTransform(mid, {0.0f, 0.0f, -angle});
        b.Cylinder(radius, seg * 1.08f, 6);
        b.PopTransform();
        p = p + dir * seg;
        angle += curl;
    }
    Use(b, kSpark);
    b.PushTransform(p).Sphere(radius * 2.6f, 8, 6, false);
    b.PopTransform();
}

// Phone with a screen, keypad and (from tier 1) an antenna, silver then gold with a gem.
void Nokia(MeshBuilder& b, int tier) {
    const Finish body = ByTier(tier, Matte("#2F4A6D"), kSteel, kGold);
    Use(b, body).ChamferBox({0.13f, 0.27f, 0.055f}, 0.02f, 2);
    Use(b, Matte("#1C2B40"));
    b.PushTransform({0.0f, 0.058f, -0.026f}).ChamferBox({0.1f, 0.085f, 0.01f}, 0.004f);
    b.PopTransform();
    Use(b, ByTier(tier, Matte("#B8E07A"), Matte("#7FD6E8"), Matte("#C8F7A8")));
    b.PushTransform({0.0f, 0.058f, -0.031f}).Box({0.082f, 0.066f, 0.004f});
    b.PopTransform();
    // The keypad: a 3 x 4 grid of round keys and the big select key.
    Use(b, ByTier(tier, Matte("#E8E4D8"), Matte("#3C4654"), Matte("#FFF4D6")));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            b.PushTransform({-0.032f + 0.032f * static_cast<float>(col),
                             -0.03f - 0.024f * static_cast<float>(row), -0.029f},
                            {90.0f, 0.0f, 0.0f});
            b.Cylinder(0.009f, 0.006f, 8);
            b.PopTransform();
        }
    b.PushTransform({0.0f, 0.0f, -0.03f}, {90.0f, 0.0f, 0.0f}).Cylinder(0.016f, 0.006f, 12);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, tier >= 2 ? kGoldDark : kIron);
        b.PushTransform({0.04f, 0.16f, 0.005f}).Capsule(0.011f, 0.06f, 8, 4);
        b.PopTransform();
    }
    if (tier >= 2) {
        Use(b, Finish{Hex("#7FE3FF"), kMetal});
        b.PushTransform({0.0f, 0.115f, -0.03f}, {90.0f, 0.0f, 0.0f}).Cone(0.012f, 0.012f, 6, false);
        b.PopTransform();
    }
}

// The classic anvil: foot, waist, face and horn; steel, then gold with a red band.
void Anvil(MeshBuilder& b, int tier) {
    const Finish metal = ByTier(tier, kIron, kSteel, kGold);
    Use(b, metal);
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
        b.PushTransform({0.0f, -0.03f, 0.0f}).Box({0.165f, 0.025f, 0.125f});
        b.PopTransform();
    }
    if (tier >= 2) {
        Use(b, kChrome);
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
    b.PushTransform({}, {90.0f, 0.0f, 0.0f}).Torus(r * 0.985f, 0.018f, 28, 6);
    b.PopTransform();
    if (tier >= 1) {
        b.PushTransform({}, {0.0f, 0.0f, 90.0f}).Torus(r * 0.985f, 0.018f, 28, 6);
        b.PopTransform();
    }
    Use(b, ByTier(tier, Matte("#F3A712"), Matte("#FFBE0B"), Matte("#E4572E")));
    b.PushTransform({0.0f, r * 0.97f, 0.0f}).Cylinder(0.03f, 0.012f, 12);
    b.PopTransform();
    if (tier >= 2) {
        Use(b, Matte("#E4572E"));
        b.PushTransform({0.0f, 0.0f, -r * 0.98f}).Prism(Star(0.05f), 0.02f);
        b.PopTransform();
    }
}

// A clay brick with holes; a glazed blue brick; a gold bar with its stamp.
void Brick(MeshBuilder& b, int tier) {
    if (tier >= 2) {
        // A gold ingot: a trapezoid prism lying along X.
        Use(b, kGold);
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
        b.PushTransform({-0.09f + 0.09f * static_cast<float>(i), 0.052f, 0.0f})
            .Cylinder(0.025f, 0.01f, 10);
        b.PopTransform();
    }
    if (tier >= 1) {
        // A glossy glaze band around the middle.
        Use(b, Finish{Hex("#9FD3FF"), kMetal});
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
        b.PushTransform({0.0f, -0.045f + 0.05f * static_cast<float>(i), 0.0f}, {0.0f, 0.0f, 20.0f});
        b.Box({0.012f, 0.012f, 0.1f});
        b.PopTransform();
    }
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
        b.PushTransform({-0.115f, -0.1f, 0.0f}, {90.0f, 0.0f, 0.0f}).Prism(Star(0.03f), 0.006f);
        b.PopTransform();
        b.PushTransform({-0.08f, -0.1f, 0.0f}, {0.0f, 0.0f, 90.0f}).Cylinder(0.006f, 0.06f, 6);
        b.PopTransform();
    }
}

// A striped watermelon; with stem and leaf; a golden one.
void Watermelon(MeshBuilder& b, int tier) {
    const Vector3 shape{1.3f, 1.0f, 1.0f};
    const float r = 0.14f;
    Use(b, ByTier(tier, Matte("#4F9A3A"), Matte("#4F9A3A"), kGold));
    b.PushTransform({}, {}, shape).Sphere(r, 18, 12);
    b.PopTransform();
    // Dark stripes run along the long axis: thin slices of a slightly larger shell.
    Use(b, ByTier(tier, Matte("#2C5E22"), Matte("#2C5E22"), kGoldDark));
    for (int i = 0; i < 6; ++i) {
        b.PushTransform({}, {30.0f * static_cast<float>(i), 0.0f, 0.0f},
                        {shape.x * 1.012f, 1.012f, 0.16f});
        b.Sphere(r, 18, 8);
        b.PopTransform();
    }
    if (tier >= 1) {
        Use(b, Matte("#6B4A2A"));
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
    b.PushTransform({0.0f, -0.04f, 0.0f}).Cylinder(0.022f, 0.3f, 10, 0.005f);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kInk, Matte("#E4572E"), Matte("#8338EC")));
        b.PushTransform({0.0f, -0.14f, 0.0f}).Cylinder(0.028f, 0.1f, 10, 0.008f);
        b.PopTransform();
    }
    const Finish head = ByTier(tier, kIron, kSteel, kGold);
    Use(b, head);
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
            b.PushTransform({x, 0.14f, 0.0f}).Box({0.02f, 0.104f, 0.104f});
            b.PopTransform();
        }
        // A star stamped on both faces of the head.
        Use(b, Matte("#E4572E"));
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
        const float zFace = -r * 0.93f;
        for (float x : {-0.05f, 0.05f}) {
            b.PushTransform({x, 0.03f, zFace})
                .Prism({{-0.025f, -0.018f}, {0.025f, -0.018f}, {0.0f, 0.025f}}, 0.03f);
            b.PopTransform();
        }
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
            Use(b, Matte("#D9A25F"));
            b.PushTransform({0.0f, 0.115f, z}).ChamferBox({0.16f, 0.07f, 0.018f}, 0.015f);
            b.PopTransform();
            Use(b, Matte("#8B5A2B"));
            b.PushTransform({0.0f, 0.145f, z}).ChamferBox({0.165f, 0.014f, 0.02f}, 0.006f);
            b.PopTransform();
        }
    }
}

// A faceted rock; a mossy boulder; a gold nugget.
void Stone(MeshBuilder& b, int tier) {
    Use(b, ByTier(tier, Matte("#8D8F94"), Matte("#7E8086"), kGold));
    b.PushTransform({}, {12.0f, 30.0f, 8.0f}, {1.15f, 0.85f, 1.0f}).Sphere(0.12f, 7, 5, false);
    b.PopTransform();
    b.PushTransform({0.05f, 0.03f, 0.02f}, {40.0f, 10.0f, 20.0f}, {0.9f, 0.8f, 0.9f})
        .Sphere(0.08f, 6, 4, false);
    b.PopTransform();
    b.PushTransform({-0.06f, -0.02f, -0.03f}, {-20.0f, 50.0f, 10.0f}).Sphere(0.075f, 6, 4, false);
    b.PopTransform();
    if (tier == 1) {
        Use(b, Matte("#6FAF3C"));
        b.PushTransform({0.0f, 0.075f, 0.0f}, {5.0f, 0.0f, 0.0f}, {1.1f, 0.35f, 0.95f})
            .Sphere(0.1f, 8, 4, false);
        b.PopTransform();
    }
    if (tier >= 2) {
        Use(b, Finish{Hex("#FFE58A"), kMetal});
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
    const int plates = 2 + tier;
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < plates; ++i) {
            float x = side * (0.1f + 0.032f * static_cast<float>(i));
            float radius = 0.085f - 0.01f * static_cast<float>(i);
            b.PushTransform({x, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f})
                .Cylinder(radius, 0.03f, 16, 0.006f);
            b.PopTransform();
        }
    Use(b, ByTier(tier, Matte("#E4572E"), Matte("#3A86FF"), Matte("#8338EC")));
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
    b.Box({s * 1.01f, s * 0.86f, 0.035f});
    b.Box({0.035f, s * 0.86f, s * 1.01f});
    const float top = s * 0.425f;
    const float loop = tier >= 2 ? 0.06f : 0.045f;
    for (float a : {45.0f, -45.0f}) {
        b.PushTransform({0.0f, top + loop * 0.8f, 0.0f}, {0.0f, a, 90.0f}, {1.0f, 1.0f, 0.5f})
            .Torus(loop, 0.012f, 14, 5);
        b.PopTransform();
    }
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
    Use(b, ByTier(tier, kInk, Finish{Hex("#2E3440"), kMetal}, kGold)).Sphere(r, 20, 14);
    Use(b, ByTier(tier, kIron, kSteel, kGoldDark));
    b.PushTransform({0.0f, r * 0.95f, 0.0f}).Cylinder(0.045f, 0.05f, 12, 0.006f);
    b.PopTransform();
    if (tier >= 1) {
        Use(b, ByTier(tier, kSteel, kSteel, Matte("#E4572E")));
        b.Torus(r * 1.0f, 0.012f, 28, 6);
        b.PushTransform({}, {90.0f, 0.0f, 0.0f}).Torus(r * 1.0f, 0.012f, 28, 6);
        b.PopTransform();
    }
    if (tier >= 2) {
        // Gold rivets along the bands.
        Use(b, kGoldDark);
        for (int i = 0; i < 8; ++i) {
            float a = 45.0f * static_cast<float>(i) * Mathf::Deg2Rad;
            b.PushTransform({std::cos(a) * r * 1.02f, 0.0f, std::sin(a) * r * 1.02f})
                .Sphere(0.014f, 6, 4);
            b.PopTransform();
        }
    }
    // A white shine spot keeps the black ball readable.
    Use(b, kWhite);
    b.PushTransform({-0.06f, 0.07f, -0.1f}, {}, {1.0f, 1.0f, 0.4f}).Sphere(0.025f, 8, 6);
    b.PopTransform();
    Fuse(b, {0.0f, r * 0.95f + 0.025f, 0.0f}, 0.09f, 0.008f, 25.0f);
}

// Plastic-explosive blocks with tape and a timer; more blocks and wires; a gold case.
void C4(MeshBuilder& b, int tier) {
    b.PushTransform({}, {}, {1.3f, 1.3f, 1.3f});
    const int blocks = 2 + tier;
    const float w = 0.075f;
    const float total = w * static_cast<float>(blocks);
    Use(b, ByTier(tier, Matte("#C9BE8F"), Matte("#A9B27A"), Matte("#C9BE8F")));
    for (int i = 0; i < blocks; ++i) {
        float x = -total * 0.5f + w * (static_cast<float>(i) + 0.5f);
        b.PushTransform({x, 0.0f, 0.0f}).ChamferBox({w * 0.94f, 0.08f, 0.15f}, 0.01f);
        b.PopTransform();
    }
    Use(b, ByTier(tier, kInk, kInk, kGold));
    for (float z : {-0.045f, 0.045f}) {
        b.PushTransform({0.0f, 0.0f, z}).Box({total + 0.006f, 0.084f, 0.02f});
        b.PopTransform();
    }
    // The timer box on top with its red display.
    Use(b, ByTier(tier, kIron, kIron, kGoldDark));
    b.PushTransform({0.0f, 0.055f, 0.0f}).ChamferBox({0.09f, 0.03f, 0.06f}, 0.006f);
    b.PopTransform();
    Use(b, kRedGlow);
    b.PushTransform({0.0f, 0.071f, -0.005f}).Box({0.06f, 0.004f, 0.03f});
    b.PopTransform();
    if (tier >= 1) {
        const Finish wires[] = {Matte("#E4572E"), Matte("#3A86FF"), Matte("#FFD166")};
        for (int i = 0; i < 3; ++i) {
            Use(b, wires[i]);
            float z = -0.02f + 0.02f * static_cast<float>(i);
            b.PushTransform({0.055f, 0.05f, z}, {0.0f, 0.0f, -60.0f}).Cylinder(0.005f, 0.07f, 6);
            b.PopTransform();
        }
    }
    if (tier >= 2) {
        Use(b, kGold);
        for (float x : {-total * 0.5f, total * 0.5f})
            for (float z : {-0.075f, 0.075f}) {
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
            b.PushTransform({x, p.y, p.x}, {0.0f, 0.0f, 90.0f}).Cylinder(r * 0.7f, 0.006f, 12);
            b.PopTransform();
        }
    }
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
    Fuse(b, {h * 0.5f, 0.0f, 0.0f}, 0.07f, 0.006f, -35.0f);
}

// A pineapple grenade with grooves, lever and pin ring; dark steel; gold.
void Grenade(MeshBuilder& b, int tier) {
    // Drawn a third larger than life so it reads at the bottom of the screen.
    b.PushTransform({}, {}, {1.35f, 1.35f, 1.35f});
    const Finish body = ByTier(tier, Matte("#5F6B3A"), Finish{Hex("#3D4A52"), kMetal}, kGold);
    Use(b, body);
    b.PushTransform({}, {}, {1.0f, 1.25f, 1.0f}).Sphere(0.065f, 14, 10);
    b.PopTransform();
    Use(b, ByTier(tier, Matte("#48522C"), Matte("#283238"), kGoldDark));
    for (int i = -1; i <= 1; ++i) {
        float y = 0.028f * static_cast<float>(i);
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
    b.PopTransform();
}

using Builder = std::function<void(MeshBuilder&, int)>;

const std::map<ProjectileTypes, Builder>& Builders() {
    static const std::map<ProjectileTypes, Builder> builders = {
        {ProjectileTypes::Nokia, Nokia},       {ProjectileTypes::Anvil, Anvil},
        {ProjectileTypes::Ball, Ball},         {ProjectileTypes::Brick, Brick},
        {ProjectileTypes::Boot, Boot},         {ProjectileTypes::Watermelon, Watermelon},
        {ProjectileTypes::Hammer, Hammer},     {ProjectileTypes::Pumpkin, Pumpkin},
        {ProjectileTypes::Toaster, Toaster},   {ProjectileTypes::Stone, Stone},
        {ProjectileTypes::Dumbbell, Dumbbell}, {ProjectileTypes::Present, Present},
        {ProjectileTypes::Bomb, Bomb},         {ProjectileTypes::C4, C4},
        {ProjectileTypes::Dynamite, Dynamite}, {ProjectileTypes::Grenade, Grenade},
    };
    return builders;
}

}  // namespace

bool ThrowableMeshes::Has(ProjectileTypes pType) {
    return Builders().count(pType) != 0;
}

std::shared_ptr<Mesh> ThrowableMeshes::Build(ProjectileTypes pType, int pTier) {
    auto it = Builders().find(pType);
    if (it == Builders().end()) return nullptr;
    const float s = TierScale(pTier);
    auto build = [&](const Vector3& shift) {
        MeshBuilder b;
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
    return 1.0f + 0.125f * static_cast<float>(std::max(0, pTier));
}
