/*
 * Models household appliances as sets of pieces that come apart when the prop breaks. Each method
 * opens a PropDraft, adds geometry, then colliders, tuning and dust, and returns the finished
 * model. Every d.Piece call starts a separate piece, so shapes drawn into the same builder stay
 * together. The floor is at y = 0 and the front faces -z; blocks are placed by centre and full
 * size, so resizing one usually means moving its neighbours and colliders too.
 */
#include "content/src/props/ApplianceProps.h"

#include <cmath>

#include "content/src/props/PropDraft.h"
#include "content/src/props/PropShapes.h"
#include "content/src/props/PropStyle.h"
#include "engine/core/Mathf.h"

namespace {

using Shapes = PropShapes;

const Color kGlassEdge = Color::FromHex("#8FB6E0");

// Glass dust sparkles pale blue; plastic and metal dust is grey.
void GlassDust(PropDraft& d) {
    d.Dust(Color::FromHex("#E8F4FF"), Color::FromHex("#B9D3EE"));
}

// The points of a circle arc (centre, radius, from and to in degrees counter-clockwise from
// +X, inclusive), for shard outlines.
void Arc(std::vector<Vector2>& out, Vector2 c, float r, float from, float to, int steps) {
    // Appends steps + 1 points, both ends included: 180 degrees in 9 steps gives 10 points, 20
    // degrees apart. steps must be at least 1, since it is the divisor.
    for (int i = 0; i <= steps; ++i) {
        float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) *
                  Mathf::Deg2Rad;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

// A screen framed by four bars with a back: bars, back and the glass shards are pieces.
// The glass lies in x0..x1, y0..y1 at z = glassZ; the shards partition it.
void FramedScreen(PropDraft& d, const PropStyle& s, float x0, float x1, float y0, float y1,
                  float bar, float bottomBar, float depth,
                  const std::vector<std::vector<Vector2>>& shards,
                  const std::vector<Vector2>& glint) {
    // Outer width, with a bar on each side: for the TV 1.02 + 2 * 0.04 = 1.10. The top and bottom
    // bars take this full width and fill the corners, so the side bars are only as tall as the
    // glass.
    float w = x1 - x0 + 2 * bar;
    float cx = (x0 + x1) * 0.5f;
    Color frame = s.dark;
    Shapes::Block(d.Piece(), {cx, y0 - bottomBar * 0.5f, 0}, {w, bottomBar, depth}, 0.01f, frame);
    Shapes::Block(d.Piece(), {cx, y1 + bar * 0.5f, 0}, {w, bar, depth}, 0.01f, frame);
    for (float x : {x0 - bar * 0.5f, x1 + bar * 0.5f})
        Shapes::Block(d.Piece(), {x, (y0 + y1) * 0.5f, 0}, {bar, y1 - y0, depth}, 0.006f, frame);
    {
        MeshBuilder& b = d.Piece(0.5f);
        Shapes::Block(b, {cx, (y0 + y1) * 0.5f, depth * 0.25f}, {x1 - x0, y1 - y0, depth * 0.5f},
                      0.004f, Shapes::Shade(frame, 0.85f));
        Shapes::Block(b, {cx, (y0 + y1) * 0.5f, depth * 0.5f + 0.02f},
                      {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 0.04f}, 0.012f,
                      Shapes::Shade(frame, 0.85f));
    }
    // Keeps the glass clear of the back panel, which starts at z = 0. At the TV's depth of 0.06
    // the glass spans -0.027 to -0.003, just behind the frame's front at -0.03.
    float glassZ = -depth * 0.25f;
    for (size_t i = 0; i < shards.size(); ++i) {
        MeshBuilder& b = d.Piece(0.4f);
        b.PushTransform({0, 0, glassZ});
        Shapes::Shard(b, shards[i], depth * 0.4f, s.screen, kGlassEdge);
        b.PopTransform();
        // The glint goes into the second shard's builder and leaves with that shard, so its
        // outline has to lie inside that shard's. The extra 0.001 is half its thickness and sets
        // it on the glass surface.
        if (i == 1 && !glint.empty()) {
            b.PushTransform({0, 0, glassZ - depth * 0.2f - 0.001f});
            Shapes::Shard(b, glint, 0.002f, Shapes::Shade(s.screen, 1.9f),
                          Shapes::Shade(s.screen, 1.9f));
            b.PopTransform();
        }
    }
}

}  // namespace

PropModel ApplianceProps::TV(const PropStyle& s) {
    PropDraft d("TV");
    // The point where the cracks meet. All three outlines use it and share their other crack ends
    // in pairs, such as {0.25, 0.87}, so a point moved in one has to move in its neighbour, or a
    // gap or overlap opens.
    const Vector2 c{0.1f, 0.55f};
    std::vector<std::vector<Vector2>> shards{
        {{-0.51f, 0.72f}, {-0.51f, 0.30f}, {0.51f, 0.30f}, {0.51f, 0.36f}, c},
        {{-0.51f, 0.72f}, c, {0.25f, 0.87f}, {-0.51f, 0.87f}},
        {c, {0.51f, 0.36f}, {0.51f, 0.87f}, {0.25f, 0.87f}},
    };
    std::vector<Vector2> glint{
        {-0.30f, 0.865f}, {-0.20f, 0.865f}, {-0.36f, 0.70f}, {-0.44f, 0.72f}};
    FramedScreen(d, s, -0.51f, 0.51f, 0.30f, 0.87f, 0.04f, 0.05f, 0.06f, shards, glint);
    Shapes::Block(d.Piece(), {0, 0.14f, 0.03f}, {0.07f, 0.22f, 0.04f}, 0.01f, s.dark);
    Shapes::Block(d.Piece(), {0, 0.015f, 0.02f}, {0.42f, 0.03f, 0.24f}, 0.01f, s.dark);
    // The screen's box spans y 0.25 to 0.91 and the narrower stand's box ends where it begins,
    // which leaves the space beside the stand open.
    d.Collider({0, 0.58f, 0.01f}, {1.1f, 0.66f, 0.08f});
    d.Collider({0, 0.125f, 0.02f}, {0.42f, 0.25f, 0.24f});
    d.Tuning(20, 6, BreakableTypes::SmallObject).Glossy();
    GlassDust(d);
    return d.Finish();
}

PropModel ApplianceProps::Monitor(const PropStyle& s) {
    PropDraft d("Monitor");
    std::vector<std::vector<Vector2>> shards{
        {{-0.28f, 0.16f}, {0.08f, 0.16f}, {-0.05f, 0.48f}, {-0.28f, 0.48f}},
        {{0.08f, 0.16f}, {0.28f, 0.16f}, {0.28f, 0.48f}, {-0.05f, 0.48f}},
    };
    std::vector<Vector2> glint{{0.12f, 0.47f}, {0.18f, 0.47f}, {0.1f, 0.3f}, {0.05f, 0.33f}};
    FramedScreen(d, s, -0.28f, 0.28f, 0.16f, 0.48f, 0.025f, 0.04f, 0.04f, shards, glint);
    Shapes::Block(d.Piece(), {0, 0.08f, 0.05f}, {0.05f, 0.12f, 0.03f}, 0.008f, s.metal);
    Shapes::Block(d.Piece(), {0, 0.01f, 0.04f}, {0.24f, 0.02f, 0.16f}, 0.008f, s.metal);
    d.Collider({0, 0.31f, 0.01f}, {0.62f, 0.39f, 0.06f});
    d.Collider({0, 0.06f, 0.04f}, {0.24f, 0.12f, 0.16f});
    d.Tuning(8, 3.5f, BreakableTypes::SmallObject).Glossy();
    GlassDust(d);
    return d.Finish();
}

PropModel ApplianceProps::Microwave(const PropStyle& s) {
    PropDraft d("Microwave");
    const Color body = s.accent[1];
    {
        // The housing is cut at about x = 0.11 into the oven side and the control side. Each
        // carries its own feet, which fill the 0.01 between floor and housing.
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {-0.075f, 0.16f, 0.01f}, {0.37f, 0.3f, 0.36f}, 0.025f, body);
        for (float x : {-0.22f, 0.05f}) Shapes::Post(b, {x, 0.005f, 0.0f}, 0.02f, 0.01f, s.dark, 8);
    }
    {
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {0.185f, 0.16f, 0.01f}, {0.148f, 0.3f, 0.36f}, 0.025f, body);
        Shapes::Block(b, {0.185f, 0.255f, -0.172f}, {0.1f, 0.045f, 0.01f}, 0.004f,
                      Color::FromHex("#2E3A4F"));
        for (float y : {0.17f, 0.09f}) {
            b.SetColor(s.light)
                .PushTransform({0.185f, y, -0.178f}, {90, 0, 0})
                .Cylinder(0.025f, 0.022f, 12, 0.004f)
                .PopTransform();
        }
        Shapes::Post(b, {0.2f, 0.005f, 0.0f}, 0.02f, 0.01f, s.dark, 8);
    }
    {
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {-0.075f, 0.16f, -0.1825f}, {0.35f, 0.27f, 0.025f}, 0.01f, s.light);
        Shapes::Block(b, {0.075f, 0.16f, -0.203f}, {0.022f, 0.2f, 0.018f}, 0.006f, s.metal);
    }
    std::vector<std::vector<Vector2>> shards{
        {{-0.22f, 0.07f}, {-0.04f, 0.07f}, {-0.1f, 0.25f}, {-0.22f, 0.25f}},
        {{-0.04f, 0.07f}, {0.05f, 0.07f}, {0.05f, 0.25f}, {-0.1f, 0.25f}},
    };
    for (const auto& outline : shards) {
        MeshBuilder& b = d.Piece(0.4f);
        // The door's front is at z = -0.195 and the glass is 0.006 thick, so a centre at -0.198
        // lays it on the door without sinking in.
        b.PushTransform({0, 0, -0.198f});
        Shapes::Shard(b, outline, 0.006f, Color::FromHex("#2E3A4F"), kGlassEdge);
        b.PopTransform();
    }
    d.Collider({0, 0.155f, 0}, {0.52f, 0.31f, 0.4f});
    // Level with the collider's top, 0.155 + 0.31 / 2 = 0.31, and smaller than the box in both
    // directions. Keep both in step with the housing height.
    d.Surface({0, 0.31f, 0.01f}, {0.44f, 0.3f});
    d.Tuning(10, 3, BreakableTypes::SmallObject).Glossy();
    GlassDust(d);
    return d.Finish();
}

PropModel ApplianceProps::Fridge(const PropStyle& s) {
    PropDraft d("Fridge");
    const Color body = s.accent[0], door = Shapes::Shade(s.accent[0], 1.08f);
    Shapes::Block(d.Piece(), {0, 0.04f, 0.04f}, {0.66f, 0.08f, 0.56f}, 0.015f, s.dark);
    // The lower body runs from y 0.08, the top of the plinth, to 1.08; the upper starts at 1.09,
    // which leaves a gap of 0.01 between them.
    Shapes::Block(d.Piece(), {0, 0.58f, 0.03f}, {0.7f, 1.0f, 0.6f}, 0.05f, body, 2);
    Shapes::Block(d.Piece(), {0, 1.39f, 0.03f}, {0.7f, 0.6f, 0.6f}, 0.05f, body, 2);
    {
        // Each door is one piece with its handle. Its back lies on the body's front at z = -0.27,
        // and the handle reaches 0.0025 into it.
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {0, 0.58f, -0.295f}, {0.68f, 0.98f, 0.05f}, 0.03f, door, 2);
        Shapes::Block(b, {0.26f, 0.85f, -0.335f}, {0.04f, 0.35f, 0.035f}, 0.014f, s.metal);
    }
    {
        MeshBuilder& b = d.Piece();
        Shapes::Block(b, {0, 1.39f, -0.295f}, {0.68f, 0.58f, 0.05f}, 0.03f, door, 2);
        Shapes::Block(b, {0.26f, 1.2f, -0.335f}, {0.04f, 0.2f, 0.035f}, 0.014f, s.metal);
        Shapes::Block(b, {-0.18f, 1.56f, -0.322f}, {0.16f, 0.05f, 0.008f}, 0.004f, s.light);
    }
    d.Collider({0, 0.845f, 0}, {0.7f, 1.69f, 0.66f});
    d.Surface({0, 1.69f, 0.03f}, {0.6f, 0.5f});
    d.Tuning(45, 20, BreakableTypes::Furniture);
    d.Dust(Color::FromHex("#F2F6F8"), Shapes::Shade(body, 1.25f));
    return d.Finish();
}

PropModel ApplianceProps::Lamp(const PropStyle& s) {
    PropDraft d("Lamp");
    Shapes::Post(d.Piece(), {0, 0.02f, 0}, 0.17f, 0.04f, s.dark, 16, 0.012f);
    // The pole breaks in two at y = 0.7: this half ends there, and the upper one goes on to 1.4
    // and carries the bulb.
    Shapes::Post(d.Piece(), {0, 0.37f, 0}, 0.017f, 0.66f, s.metal, 8);
    {
        MeshBuilder& b = d.Piece();
        Shapes::Post(b, {0, 1.05f, 0}, 0.017f, 0.7f, s.metal, 8);
        b.SetColor(Color::FromHex("#FFF3C4"))
            .PushTransform({0, 1.42f, 0})
            .Sphere(0.05f, 10, 6)
            .PopTransform();
    }
    TurnedShape shade;
    // Pairs of radius and height: 0.27 at the bottom, 0.16 at 0.32 above it. Raised by 1.3, the
    // shade spans y 1.30 to 1.62, as its collider does.
    shade.profile = {{0.27f, 0.0f}, {0.16f, 0.32f}};
    shade.wall = 0.012f;
    shade.outside = s.accent[2];
    shade.inside = Shapes::Shade(s.accent[2], 0.78f);
    shade.bands = {{0.27f, Shapes::Shade(s.accent[2], 0.85f)}};
    for (int i = 0; i < 3; ++i) {
        MeshBuilder& b = d.Piece(0.15f);
        b.PushTransform({0, 1.3f, 0});
        PropShapes::TurnedPiece(b, shade, 30.0f + 120.0f * i, 150.0f + 120.0f * i, 0.0f, 0.32f);
        b.PopTransform();
    }
    d.Collider({0, 0.02f, 0}, {0.34f, 0.04f, 0.34f});
    d.Collider({0, 0.72f, 0}, {0.04f, 1.36f, 0.04f});
    d.Collider({0, 1.46f, 0}, {0.5f, 0.32f, 0.5f});
    d.Tuning(6, 2.5f, BreakableTypes::SmallObject);
    d.Dust(Color::FromHex("#FFF6E0"), Shapes::Shade(s.accent[2], 1.2f));
    return d.Finish();
}

PropModel ApplianceProps::Clock(const PropStyle& s) {
    PropDraft d("Clock");
    const float cy = 0.2f, depth = 0.115f, front = -depth * 0.5f;
    TurnedShape drum;
    drum.profile = {{0.15f, 0.0f}, {0.165f, 0.015f}, {0.165f, 0.1f}, {0.15f, depth}};
    drum.outside = s.accent[0];
    drum.inside = Shapes::Shade(s.accent[0], 0.7f);
    drum.sides = 20;
    // The drum turns around the clock's front-to-back axis; its angle 0 points down.
    for (int half = 0; half < 2; ++half) {
        MeshBuilder& b = d.Piece();
        b.PushTransform({0, cy, front}, {90, 0, 0});
        PropShapes::TurnedPiece(b, drum, 180.0f * half, 180.0f * (half + 1), 0.0f, depth);
        b.PopTransform();
        float x = half == 0 ? 0.09f : -0.09f;
        b.SetColor(s.dark).PushTransform({x, 0.03f, 0}).Sphere(0.03f, 8, 6).PopTransform();
    }
    const Vector2 centre{0.0f, cy};
    const float r = 0.135f, faceZ = front - 0.005f;
    for (int half = 0; half < 2; ++half) {
        // The crack is tilted 8.5 degrees from the vertical, so it passes right of the upper mark
        // and left of the lower one, and each mark stays whole on one half. The second arc ends at
        // 441.5, which is 81.5 again.
        std::vector<Vector2> outline;
        if (half == 0)
            Arc(outline, centre, r, 81.5f, 261.5f, 9);
        else
            Arc(outline, centre, r, 261.5f, 441.5f, 9);
        MeshBuilder& b = d.Piece(0.5f);
        b.PushTransform({0, 0, faceZ});
        Shapes::Shard(b, outline, 0.01f, s.light, Color::FromHex("#D8DEE6"));
        b.PopTransform();
        Color tick = s.dark;
        float tx = half == 0 ? -0.105f : 0.105f;
        Shapes::Block(b, {tx, cy, faceZ - 0.006f}, {0.022f, 0.012f, 0.004f}, 0.002f, tick);
        float vy = half == 0 ? cy + 0.105f : cy - 0.105f;
        Shapes::Block(b, {half == 0 ? -0.004f : 0.004f, vy, faceZ - 0.006f},
                      {0.012f, 0.022f, 0.004f}, 0.002f, tick);
    }
    {
        MeshBuilder& b = d.Piece(0.3f);
        // Moves the origin to the middle of the face. Each hand is shifted by half its length,
        // 0.045 of 0.09, so that its end lies on the pivot and a turn about z swings it around.
        b.PushTransform({0, cy, faceZ - 0.009f});
        b.PushTransform({0, 0, 0}, {0, 0, 0}).SetColor(s.dark);
        Shapes::Block(b, {0, 0.045f, 0}, {0.012f, 0.09f, 0.005f}, 0.002f, s.dark);
        b.PopTransform();
        // 60 degrees are two hour marks, so the short hand shows a full hour, which fits the long
        // one pointing straight up.
        b.PushTransform({0, 0, 0}, {0, 0, 60});
        Shapes::Block(b, {0, 0.03f, 0}, {0.014f, 0.06f, 0.005f}, 0.002f, s.accent[1]);
        b.PopTransform();
        b.SetColor(s.accent[1])
            .PushTransform({0, 0, -0.002f}, {90, 0, 0})
            .Cylinder(0.012f, 0.006f, 10)
            .PopTransform();
        b.PopTransform();
    }
    TurnedShape bell;
    bell.profile = {{0.065f, 0.0f}, {0.062f, 0.025f}, {0.048f, 0.05f}, {0.02f, 0.068f}};
    bell.outside = s.accent[2];
    bell.inside = Shapes::Shade(s.accent[2], 0.7f);
    bell.sides = 14;
    for (float side : {-1.0f, 1.0f}) {
        MeshBuilder& b = d.Piece(0.6f);
        float a = 40.0f * Mathf::Deg2Rad;
        // Places the bell 0.158 from the clock's centre, 40 degrees off the top: x = 0.102, y =
        // 0.321 for side 1. The turn about z leans its axis outwards along that same line. As
        // 0.158 is less than the drum's radius of 0.165, the middle of the opening dips into the
        // drum.
        b.PushTransform({side * 0.158f * std::sin(a), cy + 0.158f * std::cos(a), 0},
                        {0, 0, -side * 40.0f});
        PropShapes::TurnedPiece(b, bell, 0.0f, 360.0f, 0.0f, 0.068f);
        b.PopTransform();
    }
    d.Collider({0, 0.205f, 0}, {0.36f, 0.41f, 0.13f});
    d.Tuning(5, 1.0f, BreakableTypes::SmallObject).Glossy();
    d.Dust(Color::FromHex("#FFF6E8"), Shapes::Shade(s.accent[0], 1.2f));
    return d.Finish();
}
