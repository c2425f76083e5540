#pragma once

#include <string>

#include "engine/core/Color.h"

enum class ShaderPropertyType { Color, Float, Texture };

// One named property a shader reads, with the value used when a material does not set it.
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Color;
    Color color = Color::White();
    float value = 0.0f;
    // Default texture: "white" or "black".
    std::string texture = "white";
};
