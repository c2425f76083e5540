#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Vector3.h"

class btConvexHullShape;

// Convex hull shapes of one physics world, shared between every collider with the same points
// at the same scale (physics module only). The pieces of a prop kind all carry the same hull
// points, so a hull is built once per piece mesh and scale however many bodies use it. Entries
// only point at their shapes: a hull no collider uses any more is freed, and its entry goes on
// the next miss.
class HullCache {
public:
    HullCache();
    ~HullCache();

    // The shared hull of the points (local space) at the scale, or null when none is alive.
    std::shared_ptr<btConvexHullShape> Find(const std::vector<Vector3>& points,
                                            const Vector3& scale) const;
    // Remembers a hull built for the points at the scale.
    void Add(const std::vector<Vector3>& points, const Vector3& scale,
             const std::shared_ptr<btConvexHullShape>& hull);
    // Hulls alive (for tests and benchmarks).
    size_t LiveCount() const;

private:
    struct Entry {
        std::vector<Vector3> points;
        Vector3 scale;
        std::weak_ptr<btConvexHullShape> hull;
    };

    static uint64_t Key(const std::vector<Vector3>& points, const Vector3& scale);
    void DropExpired();

    std::unordered_multimap<uint64_t, Entry> _entries;
    size_t _expiredCheckAt = 64;
};
