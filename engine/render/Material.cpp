/*
 * Stores a material's property values, keywords and draw states, and answers what a shader would
 * read from them. Getters look in the material's own maps first and then in the shader's declared
 * defaults. Changes raise the version, which tells StateHash when its cached value is stale.
 * SameState and StateHash go through the same getters, so materials that compare equal also hash
 * equal; a new piece of drawing state has to be added to both, and to Clone.
 */
#include "engine/render/Material.h"

#include <functional>

#include "engine/core/Log.h"

namespace {

// Folds v into h. The result depends on order, so the same values mixed in another sequence give a
// different hash.
void Mix(size_t& h, size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

// std::hash gives 0.0 and -0.0 the same value, which matches the == used by SameState.
size_t HashFloat(float f) {
    return std::hash<float>{}(f);
}

}  // namespace

// A null shader falls back to Standard here, which also covers a null result from the lookup in
// Create.
Material::Material(Shader* shader) : _shader(shader ? shader : Shader::Standard()) {}

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
    Shader* s = Shader::Find(shaderName);
    return std::make_shared<Material>(s);
}

std::shared_ptr<Material> Material::WithColor(const Color& baseColor) {
    auto m = std::make_shared<Material>();
    m->SetColor("_BaseColor", baseColor);
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    // Textures are shared with the source, as only the pointers are copied. The cached hash is not
    // copied, so the clone computes its own on first use.
    auto m = std::make_shared<Material>(_shader);
    m->_colors = _colors;
    m->_floats = _floats;
    m->_textures = _textures;
    m->_keywords = _keywords;
    m->_blend = _blend;
    m->_cull = _cull;
    m->_renderQueue = _renderQueue;
    m->SetAssetName(AssetName() + " (Instance)");
    return m;
}

void Material::SetShader(Shader* shader) {
    _shader = shader ? shader : Shader::Standard();
    Changed();
}

bool Material::HasProperty(const std::string& name) const {
    if (_shader && _shader->FindProperty(name)) return true;
    return _colors.count(name) || _floats.count(name) || _textures.count(name);
}

void Material::SetColor(const std::string& name, const Color& c) {
    auto it = _colors.find(name);
    // Storing an equal value leaves the version alone, which keeps the cached hash valid.
    if (it != _colors.end() && it->second == c) return;
    _colors[name] = c;
    Changed();
}

Color Material::GetColor(const std::string& name) const {
    auto it = _colors.find(name);
    if (it != _colors.end()) return it->second;
    if (const ShaderProperty* p = _shader ? _shader->FindProperty(name) : nullptr)
        if (p->type == ShaderPropertyType::Color) return p->color;
    return Color::Black();
}

void Material::SetFloat(const std::string& name, float v) {
    auto it = _floats.find(name);
    if (it != _floats.end() && it->second == v) return;
    _floats[name] = v;
    Changed();
}

float Material::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    if (it != _floats.end()) return it->second;
    if (const ShaderProperty* p = _shader ? _shader->FindProperty(name) : nullptr)
        if (p->type == ShaderPropertyType::Float) return p->value;
    return 0.0f;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    if (!t) {
        // Clearing a texture that was not set is no change, so the version stays.
        if (_textures.erase(name)) Changed();
        return;
    }
    _textures[name] = std::move(t);
    Changed();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = _textures.find(name);
    if (it != _textures.end()) return it->second;
    if (const ShaderProperty* p = _shader ? _shader->FindProperty(name) : nullptr)
        if (p->type == ShaderPropertyType::Texture)
            return p->texture == "black" ? Texture::Black() : Texture::White();
    return nullptr;
}

void Material::EnableKeyword(const std::string& keyword) {
    // insert reports whether the keyword was new, so enabling it twice counts as one change.
    if (_keywords.insert(keyword).second) Changed();
}

void Material::DisableKeyword(const std::string& keyword) {
    if (_keywords.erase(keyword)) Changed();
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return _keywords.count(keyword) > 0;
}

uint32_t Material::KeywordMask() const {
    uint32_t mask = 0;
    for (const std::string& k : _keywords) {
        // Keywords the shader gives a negative bit are skipped. Enabled keywords at bits 0 and 2
        // give 1 | 4 = 5.
        int bit = _shader ? _shader->KeywordBit(k) : -1;
        if (bit >= 0) mask |= 1u << bit;
    }
    return mask;
}

void Material::SetBlend(BlendMode b) {
    _blend = b;
    Changed();
}

void Material::SetCull(CullMode c) {
    _cull = c;
    Changed();
}

int Material::RenderQueue() const {
    // A negative queue means unset, so SetRenderQueue(-1) returns to the value derived from the
    // blend mode, while 0 is a real queue.
    if (_renderQueue >= 0) return _renderQueue;
    return _blend == BlendMode::Opaque ? 2000 : 3000;
}

void Material::SetRenderQueue(int queue) {
    _renderQueue = queue;
    Changed();
}

bool Material::SameState(const Material& o) const {
    if (this == &o) return true;
    // The effective queue and mask are compared, not the stored fields: an opaque material with
    // queue 2000 set explicitly matches one with it unset, and keywords unknown to the shader make
    // no difference.
    if (_shader != o._shader || _blend != o._blend || _cull != o._cull ||
        RenderQueue() != o.RenderQueue() || KeywordMask() != o.KeywordMask())
        return false;
    // Compare what the shader reads, so unset and default-valued properties count as equal.
    for (const ShaderProperty& p : _shader->Properties()) {
        switch (p.type) {
            case ShaderPropertyType::Color:
                if (!(GetColor(p.name) == o.GetColor(p.name))) return false;
                break;
            case ShaderPropertyType::Float:
                if (GetFloat(p.name) != o.GetFloat(p.name)) return false;
                break;
            case ShaderPropertyType::Texture:
                // Textures match by identity; two separate textures with equal pixels count as
                // different.
                if (GetTexture(p.name) != o.GetTexture(p.name)) return false;
                break;
        }
    }
    return true;
}

size_t Material::StateHash() const {
    // The version starts at 1 and _hashVersion at 0, so the first call always computes.
    if (_hashVersion == _version) return _hash;
    size_t h = std::hash<const void*>{}(_shader);
    Mix(h, static_cast<size_t>(_blend));
    Mix(h, static_cast<size_t>(_cull));
    Mix(h, static_cast<size_t>(RenderQueue()));
    Mix(h, KeywordMask());
    // Materials with the same shader walk the same property list in the same order, which the
    // order-dependent Mix needs.
    for (const ShaderProperty& p : _shader->Properties()) {
        switch (p.type) {
            case ShaderPropertyType::Color: {
                Color c = GetColor(p.name);
                Mix(h, HashFloat(c.r));
                Mix(h, HashFloat(c.g));
                Mix(h, HashFloat(c.b));
                Mix(h, HashFloat(c.a));
                break;
            }
            case ShaderPropertyType::Float:
                Mix(h, HashFloat(GetFloat(p.name)));
                break;
            case ShaderPropertyType::Texture:
                Mix(h, std::hash<const void*>{}(GetTexture(p.name).get()));
                break;
        }
    }
    _hash = h;
    _hashVersion = _version;
    return h;
}
