#pragma once

#include "engine/render/Shader.h"

// The GLSL of the built-in shaders and the shared declarations every 3D shader gets.
namespace ShaderSources {

// Prepended to every 3D vertex shader: the vertex attributes.
extern const char* const kVertexPrelude;
// Follows it in plain variants: the per-instance model and normal matrices and the camera.
extern const char* const kInstancePrelude;
// Follows it in skinned variants instead: bone attributes, the bone palette (RUBBLE_BONE_PALETTE
// matrices, defined by the compiler) and a_model / a_normalMatrix computed per vertex before the
// body's main, which kSkinningMain (appended after the body) calls.
extern const char* const kSkinningPrelude;
extern const char* const kSkinningMain;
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
