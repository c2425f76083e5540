/*
 * Shares convex hulls between users whose points and scale are bit for bit the same. Key hashes
 * the input, Find confirms each candidate against the stored copies, and Add records a new hull.
 * Entries refer to hulls weakly, so a hull lives only as long as its users keep it.
 */
#include "engine/physics/private/HullCache.h"

#include <algorithm>
#include <cstring>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

namespace {

// FNV-1a over the bytes of the floats: equal keys need bit-equal points.
uint64_t Mix(uint64_t h, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Bits are compared, not values, to agree with the hash: 0.0 and -0.0 differ here, although ==
// calls them equal.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 &&
           std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(float)) == 0;
}

}  // namespace

HullCache::HullCache() = default;

HullCache::~HullCache() = default;

// Hashing float by float keeps any padding out of the key. Order counts: the same points listed
// differently are another hull.
uint64_t HullCache::Key(const std::vector<Vector3>& points, const Vector3& scale) {
    uint64_t h = 14695981039346656037ull;
    h = Mix(h, &scale.x, sizeof(float));
    h = Mix(h, &scale.y, sizeof(float));
    h = Mix(h, &scale.z, sizeof(float));
    for (const Vector3& p : points) {
        h = Mix(h, &p.x, sizeof(float));
        h = Mix(h, &p.y, sizeof(float));
        h = Mix(h, &p.z, sizeof(float));
    }
    return h;
}

std::shared_ptr<btConvexHullShape> HullCache::Find(const std::vector<Vector3>& points,
                                                   const Vector3& scale) const {
    auto [from, to] = _entries.equal_range(Key(points, scale));
    for (auto it = from; it != to; ++it) {
        const Entry& e = it->second;
        // Different inputs can share a hash, so an equal key is only a candidate.
        if (!SameBits(e.scale, scale) || e.points.size() != points.size()) continue;
        bool same = true;
        for (size_t i = 0; i < points.size() && same; ++i) same = SameBits(e.points[i], points[i]);
        if (!same) continue;
        // An expired match does not end the search, as a later entry for the same points may still
        // be alive.
        if (std::shared_ptr<btConvexHullShape> hull = e.hull.lock()) return hull;
    }
    return nullptr;
}

void HullCache::Add(const std::vector<Vector3>& points, const Vector3& scale,
                    const std::shared_ptr<btConvexHullShape>& hull) {
    // Levels come and go: entries of freed hulls are dropped once they could pile up.
    if (_entries.size() >= _expiredCheckAt) DropExpired();
    // Existing entries are not checked, so call this after Find has returned null to avoid
    // duplicates.
    _entries.emplace(Key(points, scale), Entry{points, scale, hull});
}

size_t HullCache::LiveCount() const {
    size_t n = 0;
    for (const auto& [key, e] : _entries) n += !e.hull.expired();
    return n;
}

void HullCache::DropExpired() {
    for (auto it = _entries.begin(); it != _entries.end();)
        it = it->second.hull.expired() ? _entries.erase(it) : std::next(it);
    // The threshold grows with the cache to keep sweeps rare: 100 survivors put the next one at
    // 200 entries, 10 survivors at 64.
    _expiredCheckAt = std::max<size_t>(64, 2 * _entries.size());
}
