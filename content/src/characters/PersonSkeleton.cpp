/*
 * Holds the table of bones and follows its parent links up to the root to work out a rest position
 * or a path.
 */
#include "content/src/characters/PersonSkeleton.h"

const std::vector<PersonSkeleton::BoneDef>& PersonSkeleton::Bones() {
    // Rows must keep the order of the Bone enum, because parents are stored as indices into this
    // table.
    static const std::vector<BoneDef> bones = {
        {"Hips", -1, {0.0f, kHipsHeight, 0.0f}},        {"Spine", Hips, {0.0f, 0.08f, 0.0f}},
        {"Head", Spine, {0.0f, 0.44f, 0.0f}},           {"ArmL", Spine, {-0.23f, 0.37f, 0.0f}},
        {"ForearmL", ArmL, {0.0f, -kArmLength, 0.0f}},  {"ArmR", Spine, {0.23f, 0.37f, 0.0f}},
        {"ForearmR", ArmR, {0.0f, -kArmLength, 0.0f}},  {"ThighL", Hips, {-0.1f, -0.05f, 0.0f}},
        {"ShinL", ThighL, {0.0f, -kThighLength, 0.0f}}, {"ThighR", Hips, {0.1f, -0.05f, 0.0f}},
        {"ShinR", ThighR, {0.0f, -kThighLength, 0.0f}},
    };
    return bones;
}

Vector3 PersonSkeleton::RestPosition(int pBone) {
    Vector3 p;
    // Adding offsets is enough because no bone is turned at rest: ForearmR gets y -0.28 + 0.37 +
    // 0.08 + 0.95 = 1.12.
    for (int b = pBone; b >= 0; b = Bones()[static_cast<size_t>(b)].parent)
        p += Bones()[static_cast<size_t>(b)].localRest;
    return p;
}

std::string PersonSkeleton::Path(int pBone) {
    std::string path;
    // Climbs from the bone, so each parent's name goes in front.
    for (int b = pBone; b >= 0; b = Bones()[static_cast<size_t>(b)].parent)
        path = path.empty() ? Bones()[static_cast<size_t>(b)].name
                            : std::string(Bones()[static_cast<size_t>(b)].name) + "/" + path;
    return path;
}
