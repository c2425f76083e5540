#pragma once

#include <vector>

// A keyframed curve of one value over time (authored easing curves, menu transition curves).
// Between two keys the value follows a cubic Hermite segment shaped by the outgoing tangent of
// the first key and the incoming tangent of the second (tangents are value per unit of time).
// Before the first key and after the last the curve holds the end values. Scene files write it
// as {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]}.
struct AnimationCurve {
    struct Keyframe {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;

        // Lists the fields for scene files (Fields is the engine's StructFields<Keyframe>).
        template <typename Fields>
        static void Reflect(Fields& f) {
            f.Field("time", &Keyframe::time)
                .Field("value", &Keyframe::value)
                .Field("inTangent", &Keyframe::inTangent)
                .Field("outTangent", &Keyframe::outTangent);
        }
    };

    // The keys in increasing time (files must list them so; AddKey keeps the order).
    std::vector<Keyframe> keys;

    // Lists the fields for scene files (Fields is the engine's StructFields<AnimationCurve>).
    template <typename Fields>
    static void Reflect(Fields& f) {
        f.Field("keys", &AnimationCurve::keys);
    }

    // The straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The smooth S-curve from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Inserts a key at its place in time (a key at the same time is replaced).
    void AddKey(Keyframe key);
    // Inserts a key with flat tangents.
    void AddKey(float time, float value) { AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    // The value at time t; 0 for a curve without keys.
    float Evaluate(float t) const;
    // True when the curve has at least one key.
    bool Empty() const { return keys.empty(); }
};
