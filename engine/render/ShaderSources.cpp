/*
 * Holds the GLSL text of the built-in shaders and builds the ShaderDesc for each. The preludes
 * declare the inputs, uniforms and helpers that 3D bodies rely on, and the bodies are written
 * against those names, so the same vertex body works with instance matrices or with a bone
 * palette. The text is only joined and compiled later, in Shader::Compile, so a renamed variable
 * in a prelude shows up as a compile error in the bodies that use it. Each description also lists
 * the properties and keywords its own source reads.
 */
#include "engine/render/ShaderSources.h"

namespace ShaderSources {

// Locations 0 to 4 are the same in plain and skinned variants; the preludes that follow must start
// at 5 or above.
const char* const kVertexPrelude = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec3 a_smoothNormal;
)";

// A matrix attribute takes one location per column: a_model fills 5 to 8 and a_normalMatrix 9 to
// 11. That is why the bone attributes start at 12, and with 13 they stay inside the 16 locations
// GLES 3 guarantees.
const char* const kInstancePrelude = R"(
layout(location = 5) in mat4 a_model;
layout(location = 9) in mat3 a_normalMatrix;
uniform mat4 u_viewProj;
)";

// The skinned variant gives the body the same names: a_model becomes the vertex's blend of its
// bones' palette matrices (world space), set before the body's own main runs. Normals take the
// blend's upper 3x3, as on the CPU path.
const char* const kSkinningPrelude = R"(
layout(location = 12) in uvec4 a_boneIndex;
layout(location = 13) in vec4 a_boneWeight;
uniform mat4 u_viewProj;
uniform mat4 u_bones[RUBBLE_BONE_PALETTE];
mat4 a_model;
mat3 a_normalMatrix;
void SkinnedMain();
#define main SkinnedMain
)";

// The #undef comes first, or this main would be renamed to SkinnedMain too. All four palette
// entries are read even where the weight is 0, so every index has to lie inside the palette. The
// weights should sum to 1: with (0.75, 0.25, 0, 0) the matrix is three parts of the first bone and
// one of the second.
const char* const kSkinningMain = R"(
#undef main
void main() {
    a_model = u_bones[a_boneIndex.x] * a_boneWeight.x + u_bones[a_boneIndex.y] * a_boneWeight.y +
              u_bones[a_boneIndex.z] * a_boneWeight.z + u_bones[a_boneIndex.w] * a_boneWeight.w;
    a_normalMatrix = mat3(a_model);
    SkinnedMain();
}
)";

// A vertex body paired with this must write the four v_ values. u_toLight is used as a unit
// vector. Wrapped diffuse gives (0 + 0.35) / 1.35 = 0.26 at ndl 0 and reaches 0 at -0.35; shadow
// starts to count above ndl -0.125 and counts fully from 0.125. Points outside the shadow map are
// lit. With strength 0.6 and half the taps lit, KeyVisibility returns 1 - 0.6 * 0.5 = 0.7.
// SoftClip turns 1.0 into 0.8 + 0.2 * (1 - exp(-1)) = 0.93. The 0.001 floor in ApplyFog prevents a
// division by zero when start equals end.
const char* const kFragmentPrelude = R"(
uniform vec3 u_cameraPos;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform float u_rimStrength;
uniform vec4 u_fogColor;
uniform vec3 u_fogParams;     // start, end, on (0 or 1)
uniform highp sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix;
uniform vec3 u_shadowParams;  // strength, texel size, on (0 or 1)
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

// How much of the key light reaches the point: 1 lit, down to 1 - strength in full shadow.
float KeyVisibility(vec3 n) {
    if (u_shadowParams.z < 0.5) return 1.0;
    float ndl = dot(n, u_toLight);
    // Push the lookup off the surface along the normal so flat faces do not shadow themselves.
    vec3 p = v_worldPos + n * (0.02 + 0.03 * (1.0 - abs(ndl)));
    vec4 sc = u_shadowMatrix * vec4(p, 1.0);
    vec3 c = sc.xyz / sc.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float t = u_shadowParams.y;
    // Four taps of the hardware 2x2 compare filter around the point: soft edges, cheap.
    float lit = 0.0;
    lit += texture(u_shadowMap, vec3(c.xy + vec2(-0.75, -0.75) * t, c.z - 0.0015));
    lit += texture(u_shadowMap, vec3(c.xy + vec2(0.75, -0.75) * t, c.z - 0.0015));
    lit += texture(u_shadowMap, vec3(c.xy + vec2(-0.75, 0.75) * t, c.z - 0.0015));
    lit += texture(u_shadowMap, vec3(c.xy + vec2(0.75, 0.75) * t, c.z - 0.0015));
    lit *= 0.25;
    return 1.0 - u_shadowParams.x * (1.0 - lit);
}

// Soft lighting: wrapped diffuse from the warm key light, a sky/ground ambient and a faint
// highlight and rim. Shadows only take away key light, so they keep the ambient's cool tint.
vec3 Lighting(vec3 n, vec3 albedo, float smoothness) {
    float ndl = dot(n, u_toLight);
    float diffuse = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
    float vis = KeyVisibility(n);
    diffuse *= mix(1.0, vis, clamp(ndl * 4.0 + 0.5, 0.0, 1.0));
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 c = albedo * (ambient + u_lightColor * diffuse);
    vec3 v = normalize(u_cameraPos - v_worldPos);
    vec3 h = normalize(u_toLight + v);
    float shininess = mix(6.0, 80.0, smoothness);
    float spec = pow(max(dot(n, h), 0.0), shininess) * smoothness * 0.6 * vis * step(0.0, ndl);
    c += u_lightColor * spec;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * u_rimStrength;
    c += u_ambientSky * rim * (0.5 + 0.5 * albedo);
    return c;
}

// A soft shoulder above 0.8: light colours under strong light keep their tint instead of
// burning out to white. Below the shoulder colours pass unchanged.
vec3 SoftClip(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, vec3(0.8)) + 0.2 * (1.0 - exp(-over / 0.2));
}

// Linear distance fog towards the fog colour.
vec3 ApplyFog(vec3 c) {
    if (u_fogParams.z < 0.5) return c;
    float d = distance(u_cameraPos, v_worldPos);
    float f = clamp((d - u_fogParams.x) / max(u_fogParams.y - u_fogParams.x, 0.001), 0.0, 1.0);
    return mix(c, u_fogColor.rgb, f * u_fogColor.a);
}

vec3 SurfaceNormal() {
    vec3 n = normalize(v_normal);
    return gl_FrontFacing ? n : -n;
}
)";

// a_model and a_normalMatrix come from whichever prelude stands before this body. The normal is
// left at any length because interpolation would change it anyway; SurfaceNormal() normalizes it
// per fragment.
const char* const kStandardVertex = R"(
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 wp = a_model * vec4(a_position, 1.0);
    v_worldPos = wp.xyz;
    v_normal = a_normalMatrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * wp;
}
)";

namespace {

// These three helpers set only the value field that matches the type; the other fields keep the
// ShaderProperty defaults.
ShaderProperty ColorProp(const char* name, Color c) {
    ShaderProperty p;
    p.name = name;
    p.type = ShaderPropertyType::Color;
    p.color = c;
    return p;
}

ShaderProperty FloatProp(const char* name, float v) {
    ShaderProperty p;
    p.name = name;
    p.type = ShaderPropertyType::Float;
    p.value = v;
    return p;
}

ShaderProperty TextureProp(const char* name, const char* def = "white") {
    ShaderProperty p;
    p.name = name;
    p.type = ShaderPropertyType::Texture;
    p.texture = def;
    return p;
}

}  // namespace

// Emission is added after SoftClip, so it is not compressed by the shoulder, but before ApplyFog,
// so glowing surfaces still fade with distance.
ShaderDesc Standard() {
    ShaderDesc d;
    d.name = "Standard";
    d.vertexSource = kStandardVertex;
    d.fragmentSource = R"(
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
uniform vec4 _EmissionColor;
uniform float _Smoothness;
void main() {
    vec4 albedo = texture(_BaseMap, v_uv) * _BaseColor * v_color;
    vec3 c = SoftClip(Lighting(SurfaceNormal(), albedo.rgb, _Smoothness));
#ifdef _EMISSION
    c += _EmissionColor.rgb;
#endif
    o_color = vec4(ApplyFog(c), albedo.a);
}
)";
    // The names must equal the uniform names in the source above. Black emission by default means
    // that enabling "_EMISSION" alone adds nothing to the colour.
    d.properties = {ColorProp("_BaseColor", Color::White()), TextureProp("_BaseMap"),
                    ColorProp("_EmissionColor", Color::Black()), FloatProp("_Smoothness", 0.25f)};
    // A keyword's position in this list is its mask bit, so reordering the list changes what
    // existing masks select.
    d.keywords = {"_EMISSION"};
    return d;
}

// The fragment prelude is kept for its v_ inputs and ApplyFog; lighting and SoftClip are skipped,
// so the texture colour comes through as it is apart from fog.
ShaderDesc Unlit() {
    ShaderDesc d;
    d.name = "Unlit";
    d.vertexSource = kStandardVertex;
    d.fragmentSource = R"(
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
void main() {
    vec4 c = texture(_BaseMap, v_uv) * _BaseColor * v_color;
    o_color = vec4(ApplyFog(c.rgb), c.a);
}
)";
    d.properties = {ColorProp("_BaseColor", Color::White()), TextureProp("_BaseMap")};
    return d;
}

// Textures are placed by world position instead of UVs, so they line up across neighbouring meshes
// and slide over a mesh that moves. The largest component of the normal picks the map; on a tie y
// wins over x and x over z, so (0.7, 0.7, 0) takes _TopMap.
ShaderDesc Room() {
    ShaderDesc d;
    d.name = "Room";
    d.vertexSource = kStandardVertex;
    // All three maps are sampled so the choice by normal never breaks texture derivatives.
    d.fragmentSource = R"(
uniform vec4 _BaseColor;
uniform sampler2D _TopMap;
uniform sampler2D _SideMap;
uniform sampler2D _FrontMap;
uniform float _MapScale;
uniform float _Smoothness;
void main() {
    vec3 n = SurfaceNormal();
    vec3 an = abs(n);
    vec4 top = texture(_TopMap, v_worldPos.xz * _MapScale);
    vec4 side = texture(_SideMap, v_worldPos.zy * _MapScale);
    vec4 front = texture(_FrontMap, v_worldPos.xy * _MapScale);
    vec4 tex = (an.y >= an.x && an.y >= an.z) ? top : (an.x >= an.z ? side : front);
    vec4 albedo = tex * _BaseColor * v_color;
    vec3 c = SoftClip(Lighting(n, albedo.rgb, _Smoothness));
    o_color = vec4(ApplyFog(c), albedo.a);
}
)";
    // At the default scale of 0.5 a map spans 1 / 0.5 = 2 world units before its coordinates pass
    // 1.
    d.properties = {ColorProp("_BaseColor", Color::White()),
                    TextureProp("_TopMap"),
                    TextureProp("_SideMap"),
                    TextureProp("_FrontMap"),
                    FloatProp("_MapScale", 0.5f),
                    FloatProp("_Smoothness", 0.1f)};
    return d;
}

// Neither light nor fog is applied, so alpha and colour are just the product of texture, base
// colour and vertex colour.
ShaderDesc Particles() {
    ShaderDesc d;
    d.name = "Particles";
    d.vertexSource = kStandardVertex;
    d.fragmentSource = R"(
uniform vec4 _BaseColor;
uniform sampler2D _BaseMap;
void main() {
    o_color = texture(_BaseMap, v_uv) * _BaseColor * v_color;
}
)";
    d.properties = {ColorProp("_BaseColor", Color::White()), TextureProp("_BaseMap")};
    return d;
}

// The fragment prelude is off because this vertex body writes none of the v_ values, and the
// fragment stage declares its own output.
ShaderDesc Outline() {
    ShaderDesc d;
    d.name = "Hidden/Outline";
    d.fragmentPrelude = false;
    // The hull is pushed out in screen space along the smoothed normal, so the band has the
    // same width in pixels at any distance.
    d.vertexSource = R"(
uniform vec2 u_viewportSize;
uniform float u_outlineWidth;
void main() {
    vec4 wp = a_model * vec4(a_position, 1.0);
    vec3 wn = normalize(a_normalMatrix * a_smoothNormal);
    vec4 clip = u_viewProj * wp;
    vec2 dir = (u_viewProj * vec4(wn, 0.0)).xy;
    float len = length(dir);
    if (len > 1e-5) clip.xy += dir / len * u_outlineWidth * 2.0 / u_viewportSize * clip.w;
    gl_Position = clip;
}
)";
    d.fragmentSource = R"(
uniform vec4 u_outlineColor;
out vec4 o_outline;
void main() { o_outline = u_outlineColor; }
)";
    return d;
}

ShaderDesc Depth() {
    ShaderDesc d;
    d.name = "Hidden/Depth";
    d.fragmentPrelude = false;
    d.vertexSource = R"(
void main() { gl_Position = u_viewProj * (a_model * vec4(a_position, 1.0)); }
)";
    // Depth comes from gl_Position without any fragment output, so an empty main is enough.
    d.fragmentSource = "void main() {}\n";
    return d;
}

// Both preludes are off: a_pos2, a_uv2 and a_color2 use locations 0 to 2, which kVertexPrelude
// would also claim. It also makes GetProgram return null for a skinned mask.
ShaderDesc Sprite2D() {
    ShaderDesc d;
    d.name = "Hidden/Sprite2D";
    d.vertexPrelude = false;
    d.fragmentPrelude = false;
    d.vertexSource = R"(
layout(location = 0) in vec2 a_pos2;
layout(location = 1) in vec2 a_uv2;
layout(location = 2) in vec4 a_color2;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv2;
    v_color = a_color2;
    gl_Position = u_projection * vec4(a_pos2, 0.0, 1.0);
}
)";
    d.fragmentSource = R"(
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color2;
void main() { o_color2 = texture(u_texture, v_uv) * v_color; }
)";
    return d;
}

}  // namespace ShaderSources
