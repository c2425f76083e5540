/*
 * Turns four bone weights into fractions of one: {2, 2, 0, 0} becomes {0.5, 0.5, 0, 0}.
 */
#include "engine/render/BoneWeight.h"

void BoneWeight::Normalize() {
    float sum = weight[0] + weight[1] + weight[2] + weight[3];
    if (sum <= 1e-8f) {
        weight[0] = 1.0f;
        weight[1] = weight[2] = weight[3] = 0.0f;
        return;
    }
    for (float& w : weight) w /= sum;
}
