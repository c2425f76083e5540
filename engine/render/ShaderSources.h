#pragma once

#include "engine/render/Shader.h"

// The GLSL of the built-in shaders and the shared declarations every 3D shader gets.
namespace ShaderSources {

// Prepended to every 3D vertex shader: attributes and camera uniforms.
extern const char* const kVertexPrelude;
// Prepended to every 3D fragment shader: light, fog and shadow uniforms and helpers.
extern const char* const kFragmentPrelude;
// The standard vertex shader body (world position, normal, UV, colour to the fragment).
extern const char* const kStandardVertex;

// Descriptions of the built-in shaders.
ShaderDesc Standard();
ShaderDesc Unlit();
ShaderDesc Room();
ShaderDesc Particles();
ShaderDesc Outline();
ShaderDesc Depth();
ShaderDesc Sprite2D();

}  // namespace ShaderSources
