#pragma once

#include <memory>

#include "game/throwing/ProjectileTypes.h"

class Mesh;

// The low-poly meshes of the throwables, made in code: cartoonish, a little oversized, in
// vertex colours, centred on their bounds with Y up. Each kind has its own silhouette and
// each tier is bigger and visibly better (a metallic or golden finish, an added detail).
// Sub-meshes: 0 matte, 1 metallic (shiny), 2 glowing (fuse sparks, timer displays).
class ThrowableMeshes {
public:
    // The sub-mesh slots.
    static constexpr int kMatte = 0;
    static constexpr int kMetal = 1;
    static constexpr int kGlow = 2;

    // True for the kinds this content has a mesh for.
    static bool Has(ProjectileTypes pType);
    // The mesh of a kind at a tier (0-2); null for a kind without one. Deterministic.
    static std::shared_ptr<Mesh> Build(ProjectileTypes pType, int pTier);
    // The linear size factor of a tier (1, 1.125, 1.25).
    static float TierScale(int pTier);
};
