#pragma once

#include "engine/core/Color.h"

// Scene-wide look: ambient light, fog, shadows. Values belong to the current engine (a new
// engine starts from the defaults); without an engine they are process-wide.
struct RenderSettingsData {
    // Ambient light from above (sky) and below (ground); normals in between blend the two.
    // Cool and soft: about 45 % of the key light, so shadows stay tinted, never black.
    Color ambientSky = Color::FromHex("#6A7790");
    Color ambientGround = Color::FromHex("#5A5560");
    // Rim brightening of silhouettes (0 = none).
    float rimStrength = 0.35f;
    bool fog = false;
    Color fogColor = Color::FromHex("#F6E7D2");
    // Linear fog from start to end distance in metres from the camera.
    float fogStart = 10.0f;
    float fogEnd = 40.0f;
    // Key light shadows (from the main directional light with shadows on).
    bool shadows = true;
    // Shadow map size in texels (square).
    int shadowMapSize = 1024;
    // Farthest distance from the camera that shadows cover, in metres.
    float shadowDistance = 30.0f;
};
