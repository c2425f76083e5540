/*
 * Turns a RoomStyle into the meshes, materials and scene document of a room. TemplateDocument
 * writes objects that refer to meshes and materials by asset name, and FindMesh and MakeMaterial
 * take the same names apart again to build what they stand for, so both sides must agree on the
 * pattern of prefix, style name and part. Meshes are built on first request and kept in a static
 * cache until ClearCache. Decor is drawn by one function per room type into separate builders for
 * lit, glowing and tiled surfaces, because each ends up with its own material.
 */
#include "content/src/rooms/RoomKit.h"

#include <cmath>
#include <map>
#include <tuple>

#include "content/src/levels/ContentLayers.h"
#include "content/src/props/PropShapes.h"
#include "content/src/props/PropStyle.h"
#include "content/src/rooms/RoomStyle.h"
#include "content/src/rooms/RoomTextures.h"
#include "engine/core/Assets.h"
#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Texture.h"

namespace {

using Json = SceneJson::Json;
using Shapes = PropShapes;

// Thickness of the visible shell. It grows outwards, so the inner faces stay exactly at the
// style's width, depth and height.
constexpr float kThick = 0.3f;

// The frame of a wall: x runs along the wall, y up, -z into the room from its inner face.
// Wall 0 is the back wall (x as world x), 1 the left (x towards the back), 2 the right (x
// towards the front).
void PushWall(MeshBuilder& b, const RoomStyle& s, int wall) {
    // The caller must pop this transform. Any wall number other than 0 and 1 is treated as the
    // right wall.
    if (wall == 0)
        b.PushTransform({0, 0, s.depth});
    else if (wall == 1)
        b.PushTransform({-s.width * 0.5f, 0, 0}, {0, -90, 0});
    else
        b.PushTransform({s.width * 0.5f, 0, 0}, {0, 90, 0});
}

// The along-wall coordinate of a world depth on a side wall.
float AlongSide(int wall, float z) {
    // The right wall's x axis points towards the front, so a depth of 1.6 becomes -1.6 there.
    // Going through this function lets callers place things by world depth on either side.
    return wall == 1 ? z : -z;
}

// Side walls reach past z = 0 to the front, so their strip is longer and its middle shifts. With a
// depth of 6 and a front reach of 2, the strip is 8 long and centred at depth 2.
void Skirting(MeshBuilder& b, const RoomStyle& s) {
    for (int wall = 0; wall < 3; ++wall) {
        PushWall(b, s, wall);
        float length = wall == 0 ? s.width : s.depth + RoomKit::kFrontReach;
        float mid = wall == 0 ? 0.0f : AlongSide(wall, (s.depth - RoomKit::kFrontReach) * 0.5f);
        // Half the 0.03 thickness as offset puts the back of the strip flush with the wall.
        Shapes::Block(b, {mid, 0.06f, -0.015f}, {length, 0.12f, 0.03f}, 0.01f, s.trim);
        b.PopTransform();
    }
}

// A sky view in a window: bands of blue over a green hill line and a cloud (unlit).
void SkyView(MeshBuilder& glow, float cx, float cy, float w, float h) {
    // Listed from the horizon upwards, so the palest band lies just above the hills.
    const Color bands[] = {Color::FromHex("#DDF3FC"), Color::FromHex("#BDE6F8"),
                           Color::FromHex("#9ED8F5")};
    // The hill takes the lowest 16 percent and the three bands share the other 84, 28 percent
    // each. In a window 1.3 high that is 0.208 and three times 0.364.
    float y0 = cy - h * 0.5f;
    Shapes::Block(glow, {cx, y0 + h * 0.08f, -0.006f}, {w, h * 0.16f, 0.004f}, 0.0f,
                  Color::FromHex("#A8DB86"));
    for (int i = 0; i < 3; ++i) {
        float bh = h * 0.84f / 3.0f;
        Shapes::Block(glow, {cx, y0 + h * 0.16f + bh * (static_cast<float>(i) + 0.5f), -0.004f},
                      {w, bh, 0.004f}, 0.0f, bands[i]);
    }
    // The cloud blocks sit nearer the viewer than the sky, and 1 mm apart from each other, so
    // their overlapping faces do not flicker.
    Shapes::Block(glow, {cx - w * 0.18f, cy + h * 0.22f, -0.009f}, {w * 0.3f, h * 0.07f, 0.004f},
                  0.01f, Color::White());
    Shapes::Block(glow, {cx - w * 0.12f, cy + h * 0.27f, -0.01f}, {w * 0.16f, h * 0.07f, 0.004f},
                  0.01f, Color::White());
}

// A framed window with a cross bar and a sill, in the current wall frame.
void Window(MeshBuilder& decor, MeshBuilder& glow, float cx, float cy, float w, float h,
            const Color& frame) {
    // w and h are the opening; the frame goes around it. A 1.5 by 1.3 window measures 1.64 by 1.44
    // outside, which matters when spacing things beside it.
    const float bar = 0.07f, depth = 0.07f;
    Shapes::Block(decor, {cx, cy + h * 0.5f + bar * 0.5f, -depth * 0.5f}, {w + 2 * bar, bar, depth},
                  0.015f, frame);
    Shapes::Block(decor, {cx, cy - h * 0.5f - bar * 0.5f, -depth * 0.5f}, {w + 2 * bar, bar, depth},
                  0.015f, frame);
    for (float x : {cx - w * 0.5f - bar * 0.5f, cx + w * 0.5f + bar * 0.5f})
        Shapes::Block(decor, {x, cy, -depth * 0.5f}, {bar, h, depth}, 0.015f, frame);
    // The cross bars stand in front of the sky panel. The horizontal one is 12 percent of the
    // height above the middle, which makes the upper panes smaller.
    Shapes::Block(decor, {cx, cy, -depth * 0.4f}, {0.035f, h, 0.04f}, 0.008f, frame);
    Shapes::Block(decor, {cx, cy + h * 0.12f, -depth * 0.4f}, {w, 0.035f, 0.04f}, 0.008f, frame);
    // The top of the sill meets the underside of the frame; it is 5 cm wider on each side and
    // reaches 0.18 into the room.
    Shapes::Block(decor, {cx, cy - h * 0.5f - bar - 0.02f, -0.09f},
                  {w + 2 * bar + 0.1f, 0.04f, 0.18f}, 0.012f, frame);
    // The sky goes into the glow builder with the same coordinates, so the caller must have pushed
    // the same wall frame on both builders, or frame and view drift apart.
    SkyView(glow, cx, cy, w, h);
}

// Curtains on both sides of a window: folds of upright cylinders under a rod.
void Curtains(MeshBuilder& decor, float cx, float top, float w, float h, const Color& cloth,
              const Color& rod) {
    // A cylinder stands upright by default, so a quarter turn about z lays the rod along the wall.
    // At w + 0.9 it ends 7.5 cm beyond the outermost fold on each side.
    decor.SetColor(rod)
        .PushTransform({cx, top + 0.08f, -0.14f}, {0, 0, 90})
        .Cylinder(0.018f, w + 0.9f, 8)
        .PopTransform();
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i) {
            // The first fold just touches the edge of the opening. Folds are 0.12 thick at a pitch
            // of 0.085, so they overlap, and every second one is set 2 cm forward and darker to
            // read as pleats.
            float x = cx + side * (w * 0.5f + 0.06f + 0.085f * static_cast<float>(i));
            Color c = i % 2 == 0 ? cloth : Shapes::Shade(cloth, 0.9f);
            Shapes::Post(decor,
                         {x, top + 0.05f - h * 0.5f, -0.12f - 0.02f * static_cast<float>(i % 2)},
                         0.06f, h, c, 10);
        }
}

// A picture in a dark frame: three blocks of colour on a pale ground.
void Picture(MeshBuilder& decor, float cx, float cy, float w, float h, const PropStyle& p,
             int seed) {
    // Frame, ground, blocks and disc each reach a little further into the room than the one
    // before, so the colours lie on top without sharing a face.
    Shapes::Block(decor, {cx, cy, -0.02f}, {w, h, 0.04f}, 0.01f, p.woodDark);
    Shapes::Block(decor, {cx, cy, -0.03f}, {w - 0.08f, h - 0.08f, 0.04f}, 0.004f,
                  Color::FromHex("#FFF8EC"));
    // The painted area leaves 8 cm on each side: 4 of frame and 4 of pale margin.
    float iw = w - 0.16f, ih = h - 0.16f;
    // The seed picks three neighbouring accents, wrapping round: seed 3 uses 3, 0 and 1. It must
    // not be negative, since the remainder would then index before the array.
    Shapes::Block(decor, {cx - iw * 0.2f, cy + ih * 0.15f, -0.052f}, {iw * 0.5f, ih * 0.6f, 0.006f},
                  0.0f, p.accent[seed % 4]);
    Shapes::Block(decor, {cx + iw * 0.25f, cy - ih * 0.2f, -0.052f},
                  {iw * 0.4f, ih * 0.45f, 0.006f}, 0.0f, p.accent[(seed + 1) % 4]);
    decor.SetColor(p.accent[(seed + 2) % 4])
        .PushTransform({cx + iw * 0.22f, cy + ih * 0.25f, -0.055f}, {90, 0, 0})
        .Cylinder(ih * 0.14f, 0.006f, 16)
        .PopTransform();
}

// Draws a closed door standing on the floor in the current wall frame. cx is the middle of the
// leaf, and the frame adds 8 cm on each side and on top.
void Door(MeshBuilder& decor, float cx, const Color& frame, const Color& panel, const Color& knob) {
    const float w = 0.95f, h = 2.15f;
    Shapes::Block(decor, {cx, h * 0.5f, -0.03f}, {w, h, 0.04f}, 0.01f, panel);
    for (float y : {0.55f, 1.5f})
        Shapes::Block(decor, {cx, y, -0.055f}, {w - 0.25f, 0.7f, 0.012f}, 0.004f,
                      Shapes::Shade(panel, 1.08f));
    // The posts run from the floor to 2.23, the same height as the top of the head piece, so the
    // corners close.
    for (float x : {cx - w * 0.5f - 0.04f, cx + w * 0.5f + 0.04f})
        Shapes::Block(decor, {x, h * 0.5f + 0.04f, -0.04f}, {0.08f, h + 0.08f, 0.08f}, 0.012f,
                      frame);
    Shapes::Block(decor, {cx, h + 0.04f, -0.04f}, {w + 0.16f, 0.08f, 0.08f}, 0.012f, frame);
    // The knob's centre is its own radius in front of the leaf's face at -0.05, so it just touches
    // the door.
    decor.SetColor(knob)
        .PushTransform({cx + w * 0.36f, 1.0f, -0.085f})
        .Sphere(0.035f, 10, 6)
        .PopTransform();
}

// A pendant lamp hanging from the ceiling at a point of the floor plan.
void Pendant(MeshBuilder& decor, MeshBuilder& glow, const RoomStyle& s, float x, float z,
             float drop, const Color& shade) {
    // Works in room coordinates, so call it with no wall frame pushed. drop is the length of the
    // cord; the shade and bulb hang below it.
    float top = s.height;
    Shapes::Post(decor, {x, top - drop * 0.5f, z}, 0.008f, drop, s.props->dark, 6);
    decor.SetColor(shade)
        .PushTransform({x, top - drop - 0.14f, z})
        .TaperedCylinder(0.26f, 0.08f, 0.22f, 16)
        .PopTransform();
    // The bulb goes into the glow builder and reaches 8 cm below the shade's edge, so it can be
    // seen from the side.
    glow.SetColor(Color::FromHex("#FFF4CC"))
        .PushTransform({x, top - drop - 0.26f, z})
        .Sphere(0.07f, 10, 6)
        .PopTransform();
}

// Also in room coordinates. The inner field lies 2 mm higher than the border, which keeps the two
// from flickering, and leaves 15 cm of border on each side.
void Rug(MeshBuilder& decor, float x, float z, float w, float d, const Color& outer,
         const Color& inner) {
    Shapes::Block(decor, {x, 0.006f, z}, {w, 0.012f, d}, 0.005f, outer);
    Shapes::Block(decor, {x, 0.008f, z}, {w - 0.3f, 0.012f, d - 0.3f}, 0.005f, inner);
}

// Wall pieces are drawn between a push and a pop of their wall frame, while the rug and lamp come
// after the last pop because they use room coordinates.
void LivingDecor(const RoomStyle& s, MeshBuilder& decor, MeshBuilder& glow) {
    const PropStyle& p = *s.props;
    Skirting(decor, s);
    PushWall(decor, s, 0);
    // The window fills both builders, so both need the back wall's frame. The side walls here hold
    // no window and push it on decor alone.
    PushWall(glow, s, 0);
    Window(decor, glow, 1.15f, 1.75f, 1.5f, 1.3f, s.trim);
    Curtains(decor, 1.15f, 2.55f, 1.5f, 2.2f, p.accent[0], p.woodDark);
    Picture(decor, -1.5f, 1.8f, 0.9f, 0.7f, p, 1);
    glow.PopTransform();
    decor.PopTransform();
    PushWall(decor, s, 1);
    Picture(decor, AlongSide(1, 4.2f), 1.7f, 0.7f, 0.9f, p, 3);
    Picture(decor, AlongSide(1, 2.9f), 1.9f, 0.5f, 0.5f, p, 2);
    decor.PopTransform();
    PushWall(decor, s, 2);
    Door(decor, AlongSide(2, 1.6f), s.trim, p.wood, p.metal);
    decor.PopTransform();
    Rug(decor, 0.0f, 3.9f, 3.0f, 2.0f, p.accent[3], Color::FromHex("#8DB8D3"));
    // Off to the side: in the middle its cord would hang through the level map at the top of
    // the screen.
    Pendant(decor, glow, s, 1.45f, 3.9f, 0.6f, p.accent[2]);
}

// This room is the one that fills the backsplash builder; elsewhere it stays empty and no such
// object appears in the document.
void KitchenDecor(const RoomStyle& s, MeshBuilder& decor, MeshBuilder& glow,
                  MeshBuilder& backsplash) {
    const PropStyle& p = *s.props;
    Skirting(decor, s);
    PushWall(decor, s, 0);
    PushWall(glow, s, 0);
    PushWall(backsplash, s, 0);
    // Plain white here, because the tiles and their pale tint come from the material MakeMaterial
    // builds for this part. The strip covers heights 0.85 to 1.55.
    backsplash.SetColor(Color::White())
        .PushTransform({0, 1.2f, -0.01f})
        .Box({s.width, 0.7f, 0.02f})
        .PopTransform();
    Window(decor, glow, 0.0f, 1.85f, 1.3f, 1.0f, s.trim);
    for (float side : {-1.0f, 1.0f}) {
        // Wall cupboards on both sides of the window.
        for (int i = 0; i < 2; ++i) {
            // Cupboards 0.54 wide at a pitch of 0.55 leave a 1 cm joint. The inner ones start at
            // 0.93, clear of the window sill, which ends at 0.77.
            float x = side * (1.2f + 0.55f * static_cast<float>(i));
            Shapes::Block(decor, {x, 2.05f, -0.17f}, {0.54f, 0.75f, 0.34f}, 0.02f, s.trim);
            Shapes::Block(decor, {x, 2.05f, -0.345f}, {0.48f, 0.68f, 0.02f}, 0.01f, p.accent[0]);
            // Multiplying by side mirrors the handles, so on both halves they sit on the edge
            // nearer the window.
            Shapes::Block(decor, {x - side * 0.17f, 1.8f, -0.365f}, {0.03f, 0.12f, 0.03f}, 0.01f,
                          p.metal);
        }
    }
    backsplash.PopTransform();
    glow.PopTransform();
    decor.PopTransform();
    PushWall(decor, s, 1);
    PushWall(glow, s, 1);
    Window(decor, glow, AlongSide(1, 3.6f), 1.7f, 1.1f, 1.1f, s.trim);
    glow.PopTransform();
    decor.PopTransform();
    PushWall(decor, s, 2);
    Door(decor, AlongSide(2, 1.5f), s.trim, p.accent[2], p.metal);
    Picture(decor, AlongSide(2, 4.2f), 1.8f, 0.6f, 0.6f, p, 1);
    decor.PopTransform();
    for (float x : {-1.4f, 1.4f}) Pendant(decor, glow, s, x, 3.6f, 0.7f, p.accent[1]);
    Rug(decor, 0.0f, 3.3f, 2.2f, 1.2f, p.accent[1], Color::FromHex("#FF9A8A"));
}

void OfficeDecor(const RoomStyle& s, MeshBuilder& decor, MeshBuilder& glow) {
    const PropStyle& p = *s.props;
    Skirting(decor, s);
    // A band of the house colour along the walls, at desk height.
    for (int wall = 0; wall < 3; ++wall) {
        // The band spans the same stretch as the skirting, including the part of the side walls in
        // front of z = 0.
        PushWall(decor, s, wall);
        float length = wall == 0 ? s.width : s.depth + RoomKit::kFrontReach;
        float mid = wall == 0 ? 0.0f : AlongSide(wall, (s.depth - RoomKit::kFrontReach) * 0.5f);
        Shapes::Block(decor, {mid, 0.92f, -0.008f}, {length, 0.14f, 0.016f}, 0.0f, p.accent[0]);
        decor.PopTransform();
    }
    PushWall(decor, s, 0);
    PushWall(glow, s, 0);
    for (float x : {-2.2f, 0.0f, 2.2f}) {
        // With frames, the windows are 1.74 wide at a pitch of 2.2, which leaves 46 cm of wall
        // between them.
        Window(decor, glow, x, 1.75f, 1.6f, 1.4f, Color::FromHex("#ADB5BD"));
        // Slats of a half-raised blind, from 2.38 down to 2.14. They hang at -0.085, in front of
        // the frame's face at -0.07.
        for (int i = 0; i < 5; ++i)
            Shapes::Block(decor, {x, 2.38f - 0.06f * static_cast<float>(i), -0.085f},
                          {1.6f, 0.045f, 0.01f}, 0.0f, Color::FromHex("#E2E6EA"));
    }
    glow.PopTransform();
    decor.PopTransform();
    PushWall(decor, s, 1);
    float wb = AlongSide(1, 3.8f);
    // The whiteboard is layered from the wall outwards: grey frame, white surface, then the pen
    // tray, which sticks out furthest.
    Shapes::Block(decor, {wb, 1.55f, -0.025f}, {2.0f, 1.1f, 0.05f}, 0.012f,
                  Color::FromHex("#ADB5BD"));
    Shapes::Block(decor, {wb, 1.55f, -0.05f}, {1.9f, 1.0f, 0.02f}, 0.006f, Color::White());
    Shapes::Block(decor, {wb, 0.98f, -0.07f}, {1.6f, 0.03f, 0.08f}, 0.008f,
                  Color::FromHex("#ADB5BD"));
    const Color ink[] = {p.accent[0], p.accent[2], p.accent[3]};
    for (int i = 0; i < 6; ++i) {
        float y = 1.85f - 0.11f * static_cast<float>(i);
        // Multiplying by 3 before the remainder shuffles the lengths to 0.5, 1.25, 1.0, 0.75, 0.5
        // and 1.25, like handwriting. The lines share a left edge, 0.7 left of the board's middle.
        float len = 0.5f + 0.25f * static_cast<float>((i * 3) % 4);
        Shapes::Block(decor, {wb - 0.7f + len * 0.5f, y, -0.062f}, {len, 0.025f, 0.006f}, 0.0f,
                      ink[i % 3]);
    }
    decor.PopTransform();
    PushWall(decor, s, 2);
    Door(decor, AlongSide(2, 1.6f), Color::FromHex("#ADB5BD"), Color::FromHex("#DEE2E6"), p.dark);
    Picture(decor, AlongSide(2, 4.4f), 1.75f, 1.0f, 0.7f, p, 0);
    decor.PopTransform();
    for (float x : {-1.8f, 1.8f})
        for (float z : {2.4f, 5.0f}) {
            // Each ceiling light is a grey housing with a slightly smaller glowing panel that
            // shows 1 cm below it.
            Shapes::Block(decor, {x, s.height - 0.02f, z}, {1.3f, 0.04f, 0.7f}, 0.01f,
                          Color::FromHex("#CED4DA"));
            Shapes::Block(glow, {x, s.height - 0.045f, z}, {1.2f, 0.01f, 0.6f}, 0.0f,
                          Color::FromHex("#FFFCF0"));
        }
}

// A low-poly tree: a trunk under two faceted leaf balls.
void Tree(MeshBuilder& decor, float x, float z, float scale, const PropStyle& p) {
    // The trunk ends at 1.8 times the scale while the lower ball starts at 1.4, so its top is
    // hidden in the leaves.
    Shapes::Post(decor, {x, 0.9f * scale, z}, 0.14f * scale, 1.8f * scale, p.woodDark, 8);
    decor.SetColor(p.leaf)
        .PushTransform({x, 2.3f * scale, z})
        .Sphere(0.9f * scale, 8, 5, false)
        .PopTransform();
    decor.SetColor(Shapes::Shade(p.leaf, 1.15f))
        .PushTransform({x + 0.35f * scale, 2.9f * scale, z - 0.2f * scale})
        .Sphere(0.6f * scale, 8, 5, false)
        .PopTransform();
}

// There are no walls here, so everything is placed in room coordinates and no skirting is drawn.
// The glow builder holds the sky and clouds instead of windows.
void GardenDecor(const RoomStyle& s, MeshBuilder& decor, MeshBuilder& glow) {
    const PropStyle& p = *s.props;
    const Color grass = Color::FromHex("#7CB342");
    float hw = s.width * 0.5f;
    // Lawn all around the deck, a little below it.
    Shapes::Block(decor, {0, -0.06f, 8.0f}, {60.0f, 0.1f, 40.0f}, 0.0f, grass);
    // A picket fence on three sides, a hedge behind it.
    auto fence = [&](const Vector3& from, const Vector3& to) {
        Vector3 d = to - from;
        float len = d.Magnitude();
        // Rounds down and then stretches the step to fit: a run of 7.1 gives 35 steps of about
        // 0.203, so pickets land exactly on both ends. A run must be at least 0.2 long, or the
        // step divides by zero.
        int pickets = static_cast<int>(len / 0.2f);
        Vector3 step = d / static_cast<float>(pickets);
        for (int i = 0; i <= pickets; ++i) {
            Vector3 c = from + step * static_cast<float>(i);
            Shapes::Block(decor, {c.x, 0.5f, c.z}, {0.09f, 1.0f, 0.09f}, 0.02f, s.trim);
            // The cap is turned by 45 degrees. Its diagonal, 0.064 times 1.414, is about 0.09, so
            // its corners reach just to the picket's sides.
            decor.SetColor(s.trim)
                .PushTransform({c.x, 1.03f, c.z}, {0, 45, 0})
                .Box({0.064f, 0.07f, 0.064f})
                .PopTransform();
        }
        Vector3 mid = (from + to) * 0.5f;
        // The rails are not rotated, only sized along x or z, so the fence can follow the axes but
        // not a slanted line.
        bool alongX = std::fabs(d.x) > std::fabs(d.z);
        for (float y : {0.3f, 0.75f})
            Shapes::Block(decor, {mid.x, y, mid.z},
                          alongX ? Vector3{len, 0.07f, 0.04f} : Vector3{0.04f, 0.07f, len}, 0.01f,
                          Color::FromHex("#F1EEE8"));
    };
    // The back and both sides; the front stays open towards the camera.
    fence({-hw, 0, s.depth}, {hw, 0, s.depth});
    fence({-hw, 0, 0.0f}, {-hw, 0, s.depth});
    fence({hw, 0, 0.0f}, {hw, 0, s.depth});
    for (int i = 0; i < 9; ++i) {
        // Dividing by 8 for nine blocks spreads them from 0.6 beyond one side of the deck to 0.6
        // beyond the other, whatever its width.
        float x = -hw - 0.6f + (s.width + 1.2f) * static_cast<float>(i) / 8.0f;
        Shapes::Block(decor, {x, 0.8f, s.depth + 0.7f}, {1.1f, 1.6f, 0.9f}, 0.25f,
                      i % 2 == 0 ? p.leaf : Shapes::Shade(p.leaf, 0.9f), 2);
    }
    Tree(decor, -hw - 1.8f, s.depth + 2.5f, 1.3f, p);
    Tree(decor, hw + 2.2f, s.depth + 1.5f, 1.1f, p);
    Tree(decor, 1.2f, s.depth + 6.0f, 1.6f, p);
    // Bunting across the back of the deck: a cord with triangle flags in the accents, hung low
    // enough that the player's view shows it under the level map and its gauge, never through
    // them.
    const float buntingZ = 5.4f, buntingY = 2.4f;
    decor.SetColor(p.dark)
        .PushTransform({0, buntingY, buntingZ}, {0, 0, 90})
        .Cylinder(0.01f, s.width, 6)
        .PopTransform();
    for (int i = 0; i < 14; ++i) {
        // Fourteen flags over thirteen gaps, so the first and last hang 0.3 in from the posts.
        float x = -hw + 0.3f + (s.width - 0.6f) * static_cast<float>(i) / 13.0f;
        decor.PushTransform({x, buntingY, buntingZ});
        decor.SetColor(p.accent[i % 4]);
        decor.Prism({{-0.13f, 0.0f}, {0.13f, 0.0f}, {0.0f, -0.26f}}, 0.01f);
        decor.PopTransform();
    }
    // The posts stand at the ends of the cord and rise 10 cm above it.
    for (float x : {-hw, hw})
        Shapes::Post(decor, {x, 0.5f * (buntingY + 0.1f), buntingZ}, 0.04f, buntingY + 0.1f, s.trim,
                     8);
    // The sky: a wide curved backdrop shading from pale at the horizon to blue overhead.
    const int segments = 24;
    const float radius = 40.0f, arc = 150.0f;
    const Color horizon = Color::FromHex("#E3F4FC"), zenith = Color::FromHex("#86CBF0");
    // Edges of the three rows, paired by index with the tones, so each list needs one entry more
    // than there are rows. The lowest edge is below the lawn, so no gap opens at the horizon.
    const float heights[] = {-1.0f, 6.0f, 16.0f, 34.0f};
    const Color tones[] = {horizon, Color::Lerp(horizon, zenith, 0.35f),
                           Color::Lerp(horizon, zenith, 0.75f), zenith};
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < segments; ++i) {
            // The arc is centred on straight ahead: 24 segments of 6.25 degrees, from -75 to 75.
            float a0 = (-arc * 0.5f + arc * static_cast<float>(i) / segments) * Mathf::Deg2Rad;
            float a1 = (-arc * 0.5f + arc * static_cast<float>(i + 1) / segments) * Mathf::Deg2Rad;
            Vector3 r0{std::sin(a0), 0, std::cos(a0)}, r1{std::sin(a1), 0, std::cos(a1)};
            // Normals point inwards because the backdrop is seen from inside the curve.
            Vector3 n0 = -r0, n1 = -r1;
            // The same x and z as CameraPosition, so the backdrop is equally far from the camera
            // in every direction. Move the two together.
            Vector3 origin{0, 0, -1.0f};
            glow.SetColor(tones[row]);
            // The lower corners take this row's tone and the upper ones the next, and the colours
            // blend in between. Neighbouring rows share a tone at their common edge, so no line
            // shows.
            int v0 = glow.AddVertex(origin + r0 * radius + Vector3(0, heights[row], 0), n0);
            int v1 = glow.AddVertex(origin + r1 * radius + Vector3(0, heights[row], 0), n1);
            glow.SetColor(tones[row + 1]);
            int v2 = glow.AddVertex(origin + r1 * radius + Vector3(0, heights[row + 1], 0), n1);
            int v3 = glow.AddVertex(origin + r0 * radius + Vector3(0, heights[row + 1], 0), n0);
            // The corners go round the quad in order. Changing that order turns the face, and it
            // could vanish from the camera's side.
            glow.AddQuad(v0, v1, v2, v3);
        }
    for (auto [x, y, z, w] :
         {std::tuple{-9.0f, 11.0f, 36.0f, 5.0f}, std::tuple{7.0f, 14.0f, 37.0f, 6.5f},
          std::tuple{0.5f, 18.0f, 36.5f, 4.0f}}) {
        // A unit sphere is flattened into a cloud by the scale. The clouds stay inside the
        // backdrop: the first is about 38 m from its centre, against a radius of 40.
        glow.SetColor(Color::White())
            .PushTransform({x, y, z}, {}, {w, w * 0.35f, 0.5f})
            .Sphere(1.0f, 10, 6)
            .PopTransform();
        // The second puff sets no colour and relies on the white still current in the builder.
        glow.PushTransform({x + w * 0.5f, y - w * 0.1f, z + 0.2f}, {}, {w * 0.6f, w * 0.28f, 0.4f})
            .Sphere(1.0f, 10, 6)
            .PopTransform();
    }
}

// A garage: a roller door and a high window on the back wall, a pegboard of tools and a
// workshop sign on the side walls, hazard stripes painted on the floor and tube lights.
void GarageDecor(const RoomStyle& s, MeshBuilder& decor, MeshBuilder& glow) {
    const PropStyle& p = *s.props;
    const Color steel = Color::FromHex("#8D99AE"), hazard = Color::FromHex("#FFC93C"),
                black = Color::FromHex("#2B2D42");
    Skirting(decor, s);
    PushWall(decor, s, 0);
    PushWall(glow, s, 0);
    // The door spans -2.4 to 0.6 along the back wall, which leaves the right-hand side for the
    // window at 2.2.
    const float doorX = -0.9f, doorW = 3.0f, doorH = 2.5f;
    Shapes::Block(decor, {doorX, doorH * 0.5f, -0.02f}, {doorW, doorH, 0.04f}, 0.01f, steel);
    // Ribs about 0.208 apart, the first at 0.12 and the last at about 2.41, under the door's top
    // at 2.5.
    for (int i = 0; i < 12; ++i)
        Shapes::Block(decor, {doorX, 0.12f + doorH * static_cast<float>(i) / 12.0f, -0.045f},
                      {doorW - 0.06f, 0.03f, 0.012f}, 0.004f, Shapes::Shade(steel, 0.82f));
    Shapes::Block(decor, {doorX, doorH + 0.12f, -0.1f}, {doorW + 0.3f, 0.24f, 0.2f}, 0.02f, black);
    Shapes::Block(decor, {doorX, 0.5f, -0.06f}, {0.4f, 0.06f, 0.03f}, 0.01f, black);
    Window(decor, glow, 2.2f, 2.05f, 1.1f, 0.7f, s.trim);
    glow.PopTransform();
    decor.PopTransform();
    PushWall(decor, s, 1);
    float board = AlongSide(1, 3.8f);
    Shapes::Block(decor, {board, 1.55f, -0.015f}, {2.2f, 1.1f, 0.03f}, 0.008f,
                  Color::FromHex("#C9A77C"));
    for (int i = 0; i < 7; ++i) {
        // Tools hung on the board: handles in the accents over steel heads.
        float x = board - 0.9f + 0.3f * static_cast<float>(i);
        // The multiplication shuffles the lengths to 0.35, 0.55, 0.45 and round again, so
        // neighbouring tools differ.
        float len = 0.35f + 0.1f * static_cast<float>((i * 5) % 3);
        Shapes::Block(decor, {x, 1.6f - len * 0.25f, -0.045f}, {0.05f, len, 0.03f}, 0.01f,
                      p.accent[i % 4]);
        // The handle ends a quarter of its length above 1.6 and the head sits at 0.3 of it, so the
        // two still overlap at each of the three lengths.
        Shapes::Block(decor, {x, 1.6f + len * 0.3f, -0.05f}, {0.14f, 0.06f, 0.03f}, 0.01f, steel);
    }
    decor.PopTransform();
    PushWall(decor, s, 2);
    Door(decor, AlongSide(2, 1.6f), s.trim, p.accent[0], p.metal);
    float sign = AlongSide(2, 4.4f);
    Shapes::Block(decor, {sign, 1.9f, -0.02f}, {1.0f, 0.5f, 0.04f}, 0.01f, hazard);
    for (int i = 0; i < 4; ++i)
        Shapes::Block(decor, {sign - 0.36f + 0.24f * static_cast<float>(i), 1.9f, -0.045f},
                      {0.09f, 0.36f, 0.01f}, 0.0f, black);
    decor.PopTransform();
    // Hazard stripes across the floor in front of the roller door.
    for (int i = 0; i < 12; ++i) {
        // Twelve tiles of 0.25 make exactly the door's 3.0 width, starting half a tile in from its
        // left edge. A different door width needs a different count.
        float x = doorX - doorW * 0.5f + 0.125f + 0.25f * static_cast<float>(i);
        Shapes::Block(decor, {x, 0.004f, s.depth - 0.45f}, {0.25f, 0.008f, 0.16f}, 0.0f,
                      i % 2 == 0 ? hazard : black);
    }
    for (float x : {-1.6f, 1.6f})
        for (float z : {2.6f, 5.2f}) {
            Shapes::Block(decor, {x, s.height - 0.03f, z}, {0.16f, 0.06f, 1.3f}, 0.01f, steel);
            Shapes::Block(glow, {x, s.height - 0.07f, z}, {0.09f, 0.03f, 1.2f}, 0.01f,
                          Color::FromHex("#F4FBFF"));
        }
}

// Builds one part of the visible shell, or returns null for an unknown part and for the walls and
// ceiling of an outdoor room.
std::shared_ptr<Mesh> ShellPart(const RoomStyle& s, const std::string& part) {
    MeshBuilder b;
    const float hw = s.width * 0.5f, front = -RoomKit::kFrontReach, len = s.depth - front;
    const float midZ = (s.depth + front) * 0.5f;
    if (part == "floor") {
        // The floor's top is at y = 0. It runs on under the side and back walls: with a depth of 6
        // and a front reach of 2 it covers z from -2 to 6.3.
        b.PushTransform({0, -kThick * 0.5f, midZ + kThick * 0.5f})
            .Box({s.width + 2 * kThick, kThick, len + kThick})
            .PopTransform();
    } else if (part == "walls" && !s.outdoor) {
        // The back wall is wider by both wall thicknesses and closes the corners, so the side
        // walls can stop at the room's depth without overlapping it. No front wall is built.
        b.PushTransform({0, s.height * 0.5f, s.depth + kThick * 0.5f})
            .Box({s.width + 2 * kThick, s.height, kThick})
            .PopTransform();
        for (float side : {-1.0f, 1.0f})
            b.PushTransform({side * (hw + kThick * 0.5f), s.height * 0.5f, midZ})
                .Box({kThick, s.height, len})
                .PopTransform();
    } else if (part == "ceiling" && !s.outdoor) {
        b.PushTransform({0, s.height + kThick * 0.5f, midZ + kThick * 0.5f})
            .Box({s.width + 2 * kThick, kThick, len + kThick})
            .PopTransform();
    } else {
        return nullptr;
    }
    return b.Build();
}

// One cache for the whole process, created on first use. A null entry is meaningful: it records
// that the part was asked for and has no mesh.
std::map<std::string, std::shared_ptr<Mesh>>& MeshCache() {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    return cache;
}

// Builds decor, glow and backsplash of a room at once and keeps them.
void BuildDecor(const RoomStyle& s) {
    MeshBuilder decor, glow, backsplash;
    // A decor value without a case leaves the builders empty, which ends as three null entries.
    switch (s.decor) {
        case RoomStyle::Decor::Living:
            LivingDecor(s, decor, glow);
            break;
        case RoomStyle::Decor::Kitchen:
            KitchenDecor(s, decor, glow, backsplash);
            break;
        case RoomStyle::Decor::Office:
            OfficeDecor(s, decor, glow);
            break;
        case RoomStyle::Decor::Garden:
            GardenDecor(s, decor, glow);
            break;
        case RoomStyle::Decor::Garage:
            GarageDecor(s, decor, glow);
            break;
    }
    auto& cache = MeshCache();
    // The style's name is the whole key, so two styles with the same name would share meshes.
    std::string base = "mesh/rooms/" + s.name + "/";
    auto keep = [&](const std::string& part, const MeshBuilder& b) {
        // An empty builder is stored as null and not left out, so a room without a backsplash is
        // not rebuilt each time one is requested.
        std::shared_ptr<Mesh> m = b.VertexCount() > 0 ? b.Build() : nullptr;
        if (m) m->SetAssetName(base + part);
        cache[base + part] = m;
    };
    keep("decor", decor);
    keep("glow", glow);
    keep("backsplash", backsplash);
}

// Returns a part from the cache or builds it. The cache does not notice changes to a style, so
// after editing one, clear the cache to see the new shape.
std::shared_ptr<Mesh> RoomMesh(const RoomStyle& s, const std::string& part) {
    std::string name = "mesh/rooms/" + s.name + "/" + part;
    auto& cache = MeshCache();
    auto it = cache.find(name);
    // Tests that the entry exists, not that it holds a mesh, so a remembered null is returned at
    // once.
    if (it != cache.end()) return it->second;
    // These three come from the same drawing pass, so asking for one fills the entries of all
    // three, and the lookup after it finds its own.
    if (part == "decor" || part == "glow" || part == "backsplash") {
        BuildDecor(s);
        return cache[name];
    }
    std::shared_ptr<Mesh> m = ShellPart(s, part);
    if (m) m->SetAssetName(name);
    cache[name] = m;
    return m;
}

Json Renderer(const std::string& mesh, const std::string& material, bool shadows) {
    Json r = SceneJson::Component("MeshRenderer");
    r["mesh"] = mesh;
    r["materials"] = Json::array({material});
    // The flag is written only to turn shadows off; otherwise the field is absent and the
    // component's default applies.
    if (!shadows) r["castShadows"] = false;
    return r;
}

Json BoxColliderJson(const Vector3& center, const Vector3& size) {
    Json c = SceneJson::Component("BoxCollider");
    c["center"] = SceneJson::Vec(center);
    c["size"] = SceneJson::Vec(size);
    return c;
}

// The front map reuses the side texture, so walls facing along x and along z look alike. scale is
// passed on as the map scale.
std::shared_ptr<Material> RoomMaterial(const Color& tint, const std::string& top,
                                       const std::string& side, float scale) {
    auto m = Material::Create("Room");
    m->SetColor("_BaseColor", tint);
    m->SetTexture("_TopMap", Assets::Get<Texture>(top));
    m->SetTexture("_SideMap", Assets::Get<Texture>(side));
    m->SetTexture("_FrontMap", Assets::Get<Texture>(side));
    m->SetFloat("_MapScale", scale);
    m->SetFloat("_Smoothness", 0.08f);
    return m;
}

}  // namespace

std::shared_ptr<Mesh> RoomKit::FindMesh(const std::string& assetName) {
    const std::string prefix = "mesh/rooms/";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (assetName.rfind(prefix, 0) != 0) return nullptr;
    std::string rest = assetName.substr(prefix.size());
    // For "mesh/rooms/Kitchen/walls" the first slash after the prefix separates the style
    // "Kitchen" from the part "walls". A name with no such slash or with an unknown style gives
    // null.
    size_t slash = rest.find('/');
    if (slash == std::string::npos) return nullptr;
    const RoomStyle* s = RoomStyle::Find(rest.substr(0, slash));
    if (!s) return nullptr;
    return RoomMesh(*s, rest.substr(slash + 1));
}

std::shared_ptr<Material> RoomKit::MakeMaterial(const std::string& assetName) {
    // The two names shared by all rooms must be tested first. They have no style in them, so the
    // parsing below would find no second slash and return null.
    if (assetName == "mat/rooms/decor") {
        auto m = Material::Create("Standard");
        m->SetFloat("_Smoothness", 0.18f);
        return m;
    }
    if (assetName == "mat/rooms/glow") return Material::Create("Unlit");
    const std::string prefix = "mat/rooms/";
    if (assetName.rfind(prefix, 0) != 0) return nullptr;
    std::string rest = assetName.substr(prefix.size());
    size_t slash = rest.find('/');
    if (slash == std::string::npos) return nullptr;
    const RoomStyle* s = RoomStyle::Find(rest.substr(0, slash));
    if (!s) return nullptr;
    std::string part = rest.substr(slash + 1);
    if (part == "floor")
        return RoomMaterial(s->floor, s->floorTexture, s->floorTexture, s->mapScale);
    if (part == "walls") return RoomMaterial(s->wall, s->wallTexture, s->wallTexture, s->mapScale);
    // The ceiling faces away from the key light; its tint above 1 stands in for the light
    // the room bounces up, so it reads as a pale ceiling rather than a grey one.
    if (part == "ceiling")
        return RoomMaterial(
            Color(s->ceiling.r * 1.5f, s->ceiling.g * 1.5f, s->ceiling.b * 1.5f, 1.0f),
            s->ceilingTexture, s->ceilingTexture, s->mapScale);
    // The tiles ignore the style's own colours and textures, though the name still has to carry a
    // valid style.
    if (part == "backsplash")
        return RoomMaterial(Color::FromHex("#BFE3EA"), "tex/walls/subway_tiles",
                            "tex/walls/subway_tiles", 1.2f);
    return nullptr;
}

// Writes the room as one root object with its children. The document holds asset names and no
// geometry, so the meshes are looked up by name when it is used.
SceneJson::Json RoomKit::TemplateDocument(const RoomStyle& s) {
    const std::string mesh = "mesh/rooms/" + s.name + "/";
    const std::string mat = "mat/rooms/" + s.name + "/";
    Json root = SceneJson::Object(s.name, 1);
    root["layer"] = ContentLayers::kRoom;
    Json room = SceneJson::Component("Room");
    // The references point at the ids given to the shell objects further down: 2 floor, 3 walls, 4
    // ceiling. The root has id 1. Change both places together.
    room["floor"] = SceneJson::Ref(2);
    // Outdoor rooms create no walls or ceiling objects, so the references must be null, and the
    // texture lists below are emptied to match.
    room["walls"] = s.outdoor ? Json(nullptr) : SceneJson::Ref(3);
    room["ceiling"] = s.outdoor ? Json(nullptr) : SceneJson::Ref(4);
    auto names = [](const std::vector<std::string>& list) {
        Json out = Json::array();
        for (const std::string& n : list) out.push_back(n);
        return out;
    };
    room["floorTextures"] = names(s.floorPatterns);
    room["wallsTextures"] = names(s.outdoor ? std::vector<std::string>{} : s.wallPatterns);
    room["ceilingTextures"] = names(s.outdoor ? std::vector<std::string>{} : s.ceilingPatterns);
    SceneJson::AddComponent(root, std::move(room));
    Json look = SceneJson::Component("RoomLook");
    look["ambientSky"] = SceneJson::Hex(s.ambientSky);
    look["ambientGround"] = SceneJson::Hex(s.ambientGround);
    look["fog"] = true;
    look["fogColor"] = SceneJson::Hex(s.fogColor);
    look["fogStart"] = SceneJson::Number(s.fogStart);
    look["fogEnd"] = SceneJson::Number(s.fogEnd);
    SceneJson::AddComponent(root, std::move(look));

    // The mesh and material names end in the same part, which is what FindMesh and MakeMaterial
    // look for. Shell surfaces cast no shadows.
    auto shell = [&](const char* name, int id, const std::string& part) {
        Json o = SceneJson::Object(name, id);
        o["layer"] = ContentLayers::kRoom;
        SceneJson::AddComponent(o, Renderer(mesh + part, mat + part, false));
        SceneJson::AddChild(root, std::move(o));
    };
    shell("Floor", 2, "floor");
    if (!s.outdoor) {
        shell("Walls", 3, "walls");
        shell("Ceiling", 4, "ceiling");
    }
    auto dressing = [&](const char* name, const std::string& part, const std::string& material) {
        // Asks for the mesh just to learn whether there is one, so the first call here may build
        // all the room's decor. Parts without geometry get no object.
        if (!RoomMesh(s, part)) return;
        Json o = SceneJson::Object(name);
        o["layer"] = ContentLayers::kRoom;
        // Of the three, only decor casts shadows; glowing panels and the flat tiles do not.
        SceneJson::AddComponent(o, Renderer(mesh + part, material, part == "decor"));
        SceneJson::AddChild(root, std::move(o));
    };
    dressing("Decor", "decor", "mat/rooms/decor");
    dressing("Glow", "glow", "mat/rooms/glow");
    // Decor and glow share one material across rooms, while the backsplash name includes the
    // style.
    dressing("Backsplash", "backsplash", mat + "backsplash");

    // Thick static boxes: the floor, the walls (the fence for outdoor rooms) and the ceiling.
    const float hw = s.width * 0.5f, front = -kFrontReach, len = s.depth - front,
                midZ = (s.depth + front) * 0.5f;
    // Indoors the side and back boxes go 1 m higher, to close off the edge of the ceiling box.
    // With a height of 3, they run from y = -1 to 4, past both the floor and ceiling boxes.
    const float wallHeight = s.outdoor ? s.height : s.height + 1.0f;
    Json colliders = SceneJson::Object("Colliders");
    colliders["layer"] = ContentLayers::kRoom;
    // The boxes are 1 m thick but grow outwards, so their inner faces coincide with the visible
    // surfaces. The floor box reaches from -1 to 0 and runs 1 m beyond the back wall's face.
    SceneJson::AddComponent(
        colliders, BoxColliderJson({0, -0.5f, midZ + 0.5f}, {s.width + 2.0f, 1.0f, len + 1.0f}));
    SceneJson::AddComponent(colliders,
                            BoxColliderJson({0, wallHeight * 0.5f - 0.5f, s.depth + 0.5f},
                                            {s.width + 2.0f, wallHeight + 1.0f, 1.0f}));
    // The side boxes stop at the room's depth because the back box already spans the corners.
    // Nothing closes the front.
    for (float side : {-1.0f, 1.0f})
        SceneJson::AddComponent(
            colliders, BoxColliderJson({side * (hw + 0.5f), wallHeight * 0.5f - 0.5f, midZ},
                                       {1.0f, wallHeight + 1.0f, len}));
    if (!s.outdoor)
        SceneJson::AddComponent(colliders, BoxColliderJson({0, s.height + 0.5f, midZ + 0.5f},
                                                           {s.width + 2.0f, 1.0f, len + 1.0f}));
    SceneJson::AddChild(root, std::move(colliders));

    Json light = SceneJson::Object("KeyLight");
    light["rotation"] = SceneJson::Vec(s.lightEuler);
    Json l = SceneJson::Component("Light");
    l["color"] = SceneJson::Hex(s.lightColor);
    l["intensity"] = SceneJson::Number(s.lightIntensity);
    SceneJson::AddComponent(light, std::move(l));
    SceneJson::AddChild(root, std::move(light));

    Json doc = Json::object();
    // The root goes in last, when its components and children are complete.
    doc["objects"] = Json::array({root});
    return doc;
}

// Drops the cache's hold on the meshes. Those still shared elsewhere live on, and the next request
// builds new ones.
void RoomKit::ClearCache() {
    MeshCache().clear();
}

// The same point for every style; only the target depends on the room.
Vector3 RoomKit::CameraPosition(const RoomStyle&) {
    return {0.0f, 2.0f, -1.0f};
}

// Looks at a point 62 percent of the way back and 1.1 below the camera. In a room 6 deep that is z
// = 3.72, a downward tilt of about 13 degrees.
Vector3 RoomKit::CameraTarget(const RoomStyle& s) {
    return {0.0f, 0.9f, s.depth * 0.62f};
}
