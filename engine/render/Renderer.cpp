#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuInstance.h"
#include "engine/render/GpuVertex.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"

namespace {

// Metres in front of the camera over which a particle fades out as it comes closer.
constexpr float kParticleNearFade = 1.0f;

// Texture unit of the shadow map; material textures use the units below it.
constexpr int kShadowUnit = 7;
// Frames an object counts as moving after its transform last changed.
constexpr uint64_t kMovingFrames = 30;
// Frames an unused merged buffer is kept.
constexpr uint64_t kMergedKeepFrames = 120;

// Pass stamps are unique across renderers: programs outlive any one renderer and must never
// take a new renderer's pass for one they already have uniforms for.
uint64_t NextPassStamp() {
    static uint64_t stamp = 0;
    return ++stamp;
}

std::vector<Renderer*>& Standalone() {
    static std::vector<Renderer*> all;
    return all;
}

struct Plane {
    Vector3 n;
    float d;
};

// The six clip planes of a view-projection matrix (GL clip space), normals pointing inward.
void FrustumPlanes(const Matrix4& m, Plane out[6]) {
    auto row = [&m](int r) { return Vector4{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        Vector3 n{p[i].x, p[i].y, p[i].z};
        float len = n.Magnitude();
        if (len < 1e-12f) len = 1.0f;
        out[i] = {n / len, p[i].w / len};
    }
}

bool InFrustum(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        float r = b.extents.x * std::fabs(p.n.x) + b.extents.y * std::fabs(p.n.y) +
                  b.extents.z * std::fabs(p.n.z);
        if (Vector3::Dot(p.n, b.center) + p.d + r < 0.0f) return false;
    }
    return true;
}

Vector3 ApplyNormal(const GpuInstance& inst, const Vector3& n) {
    const float* m = inst.normal;
    return Vector3{m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
                   m[2] * n.x + m[5] * n.y + m[8] * n.z}
        .Normalized();
}

void SetBlendState(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::AlphaBlend:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

void SetCullState(CullMode cull) {
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
}

}  // namespace

// One prepared draw: geometry, material and placement (a constant model matrix, or a run of
// per-instance matrices in the instance buffer).
struct Renderer::DrawOp {
    Material* material = nullptr;
    unsigned vao = 0;
    uintptr_t indexOffset = 0;
    int indexCount = 0;
    int instanceCount = 0;
    uintptr_t instanceOffset = 0;
    Matrix4 model;
    bool castShadows = true;
    bool merged = false;
};

// A world-space buffer holding many small meshes, kept while its contents stay the same.
struct Renderer::MergedBatch {
    struct Entry {
        const Renderable* owner;
        int subMesh;
        const Mesh* mesh;
        uint64_t meshVersion;
        uint64_t transformVersion;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> signature;
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    uint32_t generation = 0;
    int indexCount = 0;
    uint64_t lastUsed = 0;

    ~MergedBatch() {
        if (vao && generation == Window::ContextGeneration()) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
        }
    }

    // Rebuilds the buffer when the items differ from what it holds; smooth normals are
    // transformed too when asked (outline hulls need them).
    void Update(const std::vector<DrawItem*>& items, bool withSmooth, uint64_t frame) {
        lastUsed = frame;
        std::vector<Entry> sig;
        sig.reserve(items.size());
        for (const DrawItem* it : items)
            sig.push_back(
                {it->owner, it->subMesh, it->mesh, it->mesh->Version(), it->transformVersion});
        uint32_t gen = Window::ContextGeneration();
        if (gen != generation) {
            vao = vbo = ibo = 0;
            generation = gen;
            signature.clear();
        }
        if (vao && sig == signature) return;
        signature = std::move(sig);
        std::vector<GpuVertex> vertices;
        std::vector<uint32_t> indices;
        for (const DrawItem* it : items) {
            Mesh* mesh = it->mesh;
            if (!mesh->Validate()) continue;
            if (mesh->Normals().size() != mesh->Vertices().size()) mesh->RecalculateNormals();
            const auto& pos = mesh->Vertices();
            const auto& nrm = mesh->Normals();
            const auto& uvs = mesh->UVs();
            const auto& col = mesh->Colors();
            const std::vector<Vector3>* smooth = withSmooth ? &mesh->SmoothNormals() : nullptr;
            GpuInstance inst;
            inst.Set(it->model);
            uint32_t base = static_cast<uint32_t>(vertices.size());
            for (size_t v = 0; v < pos.size(); ++v) {
                GpuVertex g;
                Vector3 n = ApplyNormal(inst, nrm[v]);
                g.Set(it->model.MultiplyPoint3x4(pos[v]), n, uvs.empty() ? Vector2{} : uvs[v],
                      col.empty() ? Color::White() : col[v],
                      smooth ? ApplyNormal(inst, (*smooth)[v]) : n);
                vertices.push_back(g);
            }
            const Mesh::SubMesh& sm = mesh->SubMeshes()[it->subMesh];
            const auto& idx = mesh->Indices();
            for (int i = 0; i < sm.indexCount; ++i)
                indices.push_back(base + idx[sm.indexStart + i]);
        }
        if (!vao) {
            glGenVertexArrays(1, &vao);
            glGenBuffers(1, &vbo);
            glGenBuffers(1, &ibo);
        }
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                     vertices.data(), GL_DYNAMIC_DRAW);
        GpuSetVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                     indices.data(), GL_DYNAMIC_DRAW);
        glBindVertexArray(0);
        indexCount = static_cast<int>(indices.size());
    }
};

// A blended object or a particle system, ordered far to near.
struct Renderer::TransparentEntry {
    float distance = 0.0f;
    DrawItem* item = nullptr;
    ParticleSystem* particles = nullptr;
    size_t firstIndex = 0;
    size_t indexCount = 0;
};

Renderer::Renderer() {
    _settings = RenderSettings::Fallback();
    Standalone().push_back(this);
}

Renderer::~Renderer() {
    std::erase(Standalone(), this);
    _merged.clear();
    if (_generation != 0 && _generation == Window::ContextGeneration()) {
        unsigned buffers[] = {_instanceVbo, _particleVbo, _particleIbo};
        for (unsigned b : buffers)
            if (b) glDeleteBuffers(1, &b);
        if (_particleVao) glDeleteVertexArrays(1, &_particleVao);
        if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
        unsigned textures[] = {_shadowTex, _dummyShadowTex};
        for (unsigned t : textures)
            if (t) glDeleteTextures(1, &t);
    }
}

Renderer* Renderer::Active() {
    if (Engine::HasCurrent())
        if (Renderer* r = Engine::Current().FindModule<Renderer>()) return r;
    return Standalone().empty() ? nullptr : Standalone().back();
}

void Renderer::RenderFrame() {
    _stats = {};
    ++_frame;
    Window* window = Window::Current();
    if (!window || !window->IsOpen()) return;
    EnsureGpu();
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    std::vector<Camera*> cameras;
    for (Camera* c : Camera::All())
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    window->BindFrameBuffer();
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    Camera* main = Camera::Main();
    for (Camera* c : cameras) RenderCamera(*c, c == main);
    window->BindFrameBuffer();
    DrawOverlays();
    window->Present();

    for (auto it = _merged.begin(); it != _merged.end();) {
        if (_frame - it->second->lastUsed > kMergedKeepFrames)
            it = _merged.erase(it);
        else
            ++it;
    }
    if (_frame % 300 == 0) {
        // Forget objects not seen for a while (destroyed or hidden).
        std::erase_if(_motion,
                      [this](const auto& kv) { return _frame - kv.second.lastSeen > 300; });
    }
}

bool Renderer::Screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Error("Renderer: no frame to write to " + path + " (no open window)");
        return false;
    }
    // The frame's alpha is not meant to be seen; images are opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return ImageIO::WritePng(path, w, h, rgba);
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Window* window = Window::Current();
    if (!window || !window->IsOpen()) return false;
    width = window->Width();
    height = window->Height();
    return window->ReadPixels(rgba);
}

Color Renderer::ReadPixel(int x, int y) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h) || x < 0 || y < 0 || x >= w || y >= h) return Color::Clear();
    size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

int Renderer::AddOverlay(int order, OverlayFn fn) {
    int id = _nextOverlayId++;
    _overlays.push_back({order, id, std::move(fn)});
    std::stable_sort(_overlays.begin(), _overlays.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const Overlay& o) { return o.id == id; });
}

void Renderer::EnsureGpu() {
    uint32_t gen = Window::ContextGeneration();
    if (gen == _generation) return;
    // Names from an earlier context died with it.
    _generation = gen;
    _instanceVbo = _particleVao = _particleVbo = _particleIbo = 0;
    _shadowFbo = _shadowTex = _dummyShadowTex = 0;
    _instanceCapacity = _particleQuadCapacity = 0;
    _shadowSize = 0;
    glGenBuffers(1, &_instanceVbo);
    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleVbo);
    glGenBuffers(1, &_particleIbo);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    GpuSetVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _particleIbo);
    glBindVertexArray(0);
    // A 1x1 depth texture keeps the shadow sampler valid while shadows are off.
    glGenTextures(1, &_dummyShadowTex);
    glBindTexture(GL_TEXTURE_2D, _dummyShadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Renderer::RenderCamera(Camera& camera, bool primary) {
    Rect px = camera.PixelRect();
    if (px.width <= 0 || px.height <= 0) return;
    auto bindTarget = [&camera, &px]() {
        if (camera.targetTexture) {
            if (!camera.targetTexture->Bind()) return false;
        } else {
            Window::Current()->BindFrameBuffer();
        }
        glViewport(static_cast<GLint>(px.x), static_cast<GLint>(px.y),
                   static_cast<GLsizei>(px.width), static_cast<GLsizei>(px.height));
        return true;
    };
    if (!bindTarget()) return;
    ++_stats.cameras;

    if (camera.clearFlags != CameraClearFlags::Nothing) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(px.x), static_cast<GLint>(px.y),
                  static_cast<GLsizei>(px.width), static_cast<GLsizei>(px.height));
        GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        if (camera.clearFlags == CameraClearFlags::SolidColor) {
            const Color& bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xff);
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }

    _viewProj = camera.ViewProjectionMatrix();
    _cameraPos = camera.transform().Position();
    _cameraForward = camera.transform().Forward();
    Light* light = Light::Main();
    _toLight = -(light ? light->Direction() : Light::DefaultDirection());
    _lightColor = light ? light->color * light->intensity : Color::FromHex("#FFF0DA") * 0.8f;
    _shadowStrength = light ? light->shadowStrength : 0.8f;

    // Gather what this camera may see.
    _items.clear();
    for (Renderable* r : Renderable::All()) {
        if (!r->IsActiveAndEnabled()) continue;
        int layer = r->gameObject().Layer();
        if (!(camera.cullingMask & (1u << (layer & 31)))) continue;
        r->CollectDrawItems(_items);
    }
    Plane planes[6];
    FrustumPlanes(_viewProj, planes);
    std::vector<DrawItem*> opaque, blended, visible;
    for (DrawItem& it : _items) {
        if (!InFrustum(planes, it.worldBounds)) {
            ++_stats.culledItems;
            continue;
        }
        ++_stats.visibleItems;
        visible.push_back(&it);
        if (it.material->Blend() == BlendMode::Opaque)
            opaque.push_back(&it);
        else
            blended.push_back(&it);
    }

    BuildOpaqueOps(opaque);
    if (!_instanceData.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        if (_instanceData.size() > _instanceCapacity) {
            _instanceCapacity = _instanceData.size() * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_instanceData.size()),
                        _instanceData.data());
    }

    _shadowsOn = false;
    if (primary && !camera.targetTexture && _settings.shadows && (!light || light->shadows)) {
        RenderShadowMap(opaque);
        _viewProj = camera.ViewProjectionMatrix();
        bindTarget();
    }

    _passStamp = NextPassStamp();
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, _shadowsOn ? _shadowTex : _dummyShadowTex);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    _drawCounter = &_stats.sceneDrawCalls;
    DrawOps(false);
    DrawOutlines(visible, px.width, px.height);
    DrawTransparent(camera, blended);
    _drawCounter = nullptr;
    glBindVertexArray(0);
    SetBlendState(BlendMode::Opaque);
}

void Renderer::BuildOpaqueOps(const std::vector<DrawItem*>& items) {
    _ops.clear();
    _instanceData.clear();
    auto single = [this](DrawItem* it) {
        DrawOp op;
        op.material = it->material;
        op.castShadows = it->owner->castShadows;
        const Mesh::SubMesh& sm = it->mesh->SubMeshes()[it->subMesh];
        op.indexOffset = static_cast<uintptr_t>(sm.indexStart) * 4;
        op.indexCount = sm.indexCount;
        if (it->skinned) {
            op.vao = it->vao;
        } else {
            op.vao = it->mesh->GpuVertexArray();
            op.model = it->model;
        }
        if (op.vao) _ops.push_back(op);
    };
    if (!_batching) {
        for (DrawItem* it : items) single(it);
        return;
    }

    // Group by drawing state; equal hashes are confirmed with SameState.
    struct Group {
        Material* material;
        std::vector<DrawItem*> items;
    };
    std::vector<Group> groups;
    std::unordered_map<size_t, std::vector<size_t>> byHash;
    for (DrawItem* it : items) {
        size_t h = it->material->StateHash();
        std::vector<size_t>& candidates = byHash[h];
        size_t found = SIZE_MAX;
        for (size_t gi : candidates)
            if (groups[gi].material->SameState(*it->material)) found = gi;
        if (found == SIZE_MAX) {
            found = groups.size();
            groups.push_back({it->material, {}});
            candidates.push_back(found);
        }
        groups[found].items.push_back(it);
    }
    // Queue order first, then shader, so program switches stay few.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (a.material->RenderQueue() != b.material->RenderQueue())
            return a.material->RenderQueue() < b.material->RenderQueue();
        return a.material->shader() < b.material->shader();
    });

    for (Group& g : groups) {
        size_t hash = g.material->StateHash();
        // Parts: bit 0 casts shadows, bit 1 moved recently.
        std::vector<DrawItem*> merge[4];
        std::map<std::tuple<const Mesh*, int, bool>, std::vector<DrawItem*>> instanced;
        for (DrawItem* it : g.items) {
            if (it->skinned) {
                single(it);
                continue;
            }
            if (it->mesh->VertexCount() <= kMergeVertexLimit) {
                Motion& m = _motion[it->owner];
                m.lastSeen = _frame;
                if (m.version != it->transformVersion) {
                    if (m.version != 0) m.changedFrame = _frame;
                    m.version = it->transformVersion;
                }
                bool moving = m.changedFrame != 0 && _frame - m.changedFrame < kMovingFrames;
                merge[(moving ? 2 : 0) | (it->owner->castShadows ? 1 : 0)].push_back(it);
            } else {
                instanced[{it->mesh, it->subMesh, it->owner->castShadows}].push_back(it);
            }
        }
        for (int part = 0; part < 4; ++part)
            if (!merge[part].empty()) BuildMergedOp(hash, part, g.material, merge[part]);
        for (auto& [key, list] : instanced) {
            const Mesh* mesh = std::get<0>(key);
            DrawOp op;
            op.material = g.material;
            op.vao = mesh->GpuVertexArray();
            if (!op.vao) continue;
            const Mesh::SubMesh& sm = mesh->SubMeshes()[std::get<1>(key)];
            op.indexOffset = static_cast<uintptr_t>(sm.indexStart) * 4;
            op.indexCount = sm.indexCount;
            op.castShadows = std::get<2>(key);
            op.instanceOffset = _instanceData.size();
            op.instanceCount = static_cast<int>(list.size());
            for (DrawItem* it : list) {
                GpuInstance inst;
                inst.Set(it->model);
                const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&inst);
                _instanceData.insert(_instanceData.end(), bytes, bytes + sizeof(inst));
            }
            _ops.push_back(op);
        }
    }
}

void Renderer::BuildMergedOp(size_t groupHash, int part, Material* material,
                             const std::vector<DrawItem*>& items) {
    std::unique_ptr<MergedBatch>& slot = _merged[{groupHash, part}];
    if (!slot) slot = std::make_unique<MergedBatch>();
    slot->Update(items, false, _frame);
    if (!slot->vao || slot->indexCount == 0) return;
    DrawOp op;
    op.material = material;
    op.vao = slot->vao;
    op.indexCount = slot->indexCount;
    op.castShadows = (part & 1) != 0;
    op.merged = true;
    _ops.push_back(op);
}

void Renderer::RenderShadowMap(const std::vector<DrawItem*>& opaque) {
    Bounds box;
    bool any = false;
    for (const DrawItem* it : opaque) {
        const Bounds& b = it->worldBounds;
        if (Vector3::Distance(b.center, _cameraPos) - b.extents.Magnitude() >
            _settings.shadowDistance)
            continue;
        if (!any)
            box = b;
        else
            box.Encapsulate(b);
        any = true;
    }
    if (!any) return;
    int size = std::clamp(_settings.shadowMapSize, 256, 4096);
    if (!_shadowFbo || _shadowSize != size) {
        if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
        if (_shadowTex) glDeleteTextures(1, &_shadowTex);
        glGenTextures(1, &_shadowTex);
        glBindTexture(GL_TEXTURE_2D, _shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &_shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTex, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Renderer: the shadow map is incomplete; shadows are off");
            _settings.shadows = false;
            return;
        }
        _shadowSize = size;
    }

    // An orthographic box along the light that holds everything the camera sees.
    Vector3 dir = -_toLight;
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    Matrix4 lightView =
        Matrix4::TRS(box.center, Quaternion::LookRotation(dir, up), Vector3::One()).Inverse();
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        Vector3 c{i & 1 ? box.Max().x : box.Min().x, i & 2 ? box.Max().y : box.Min().y,
                  i & 4 ? box.Max().z : box.Min().z};
        Vector3 l = lightView.MultiplyPoint3x4(c);
        lo = Vector3::Min(lo, l);
        hi = Vector3::Max(hi, l);
    }
    Matrix4 lightProj = Matrix4::Ortho(lo.x - 0.1f, hi.x + 0.1f, lo.y - 0.1f, hi.y + 0.1f,
                                       lo.z - 1.0f, hi.z + 1.0f);
    Matrix4 lightViewProj = lightProj * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    _viewProj = lightViewProj;
    _passStamp = NextPassStamp();
    _drawCounter = &_stats.shadowDrawCalls;
    DrawOps(true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    Matrix4 bias = Matrix4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4::Scale({0.5f, 0.5f, 0.5f});
    _shadowMatrix = bias * lightViewProj;
    _shadowsOn = true;
}

void Renderer::DrawOps(bool depthOnly) {
    _boundMaterial = nullptr;
    if (depthOnly) {
        Shader::Program* p = Shader::DepthProgram();
        if (!p) return;
        glUseProgram(p->id);
        glUniformMatrix4fv(p->Location("u_viewProj"), 1, GL_FALSE, _viewProj.m);
        SetBlendState(BlendMode::Opaque);
        for (const DrawOp& op : _ops)
            if (op.castShadows) IssueOp(op);
        return;
    }
    for (const DrawOp& op : _ops) {
        if (op.material != _boundMaterial) {
            if (!BindMaterial(*op.material)) continue;
            _boundMaterial = op.material;
        }
        IssueOp(op);
        if (op.merged) ++_stats.mergedBatches;
        if (op.instanceCount > 0) ++_stats.instancedDraws;
    }
}

void Renderer::DrawOutlines(const std::vector<DrawItem*>& items, float viewportW, float viewportH) {
    std::unordered_map<const GameObject*, const Outline*> byObject;
    for (const Outline* o : Outline::All())
        if (o->IsActiveAndEnabled() && o->width > 0.0f) byObject[&o->gameObject()] = o;
    if (byObject.empty()) return;

    // Items with the same outline style share one merged hull buffer.
    struct Style {
        const Outline* outline;
        std::vector<DrawItem*> merged;
        std::vector<DrawItem*> skinned;
    };
    std::vector<Style> styles;
    for (DrawItem* it : items) {
        auto found = byObject.find(&it->owner->gameObject());
        if (found == byObject.end()) continue;
        const Outline* o = found->second;
        Style* s = nullptr;
        for (Style& st : styles)
            if (st.outline->mode == o->mode && st.outline->color == o->color &&
                st.outline->width == o->width)
                s = &st;
        if (!s) {
            styles.push_back({o, {}, {}});
            s = &styles.back();
        }
        (it->skinned ? s->skinned : s->merged).push_back(it);
    }
    if (styles.empty()) return;

    std::vector<DrawOp> ops;
    std::vector<size_t> styleOf;
    for (size_t si = 0; si < styles.size(); ++si) {
        Style& s = styles[si];
        if (!s.merged.empty()) {
            size_t h = std::hash<float>{}(s.outline->width) ^
                       (std::hash<float>{}(s.outline->color.r) << 1) ^
                       (std::hash<float>{}(s.outline->color.g) << 2) ^
                       (std::hash<float>{}(s.outline->color.b) << 3) ^
                       (static_cast<size_t>(s.outline->mode) << 4);
            std::unique_ptr<MergedBatch>& slot = _merged[{h, 100 + static_cast<int>(si)}];
            if (!slot) slot = std::make_unique<MergedBatch>();
            slot->Update(s.merged, true, _frame);
            if (slot->vao && slot->indexCount > 0) {
                DrawOp op;
                op.vao = slot->vao;
                op.indexCount = slot->indexCount;
                ops.push_back(op);
                styleOf.push_back(si);
            }
        }
        for (DrawItem* it : s.skinned) {
            DrawOp op;
            op.vao = it->vao;
            const Mesh::SubMesh& sm = it->mesh->SubMeshes()[it->subMesh];
            op.indexOffset = static_cast<uintptr_t>(sm.indexStart) * 4;
            op.indexCount = sm.indexCount;
            ops.push_back(op);
            styleOf.push_back(si);
        }
    }
    Shader::Program* mark = Shader::DepthProgram();
    Shader::Program* hull = Shader::OutlineProgram();
    if (!mark || !hull || ops.empty()) return;

    _drawCounter = &_stats.outlineDrawCalls;
    // First mark every outlined silhouette in the stencil, then draw the hulls outside them,
    // so a band never covers an outlined object.
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(mark->id);
    glUniformMatrix4fv(mark->Location("u_viewProj"), 1, GL_FALSE, _viewProj.m);
    for (const DrawOp& op : ops) IssueOp(op);

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(hull->id);
    glUniformMatrix4fv(hull->Location("u_viewProj"), 1, GL_FALSE, _viewProj.m);
    glUniform2f(hull->Location("u_viewportSize"), viewportW, viewportH);
    for (size_t i = 0; i < ops.size(); ++i) {
        const Outline* o = styles[styleOf[i]].outline;
        glDepthFunc(o->mode == OutlineMode::OutlineAll ? GL_ALWAYS : GL_LEQUAL);
        glUniform1f(hull->Location("u_outlineWidth"), o->width);
        glUniform4f(hull->Location("u_outlineColor"), o->color.r, o->color.g, o->color.b,
                    o->color.a);
        IssueOp(ops[i]);
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    _boundMaterial = nullptr;
    _drawCounter = &_stats.sceneDrawCalls;
}

void Renderer::DrawTransparent(Camera& camera, std::vector<DrawItem*>& blended) {
    std::vector<TransparentEntry> entries;
    for (DrawItem* it : blended) {
        TransparentEntry e;
        e.item = it;
        e.distance = Vector3::Distance(it->worldBounds.center, _cameraPos);
        entries.push_back(e);
    }
    Plane planes[6];
    FrustumPlanes(_viewProj, planes);
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0 || ps->DrawnByCanvas()) continue;
        if (!(camera.cullingMask & (1u << (ps->gameObject().Layer() & 31)))) continue;
        Bounds b = ps->WorldBounds();
        if (!InFrustum(planes, b)) continue;
        TransparentEntry e;
        e.particles = ps;
        e.distance = Vector3::Distance(b.center, _cameraPos);
        entries.push_back(e);
    }
    if (entries.empty()) return;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TransparentEntry& a, const TransparentEntry& b) {
                         return a.distance > b.distance;
                     });

    // All particle quads go into one stream buffer, in drawing order.
    std::vector<GpuVertex> quads;
    for (TransparentEntry& e : entries) {
        if (!e.particles) continue;
        e.firstIndex = quads.size() / 4 * 6;
        size_t before = quads.size();
        const Transform& cam = camera.transform();
        Vector3 right = cam.Right(), up = cam.Up(), fwd = cam.Forward();
        ParticleSystem& ps = *e.particles;
        std::vector<const ParticleSystem::Particle*> order;
        for (const auto& p : ps.Particles()) order.push_back(&p);
        if (ps.blend == BlendMode::AlphaBlend) {
            std::stable_sort(order.begin(), order.end(), [&](const auto* a, const auto* b) {
                return Vector3::Dot(ps.WorldPosition(*a) - _cameraPos, fwd) >
                       Vector3::Dot(ps.WorldPosition(*b) - _cameraPos, fwd);
            });
        }
        for (const ParticleSystem::Particle* p : order) {
            float t = p->lifetime > 0.0f ? std::clamp(p->age / p->lifetime, 0.0f, 1.0f) : 1.0f;
            float half = 0.5f * p->size * ps.sizeOverLifetime.Evaluate(t);
            Color c = p->color * ps.colorOverLifetime.Evaluate(t);
            float rad = p->rotation * 0.017453292f;
            float cs = std::cos(rad), sn = std::sin(rad);
            Vector3 r = (right * cs + up * sn) * half;
            Vector3 u = (up * cs - right * sn) * half;
            Vector3 center = ps.WorldPosition(*p);
            // A particle reaching the camera would cover the whole view (smoke drifting into
            // the lens reads as a grey veil): it fades out over its last metre before the lens.
            const float clearance = Vector3::Dot(center - _cameraPos, fwd) - half;
            c.a *= std::clamp(clearance / kParticleNearFade, 0.0f, 1.0f);
            if (c.a <= 0.0f) continue;
            Vector3 n = -fwd;
            GpuVertex v[4];
            v[0].Set(center - r - u, n, {0, 0}, c, n);
            v[1].Set(center - r + u, n, {0, 1}, c, n);
            v[2].Set(center + r + u, n, {1, 1}, c, n);
            v[3].Set(center + r - u, n, {1, 0}, c, n);
            quads.insert(quads.end(), v, v + 4);
        }
        e.indexCount = (quads.size() - before) / 4 * 6;
        _stats.particles += static_cast<int>(order.size());
    }
    if (!quads.empty()) {
        size_t quadCount = quads.size() / 4;
        glBindVertexArray(_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(GpuVertex)),
                     quads.data(), GL_STREAM_DRAW);
        if (quadCount > _particleQuadCapacity) {
            _particleQuadCapacity = std::max<size_t>(quadCount * 2, 256);
            std::vector<uint32_t> idx;
            idx.reserve(_particleQuadCapacity * 6);
            for (uint32_t q = 0; q < _particleQuadCapacity; ++q) {
                uint32_t b = q * 4;
                uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
                idx.insert(idx.end(), tri, tri + 6);
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4),
                         idx.data(), GL_STATIC_DRAW);
        }
        glBindVertexArray(0);
    }

    _boundMaterial = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        TransparentEntry& e = entries[i];
        if (e.item) {
            DrawOp op;
            op.material = e.item->material;
            const Mesh::SubMesh& sm = e.item->mesh->SubMeshes()[e.item->subMesh];
            op.indexOffset = static_cast<uintptr_t>(sm.indexStart) * 4;
            op.indexCount = sm.indexCount;
            if (e.item->skinned) {
                op.vao = e.item->vao;
            } else {
                op.vao = e.item->mesh->GpuVertexArray();
                op.model = e.item->model;
            }
            if (!op.vao) continue;
            if (op.material != _boundMaterial) {
                if (!BindMaterial(*op.material)) continue;
                _boundMaterial = op.material;
            }
            IssueOp(op);
            continue;
        }
        if (e.indexCount == 0) continue;
        // Neighbouring systems that draw alike go out as one call.
        Material* m = e.particles->DrawMaterial();
        size_t count = e.indexCount;
        while (i + 1 < entries.size() && entries[i + 1].particles &&
               entries[i + 1].particles->DrawMaterial()->SameState(*m)) {
            count += entries[i + 1].indexCount;
            ++i;
        }
        if (m != _boundMaterial) {
            if (!BindMaterial(*m)) continue;
            _boundMaterial = m;
        }
        DrawOp op;
        op.vao = _particleVao;
        op.indexOffset = e.firstIndex * 4;
        op.indexCount = static_cast<int>(count);
        int* previous = _drawCounter;
        _drawCounter = &_stats.particleDrawCalls;
        IssueOp(op);
        _drawCounter = previous;
    }
    SetBlendState(BlendMode::Opaque);
}

bool Renderer::BindMaterial(Material& material) {
    Shader* shader = material.shader();
    Shader::Program* p = shader ? shader->GetProgram(material.KeywordMask()) : nullptr;
    if (!p) return false;
    glUseProgram(p->id);
    if (p->frameStamp != _passStamp) {
        SetPassUniforms(*p);
        p->frameStamp = _passStamp;
    }
    int unit = 0;
    for (const ShaderProperty& prop : shader->Properties()) {
        int loc = p->Location(prop.name);
        if (loc < 0) continue;
        switch (prop.type) {
            case ShaderPropertyType::Color: {
                Color c = material.GetColor(prop.name);
                glUniform4f(loc, c.r, c.g, c.b, c.a);
                break;
            }
            case ShaderPropertyType::Float:
                glUniform1f(loc, material.GetFloat(prop.name));
                break;
            case ShaderPropertyType::Texture: {
                if (unit >= kShadowUnit) break;
                // Select the unit first: a first upload binds on the active unit, and the
                // shadow map's unit must never be the one that is active then.
                glActiveTexture(GL_TEXTURE0 + unit);
                std::shared_ptr<Texture> t = material.GetTexture(prop.name);
                unsigned name = t ? t->GpuTexture() : 0;
                if (!name) name = Texture::White()->GpuTexture();
                glBindTexture(GL_TEXTURE_2D, name);
                glUniform1i(loc, unit);
                ++unit;
                break;
            }
        }
    }
    SetBlendState(material.Blend());
    SetCullState(material.Cull());
    return true;
}

void Renderer::SetPassUniforms(Shader::Program& p) {
    glUniformMatrix4fv(p.Location("u_viewProj"), 1, GL_FALSE, _viewProj.m);
    glUniform3f(p.Location("u_cameraPos"), _cameraPos.x, _cameraPos.y, _cameraPos.z);
    glUniform3f(p.Location("u_toLight"), _toLight.x, _toLight.y, _toLight.z);
    glUniform3f(p.Location("u_lightColor"), _lightColor.r, _lightColor.g, _lightColor.b);
    const Color& sky = _settings.ambientSky;
    const Color& ground = _settings.ambientGround;
    glUniform3f(p.Location("u_ambientSky"), sky.r, sky.g, sky.b);
    glUniform3f(p.Location("u_ambientGround"), ground.r, ground.g, ground.b);
    glUniform1f(p.Location("u_rimStrength"), _settings.rimStrength);
    const Color& fc = _settings.fogColor;
    glUniform4f(p.Location("u_fogColor"), fc.r, fc.g, fc.b, fc.a);
    glUniform3f(p.Location("u_fogParams"), _settings.fogStart, _settings.fogEnd,
                _settings.fog ? 1.0f : 0.0f);
    glUniform1i(p.Location("u_shadowMap"), kShadowUnit);
    glUniformMatrix4fv(p.Location("u_shadowMatrix"), 1, GL_FALSE, _shadowMatrix.m);
    glUniform3f(p.Location("u_shadowParams"), _shadowStrength,
                _shadowSize > 0 ? 1.0f / _shadowSize : 0.0f, _shadowsOn ? 1.0f : 0.0f);
}

void Renderer::IssueOp(const DrawOp& op) {
    glBindVertexArray(op.vao);
    const void* offset = reinterpret_cast<const void*>(op.indexOffset);
    if (op.instanceCount > 0) {
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        GpuEnableInstanceLayout(op.instanceOffset);
        glDrawElementsInstanced(GL_TRIANGLES, op.indexCount, GL_UNSIGNED_INT, offset,
                                op.instanceCount);
        CountDraw(op.indexCount, op.instanceCount, _drawCounter);
        return;
    }
    GpuSetConstantInstance(op.model);
    glDrawElements(GL_TRIANGLES, op.indexCount, GL_UNSIGNED_INT, offset);
    CountDraw(op.indexCount, 1, _drawCounter);
}

void Renderer::CountDraw(int indexCount, int instances, int* passCounter) {
    int tris = indexCount / 3 * instances;
    ++_stats.drawCalls;
    _stats.triangles += tris;
    if (passCounter) ++*passCounter;
    if (passCounter == &_stats.sceneDrawCalls || passCounter == &_stats.particleDrawCalls)
        _stats.sceneTriangles += tris;
}

void Renderer::DrawOverlays() {
    if (_overlays.empty()) return;
    Window* window = Window::Current();
    _draw2d.Begin(window->Width(), window->Height());
    // Callbacks may add or remove overlays; they take effect next frame.
    std::vector<Overlay> overlays = _overlays;
    for (const Overlay& o : overlays)
        if (o.fn) o.fn(_draw2d);
    _draw2d.End();
    _stats.overlayDrawCalls = _draw2d.DrawCalls();
    _stats.drawCalls += _draw2d.DrawCalls();
    _stats.triangles += _draw2d.Triangles();
}
