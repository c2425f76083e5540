#pragma once

#include <string>
#include <vector>

#include "engine/render/ShaderProperty.h"

// What a shader is made of. The sources are GLSL ES 3.00 bodies without the #version line;
// the engine prepends the version, precision, a #define per enabled keyword, and the shared
// declarations (attributes, camera, light and fog uniforms, Lighting() and ApplyFog()).
struct ShaderDesc {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<ShaderProperty> properties;
    // Keywords that make variants (each one is a #define when a material enables it).
    std::vector<std::string> keywords;
    // Whether the shared 3D declarations are prepended to each stage.
    bool vertexPrelude = true;
    bool fragmentPrelude = true;
};
