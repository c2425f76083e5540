#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace PellmarkTools::Core::Extensions {

// Helpers on 3D and 2D vectors. In the ToVector3 names the two letters are the 3D axes that
// receive the 2D x and y, in that order.
class VectorX {
public:
    static Vector3 WithX(Vector3 v, float x) { return {x, v.y, v.z}; }
    static Vector3 WithY(Vector3 v, float y) { return {v.x, y, v.z}; }
    static Vector3 WithZ(Vector3 v, float z) { return {v.x, v.y, z}; }
    static Vector2 WithX(Vector2 w, float x) { return {x, w.y}; }
    static Vector2 WithY(Vector2 w, float y) { return {w.x, y}; }
    static Vector2 ToVector2XY(Vector3 v) { return {v.x, v.y}; }
    static Vector2 ToVector2XZ(Vector3 v) { return {v.x, v.z}; }
    static Vector2 ToVector2YZ(Vector3 v) { return {v.y, v.z}; }
    static Vector3 ToVector3XY(Vector2 w) { return {w.x, w.y, 0.0f}; }
    static Vector3 ToVector3YX(Vector2 w) { return {w.y, w.x, 0.0f}; }
    static Vector3 ToVector3XZ(Vector2 w) { return {w.x, 0.0f, w.y}; }
    static Vector3 ToVector3ZX(Vector2 w) { return {w.y, 0.0f, w.x}; }
    static Vector3 ToVector3YZ(Vector2 w) { return {0.0f, w.x, w.y}; }
    static Vector3 ToVector3ZY(Vector2 w) { return {0.0f, w.y, w.x}; }
    // interval.x + (interval.y - interval.x) * t, with t clamped to [0, 1].
    static float Lerp(Vector2 interval, float t);
    // A uniform value between range.x and range.y (shared generator).
    static float RandomRange(Vector2 range);
};

}  // namespace PellmarkTools::Core::Extensions
