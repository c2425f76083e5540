#pragma once

// Up to four bones acting on one vertex; weights sum to 1 (Normalize makes them).
struct BoneWeight {
    int bone[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};

    // Scales the weights so they sum to 1 (all weight on bone 0 when they sum to 0).
    void Normalize();
};
