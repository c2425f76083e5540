#pragma once

#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector3.h"

// The values of a pass that every lit program reads (light, ambient, fog, shadows).
struct GpuPassValues {
    Matrix4 viewProj;
    Vector3 cameraPos;
    Vector3 toLight;
    Color lightColor;
    Color ambientSky;
    Color ambientGround;
    float rimStrength = 0.0f;
    Color fogColor;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    bool fog = false;
    Matrix4 shadowMatrix;
    float shadowStrength = 0.0f;
    bool shadowsOn = false;
};
