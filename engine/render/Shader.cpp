/*
 * Keeps one program-wide table of shaders by name and compiles a shader's variants when they are
 * first asked for. Find and Register put the built-ins into the table before looking anything up,
 * and hand out raw pointers to shaders the table goes on owning. GetProgram takes a keyword mask
 * and answers from _programs or _failed, or else has Compile assemble the GLSL and link it. Both
 * caches belong to a single GL context generation and are emptied when it changes.
 */
#include "engine/render/Shader.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/ShaderSources.h"

namespace {

// The unique_ptr keeps a shader's address fixed while the map grows, and entries are neither
// removed nor replaced here, so the static pointers held by Standard() and the program getters
// stay good.
std::map<std::string, std::unique_ptr<Shader>>& Registry() {
    static std::map<std::string, std::unique_ptr<Shader>> shaders;
    return shaders;
}

void RegisterBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    for (ShaderDesc d : {ShaderSources::Standard(), ShaderSources::Unlit(), ShaderSources::Room(),
                         ShaderSources::Particles(), ShaderSources::Outline(),
                         ShaderSources::Depth(), ShaderSources::Sprite2D()}) {
        // The name is copied first because d is moved from on the next line.
        std::string name = d.name;
        Registry()[name] = std::make_unique<Shader>(std::move(d));
    }
}

GLuint CompileStage(GLenum stage, const std::string& source, const std::string& shaderName) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::Error("Shader " + shaderName + ": " +
                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage does not compile: " + log);
        glDeleteShader(s);
        // GL does not use 0 as a shader name, so Compile can take it as the failure mark.
        return 0;
    }
    return s;
}

}  // namespace

int Shader::Program::Location(const std::string& name) {
    // A result of -1 is cached as well, so a uniform the program lacks costs one GL query rather
    // than one per use.
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    int loc = glGetUniformLocation(id, name.c_str());
    locations.emplace(name, loc);
    return loc;
}

Shader::Shader(ShaderDesc desc) : _desc(std::move(desc)) {}

Shader::~Shader() {
    // Ids from an earlier context may name other programs in the current one, so they are deleted
    // only while their own generation is current.
    if (_generation != 0 && _generation == Window::ContextGeneration())
        for (auto& [mask, p] : _programs)
            if (p.id) glDeleteProgram(p.id);
}

Shader* Shader::Find(const std::string& name) {
    RegisterBuiltins();
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Shader: unknown shader '" + name + "'");
        return nullptr;
    }
    return it->second.get();
}

Shader* Shader::Standard() {
    static Shader* s = Find("Standard");
    return s;
}

Shader* Shader::Register(ShaderDesc desc) {
    // With the built-ins in place first, a caller cannot claim one of their names.
    RegisterBuiltins();
    auto it = Registry().find(desc.name);
    if (it != Registry().end()) {
        Log::Error("Shader: a shader named '" + desc.name + "' already exists");
        return it->second.get();
    }
    std::string name = desc.name;
    auto& slot = Registry()[name];
    slot = std::make_unique<Shader>(std::move(desc));
    return slot.get();
}

const ShaderProperty* Shader::FindProperty(const std::string& name) const {
    for (const ShaderProperty& p : _desc.properties)
        if (p.name == name) return &p;
    return nullptr;
}

int Shader::KeywordBit(const std::string& keyword) const {
    // Stopping at 31 keeps bit 31 free for kSkinnedVariant. "_EMISSION" is keyword 0 of Standard,
    // so this returns 0 and its mask is 1u << 0 = 1; test for -1 before shifting.
    for (size_t i = 0; i < _desc.keywords.size() && i < 31; ++i)
        if (_desc.keywords[i] == keyword) return static_cast<int>(i);
    return -1;
}

// The result points into a std::map, so compiling more variants does not move it, but the clear()
// after a context change destroys it.
Shader::Program* Shader::GetProgram(uint32_t keywordMask) {
    uint32_t generation = Window::ContextGeneration();
    if (generation == 0) return nullptr;
    if (generation != _generation) {
        // Programs of a closed context are gone; compile again in this one.
        _programs.clear();
        _failed.clear();
        _generation = generation;
    }
    auto it = _programs.find(keywordMask);
    if (it != _programs.end()) return &it->second;
    // A failed mask is not tried again in this context, which avoids a compile and a log line on
    // every call.
    if (_failed.count(keywordMask)) return nullptr;
    if ((keywordMask & kSkinnedVariant) && !_desc.vertexPrelude) return nullptr;
    return Compile(keywordMask);
}

Shader::Program* Shader::OutlineProgram(bool skinned) {
    static Shader* s = Find("Hidden/Outline");
    return s->GetProgram(skinned ? kSkinnedVariant : 0);
}

Shader::Program* Shader::DepthProgram(bool skinned) {
    static Shader* s = Find("Hidden/Depth");
    return s->GetProgram(skinned ? kSkinnedVariant : 0);
}

Shader::Program* Shader::Sprite2DProgram() {
    static Shader* s = Find("Hidden/Sprite2D");
    return s->GetProgram(0);
}

Shader::Program* Shader::Compile(uint32_t keywordMask) {
    // GLSL wants #version ahead of all other code, so both stages start with this header.
    std::string header = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    for (size_t i = 0; i < _desc.keywords.size() && i < 31; ++i)
        if (keywordMask & (1u << i)) header += "#define " + _desc.keywords[i] + " 1\n";
    std::string vs = header;
    if (_desc.vertexPrelude) vs += ShaderSources::kVertexPrelude;
    if (!_desc.vertexPrelude) {
        vs += _desc.vertexSource;
    } else if (keywordMask & kSkinnedVariant) {
        // The define must precede kSkinningPrelude, which sizes u_bones with it, and kSkinningMain
        // must follow the body whose main it calls.
        vs += "#define RUBBLE_BONE_PALETTE " + std::to_string(kBonePaletteSize) + "\n";
        vs += std::string(ShaderSources::kSkinningPrelude) + _desc.vertexSource +
              ShaderSources::kSkinningMain;
    } else {
        vs += std::string(ShaderSources::kInstancePrelude) + _desc.vertexSource;
    }
    std::string fs = header + (_desc.fragmentPrelude ? ShaderSources::kFragmentPrelude : "") +
                     _desc.fragmentSource;
    const std::string label = _desc.name + ((keywordMask & kSkinnedVariant) ? " (skinned)" : "");
    GLuint v = CompileStage(GL_VERTEX_SHADER, vs, label);
    GLuint f = v ? CompileStage(GL_FRAGMENT_SHADER, fs, label) : 0;
    if (!v || !f) {
        if (v) glDeleteShader(v);
        _failed[keywordMask] = true;
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    glLinkProgram(prog);
    // An attached shader is only marked here; GL frees it along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(prog, sizeof(log), nullptr, log);
        Log::Error("Shader " + label + ": program does not link: " + log);
        glDeleteProgram(prog);
        _failed[keywordMask] = true;
        return nullptr;
    }
    // The entry is made only after a successful link, so whatever GetProgram finds in _programs is
    // usable.
    Program& p = _programs[keywordMask];
    p.id = prog;
    return &p;
}
