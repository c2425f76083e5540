#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector3.h"

// The bones every person shares, in hierarchy order (parents before children, depth first):
// the visible and the animated skeleton are both made from this list, so index i is the same
// bone in both. Rest pose: standing straight, arms down, facing +Z, every bone unrotated; the
// feet touch y = 0 under the rig's origin.
class PersonSkeleton {
public:
    enum Bone {
        Hips,
        Spine,
        Head,
        ArmL,
        ForearmL,
        ArmR,
        ForearmR,
        ThighL,
        ShinL,
        ThighR,
        ShinR,
        kCount
    };
    struct BoneDef {
        const char* name;
        int parent;         // -1 for the root
        Vector3 localRest;  // offset from the parent (from the rig's origin for the root), m
    };

    // The bones, indexed by Bone.
    static const std::vector<BoneDef>& Bones();
    // The bone's rest position in the rig's space, m.
    static Vector3 RestPosition(int pBone);
    // The bone's transform path under the skeleton's parent ("Hips/Spine/Head").
    static std::string Path(int pBone);

    // Proportions, metres.
    static constexpr float kHipsHeight = 0.95f;
    static constexpr float kHeadRadius = 0.2f;
    static constexpr float kArmLength = 0.28f;
    static constexpr float kThighLength = 0.42f;
    static constexpr float kShinLength = 0.46f;
};
