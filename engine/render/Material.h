#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

enum class BlendMode { Opaque, AlphaBlend, Additive };
enum class CullMode { Back, Front, Off };

// A shader with values for its named properties (colours, floats, textures) and a set of
// keywords. Renderers share materials; a renderer's material() makes it a private copy.
// Properties a material does not set read as the shader's defaults.
class Material : public Asset {
public:
    // A material of the given shader (null: Standard).
    explicit Material(Shader* shader = nullptr);
    ~Material() override = default;

    // A new material of the named shader (Standard when the name is unknown, with a log line).
    static std::shared_ptr<Material> Create(const std::string& shaderName = "Standard");
    // A new Standard material with that base colour.
    static std::shared_ptr<Material> WithColor(const Color& baseColor);
    // A copy with the same shader, values, keywords and states; named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    Shader* shader() const { return _shader; }
    // Changes the shader; values are kept (those the new shader lacks are ignored).
    void SetShader(Shader* shader);

    // True when the shader declares the property or the material holds a value for it.
    bool HasProperty(const std::string& name) const;
    // Sets a colour property (values above 1 are allowed, e.g. for emission).
    void SetColor(const std::string& name, const Color& c);
    // A colour property: the material's value, else the shader's default, else black.
    Color GetColor(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    // A float property: the material's value, else the shader's default, else 0.
    float GetFloat(const std::string& name) const;
    // Sets a texture property (null clears it back to the shader's default).
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
    // A texture property (null when neither material nor shader name one).
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    // "_BaseColor".
    Color color() const { return GetColor("_BaseColor"); }
    void SetColor(const Color& c) { SetColor("_BaseColor", c); }
    // "_BaseMap".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_BaseMap"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_BaseMap", std::move(t)); }

    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    const std::set<std::string>& Keywords() const { return _keywords; }
    // The shader variant bits of the enabled keywords the shader knows.
    uint32_t KeywordMask() const;

    BlendMode Blend() const { return _blend; }
    void SetBlend(BlendMode b);
    CullMode Cull() const { return _cull; }
    void SetCull(CullMode c);
    // Draw order: 2000 opaque, 3000 blended unless set (lower first).
    int RenderQueue() const;
    void SetRenderQueue(int queue);

    // Increases on every change.
    uint64_t Version() const { return _version; }
    // True when both would draw identically (same shader, values, keywords, states); the
    // renderer batches such materials together.
    bool SameState(const Material& other) const;
    // A hash of the drawing state, equal for materials with the same state.
    size_t StateHash() const;

private:
    void Changed() { ++_version; }

    Shader* _shader = nullptr;
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
    std::set<std::string> _keywords;
    BlendMode _blend = BlendMode::Opaque;
    CullMode _cull = CullMode::Back;
    int _renderQueue = -1;
    uint64_t _version = 1;
    mutable uint64_t _hashVersion = 0;
    mutable size_t _hash = 0;
};
