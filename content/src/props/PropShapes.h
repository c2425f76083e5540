#pragma once

#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class MeshBuilder;

// A turned shape (a vase, a cup, a barrel, a pot): its outside profile as (radius, y) points
// from y = 0 upward (radius above 0, heights rising), a wall thickness (0: solid), the
// thickness of its solid bottom, and colours. Bands colour the outside from a height upward.
struct TurnedShape {
    std::vector<Vector2> profile;
    float wall = 0.0f;
    float base = 0.0f;
    int sides = 16;
    Color outside = Color::White();
    Color inside = Color::Grey();
    std::vector<std::pair<float, Color>> bands;
};

// Geometry helpers for props beyond MeshBuilder's shapes: pieces of turned shapes with their
// broken faces, and shards. They draw into a builder with its current transform.
class PropShapes {
public:
    // The part of a turned shape between two angles (degrees around Y, 0 at +Z, turning
    // towards +X) and two heights: the outside and inside surfaces, the bottom, rim and inner
    // floor where the piece has them, and the broken faces (inside colour) where it was cut.
    // A range of 360 degrees or more is the whole ring.
    static void TurnedPiece(MeshBuilder& b, const TurnedShape& shape, float a0, float a1, float y0,
                            float y1);
    // A convex outline in the XY plane extruded along Z by depth (centred): both faces in
    // the face colour, the broken rim around it in the edge colour.
    static void Shard(MeshBuilder& b, const std::vector<Vector2>& outline, float depth,
                      const Color& face, const Color& edge);
    // A flat mark laid on the outside of an upright cylinder (a label, a stripe): a convex
    // outline of (distance along the surface from the centre angle in metres, height), at a
    // radius, facing out, cut to the window of angles a0..a1 (degrees, as TurnedPiece) and
    // heights y0..y1, so that each piece of a broken shape carries its own part of the mark.
    static void Wrapped(MeshBuilder& b, const std::vector<Vector2>& outline, float radius,
                        float centre, const Color& colour, float a0 = -1e4f, float a1 = 1e4f,
                        float y0 = -1e4f, float y1 = 1e4f);
    // A chamfered box centred at a point (bevel radius in metres, segments of the bevel).
    static void Block(MeshBuilder& b, const Vector3& center, const Vector3& size, float radius,
                      const Color& colour, int segments = 1);
    // An upright cylinder centred at a point.
    static void Post(MeshBuilder& b, const Vector3& center, float radius, float height,
                     const Color& colour, int sides = 10, float bevel = 0.0f);
    // The colour scaled towards black (factor 1 keeps it), alpha kept.
    static Color Shade(const Color& c, float factor);
    // The radius of the profile at a height (linear between points, ends held).
    static float RadiusAt(const std::vector<Vector2>& profile, float y);
};
