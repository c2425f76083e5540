#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/ShaderDesc.h"

// A GPU program family: one GLSL program per combination of the keywords a material
// enables. Shaders live for the whole run and are found by name.
class Shader {
public:
    // A compiled variant: the GL program and its uniform locations.
    struct Program {
        unsigned id = 0;
        std::unordered_map<std::string, int> locations;
        uint64_t frameStamp = 0;
        // The uniform location by name (-1 when the program does not use it).
        int Location(const std::string& name);
    };

    // Mask bit of the skinned variant of a 3D shader: the vertex stage blends each vertex's
    // bones from a palette of kBonePaletteSize matrices instead of reading instance matrices.
    static constexpr uint32_t kSkinnedVariant = 1u << 31;
    // Matrices in the skinned variants' palette (4 uniform vectors each: 192 of the 256 a
    // GLES 3 vertex stage is guaranteed, the rest left for the shaders' own uniforms).
    static constexpr int kBonePaletteSize = 48;

    explicit Shader(ShaderDesc desc);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // A built-in ("Standard", "Unlit", "Room", "Particles") or registered shader; null and a
    // log line when unknown.
    static Shader* Find(const std::string& name);
    // The lit standard shader: "_BaseColor", "_BaseMap", "_EmissionColor" (keyword
    // "_EMISSION"), "_Smoothness".
    static Shader* Standard();
    // Registers a shader under its name (replacing none: a taken name is refused with a log
    // line and the existing shader returned).
    static Shader* Register(ShaderDesc desc);

    const std::string& Name() const { return _desc.name; }
    const std::vector<ShaderProperty>& Properties() const { return _desc.properties; }
    // The property declaration with that name, or null.
    const ShaderProperty* FindProperty(const std::string& name) const;
    // The variant keywords this shader knows.
    const std::vector<std::string>& Keywords() const { return _desc.keywords; }
    // The bit of a keyword in variant masks, or -1 when the shader does not know it.
    int KeywordBit(const std::string& keyword) const;

    // The program for a keyword mask (kSkinnedVariant included), compiling on first use in
    // this context; null when it fails to compile (logged once) or when a skinned variant is
    // asked of a shader without the shared 3D vertex declarations.
    Program* GetProgram(uint32_t keywordMask);
    // The outline program shared by all meshes, skinned or not (internal).
    static Program* OutlineProgram(bool skinned = false);
    // The depth-only program for shadow maps and outline marks, skinned or not (internal).
    static Program* DepthProgram(bool skinned = false);
    // The 2D program for overlays (internal).
    static Program* Sprite2DProgram();

private:
    Program* Compile(uint32_t keywordMask);

    ShaderDesc _desc;
    std::map<uint32_t, Program> _programs;
    std::map<uint32_t, bool> _failed;
    uint32_t _generation = 0;
};
