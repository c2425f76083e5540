// Renderer: the scene side of drawing, what to draw and in which order. Every GPU call goes
// through GpuDevice; particle quads come from ParticleSystem::AppendQuads.
//
// Index
//   Helpers ............... frustum culling, the draw of an item
//   Merged batches ........ MergedBatch (small static meshes in one world-space buffer)
//   Frame ................. RenderFrame, screenshots, overlays
//   Camera pass ........... RenderCamera: gather, cull, shadow map, opaque, outlines, blended
//   Opaque batching ....... BuildOpaqueOps, BuildMergedOp, DrawOps
//   Shadows ............... PrepareShadows, BuildShadowOps, RenderShadowMap
//   Outlines .............. DrawOutlines
//   Blended and particles . DrawTransparent
//   Materials and draws ... BindMaterial, PassValues, IssueOp, CountDraw
#include "engine/render/Renderer.h"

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
#include "engine/render/GpuDevice.h"
#include "engine/render/GpuInstance.h"
#include "engine/render/GpuVertex.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Frames an object counts as moving after its transform last changed.
constexpr uint64_t kMovingFrames = 30;
// Frames an unused merged buffer is kept.
constexpr uint64_t kMergedKeepFrames = 120;

// Pass stamps are unique across renderers: programs outlive any one renderer and must never
// take a new renderer's pass for one they already have uniforms for.
uint64_t NextPassStamp() {
    // Counting up before returning makes 1 the first stamp, so 0 is never handed out.
    static uint64_t stamp = 0;
    return ++stamp;
}

// The renderers made while an engine runs, newest last; the engine owns the list, so a renderer
// that outlives its engine (or one made before it) is never the next engine's active renderer.
// The list sits behind a shared pointer so a renderer can leave it only while it still exists.
struct RendererList {
    std::shared_ptr<std::vector<Renderer*>> renderers = std::make_shared<std::vector<Renderer*>>();
};

// A point p lies on the inner side when Dot(n, p) + d is zero or more.
struct Plane {
    Vector3 n;
    float d;
};

// The six clip planes of a view-projection matrix (GL clip space), normals pointing inward.
void FrustumPlanes(const Matrix4& m, Plane out[6]) {
    auto row = [&m](int r) { return Vector4{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x <= w, and the same for y and z. Written with matrix rows, the
    // two x limits become r3 + r0 >= 0 and r3 - r0 >= 0, which are already the plane coefficients.
    Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        Vector3 n{p[i].x, p[i].y, p[i].z};
        float len = n.Magnitude();
        // Guards the division for a degenerate matrix whose plane has no direction.
        if (len < 1e-12f) len = 1.0f;
        out[i] = {n / len, p[i].w / len};
    }
}

bool InFrustum(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        // r is how far the box reaches along the normal. With extents (1, 2, 3) and a normal along
        // Y it is 2, so a centre 1.5 outside the plane still passes. A box near a frustum corner
        // may pass without being visible, but one that touches the view is never dropped.
        float r = b.extents.x * std::fabs(p.n.x) + b.extents.y * std::fabs(p.n.y) +
                  b.extents.z * std::fabs(p.n.z);
        if (Vector3::Dot(p.n, b.center) + p.d + r < 0.0f) return false;
    }
    return true;
}

Vector3 ApplyNormal(const GpuInstance& inst, const Vector3& n) {
    // The 3x3 matrix is stored by columns, so m[0], m[3] and m[6] form its first row. The result
    // is normalised because scaling changes the length.
    const float* m = inst.normal;
    return Vector3{m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
                   m[2] * n.x + m[5] * n.y + m[8] * n.z}
        .Normalized();
}

}  // namespace

// One prepared draw: the GPU draw with its material and how it takes part in the passes.
struct Renderer::DrawOp : GpuDraw {
    // Stays null for merged shadow draws and outline hulls, whose programs are chosen by the pass
    // and not by a material.
    Material* material = nullptr;
    bool merged = false;
};

// The draw of one item as it stands: its own vertex array (skinned copies are already in
// world space) or its mesh's, placed by the item's model matrix.
Renderer::DrawOp Renderer::OpFor(const DrawItem& it) {
    DrawOp op;
    op.material = it.material;
    const Mesh::SubMesh& sm = it.mesh->SubMeshes()[it.subMesh];
    // GL takes the offset in bytes and indices are 32 bits wide, so a sub-mesh starting at index
    // 36 begins at byte 144.
    op.indexOffset = static_cast<uintptr_t>(sm.indexStart) * 4;
    op.indexCount = sm.indexCount;
    // A skinned item keeps the default model matrix. boneCount above zero means the vertex shader
    // does the posing; at zero the vertices are already posed. A vao of 0 tells the op builders
    // there is nothing to draw.
    if (it.skinned) {
        op.vao = it.vao;
        op.bones = it.bones;
        op.boneCount = it.boneCount;
    } else {
        op.vao = it.mesh->GpuVertexArray();
        op.model = it.model;
    }
    return op;
}

// A world-space buffer holding many small meshes, kept while its contents stay the same.
struct Renderer::MergedBatch {
    // Names everything that was baked into the buffer. Moving an object or editing a mesh changes
    // a version and so makes the entry unequal. The owner pointer serves for comparison only.
    struct Entry {
        const Renderable* owner;
        int subMesh;
        const Mesh* mesh;
        uint64_t meshVersion;
        uint64_t transformVersion;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> signature;
    GpuGeometry geometry;
    int indexCount = 0;
    uint64_t lastUsed = 0;

    ~MergedBatch() { GpuDevice::ReleaseGeometry(geometry); }

    // Rebuilds the buffer when the items differ from what it holds; smooth normals are
    // transformed too when asked (outline hulls need them).
    void Update(const std::vector<DrawItem*>& items, bool withSmooth, uint64_t frame) {
        // Stamped even when nothing is rebuilt, because RenderFrame drops batches by this value.
        lastUsed = frame;
        std::vector<Entry> sig;
        sig.reserve(items.size());
        for (const DrawItem* it : items)
            sig.push_back(
                {it->owner, it->subMesh, it->mesh, it->mesh->Version(), it->transformVersion});
        uint32_t gen = Window::ContextGeneration();
        if (gen != geometry.generation) {
            // After a context change the old names are forgotten without being deleted, and the
            // empty signature forces a full rebuild.
            geometry = {};
            geometry.generation = gen;
            signature.clear();
        }
        // The usual way out for still scenes. Order counts in the comparison, so the same items in
        // another order rebuild the buffer. withSmooth is not compared, so a batch must be updated
        // with the same flag each time; the outline batches have their own keys for this.
        if (geometry.vao && sig == signature) return;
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
            // Indices are shifted by the vertices already written: after a mesh with 24 vertices,
            // the next mesh's index 0 becomes 24.
            uint32_t base = static_cast<uint32_t>(vertices.size());
            for (size_t v = 0; v < pos.size(); ++v) {
                GpuVertex g;
                Vector3 n = ApplyNormal(inst, nrm[v]);
                // Positions and normals are baked in world space, so a merged draw needs no model
                // matrix. Missing UVs become zero and missing colours white, which lets meshes
                // with different attributes share one buffer.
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
        GpuDevice::UploadGeometry(geometry, vertices, indices, false);
        // Can be 0 when the meshes failed validation; callers check this before making a draw.
        indexCount = static_cast<int>(indices.size());
    }
};

// A blended object or a particle system, ordered far to near.
struct Renderer::TransparentEntry {
    // An entry holds either an item or a particle system, never both. The index range is used for
    // particles only and points into the shared quad stream.
    float distance = 0.0f;
    DrawItem* item = nullptr;
    ParticleSystem* particles = nullptr;
    size_t firstIndex = 0;
    size_t indexCount = 0;
};

Renderer::Renderer() {
    // Copied before the engine check, so a renderer made without an engine also starts from the
    // fallback settings.
    _settings = RenderSettings::Fallback();
    if (!Engine::HasCurrent()) return;
    std::shared_ptr<std::vector<Renderer*>> list =
        Engine::Current().Owned<RendererList>().renderers;
    list->push_back(this);
    // _madeIn does not keep the list alive. If the engine goes first, the lock in the destructor
    // fails and there is nothing to leave.
    _madeIn = list;
}

Renderer::~Renderer() {
    if (std::shared_ptr<std::vector<Renderer*>> list = _madeIn.lock()) std::erase(*list, this);
    _merged.clear();
}

Renderer* Renderer::Active() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& engine = Engine::Current();
    // The engine's own module wins over renderers made separately; among those the newest is used.
    if (Renderer* r = engine.FindModule<Renderer>()) return r;
    const std::vector<Renderer*>& made = *engine.Owned<RendererList>().renderers;
    return made.empty() ? nullptr : made.back();
}

void Renderer::RenderFrame() {
    _stats = {};
    // Advances even when no window is open, since the age checks below and in Moving count these
    // frames.
    ++_frame;
    Window* window = Window::Current();
    if (!window || !window->IsOpen()) return;
    _gpu.BeginFrame();

    std::vector<Camera*> cameras;
    for (Camera* c : Camera::All())
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    // Lower depth draws first, so higher cameras land on top. Equal depths keep the order of
    // Camera::All.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    window->BindFrameBuffer();
    if (cameras.empty()) _gpu.ClearAll();
    Camera* main = Camera::Main();
    for (Camera* c : cameras) RenderCamera(*c, c == main);
    // The last camera may have left its target texture bound, and overlays belong on the window.
    window->BindFrameBuffer();
    DrawOverlays();
    window->Present();

    for (auto it = _merged.begin(); it != _merged.end();) {
        // lastUsed is never ahead of _frame, so the unsigned difference cannot wrap. A batch last
        // used at frame 100 is dropped at frame 221.
        if (_frame - it->second->lastUsed > kMergedKeepFrames)
            it = _merged.erase(it);
        else
            ++it;
    }
    // The sweep runs only every 300 frames, so an unseen object's record can live for nearly 600.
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
    // Rows in the buffer run opposite to y: in an image 600 high, y = 0 reads row 599. Each call
    // fetches the whole frame, so use ReadPixels for many pixels.
    size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

int Renderer::AddOverlay(int order, OverlayFn fn) {
    int id = _nextOverlayId++;
    _overlays.push_back({order, id, std::move(fn)});
    // Overlays with equal order stay in the order they were added, so the later one is drawn on
    // top.
    std::stable_sort(_overlays.begin(), _overlays.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const Overlay& o) { return o.id == id; });
}

void Renderer::RenderCamera(Camera& camera, bool primary) {
    Rect px = camera.PixelRect();
    if (px.width <= 0 || px.height <= 0) return;
    // Needed twice: before clearing, and again after the shadow map, which is drawn into a target
    // of its own.
    auto bindTarget = [this, &camera, &px]() {
        if (camera.targetTexture) {
            if (!camera.targetTexture->Bind()) return false;
        } else {
            Window::Current()->BindFrameBuffer();
        }
        _gpu.SetViewport(px);
        return true;
    };
    if (!bindTarget()) return;
    ++_stats.cameras;

    if (camera.clearFlags != CameraClearFlags::Nothing)
        _gpu.ClearRect(px, camera.clearFlags == CameraClearFlags::SolidColor
                               ? &camera.backgroundColor
                               : nullptr);

    _viewProj = camera.ViewProjectionMatrix();
    _cameraPos = camera.transform().Position();
    _cameraForward = camera.transform().Forward();
    Light* light = Light::Main();
    // Points from the scene towards the light, the opposite of the way the light travels.
    // PrepareShadows turns it back.
    _toLight = -(light ? light->Direction() : Light::DefaultDirection());
    _lightColor = light ? light->color * light->intensity : Color::FromHex("#FFF0DA") * 0.8f;
    _shadowStrength = light ? light->shadowStrength : 0.8f;

    // Gather what this camera may see.
    _items.clear();
    for (Renderable* r : Renderable::All()) {
        if (!r->IsActiveAndEnabled()) continue;
        int layer = r->gameObject().Layer();
        // Layer 5 tests bit 32 of the mask. Masking the layer with 31 keeps the shift within the
        // 32 bits.
        if (!(camera.cullingMask & (1u << (layer & 31)))) continue;
        r->CollectDrawItems(_items);
    }
    Plane planes[6];
    FrustumPlanes(_viewProj, planes);
    // These lists point into _items, so gathering has to be finished first and _items must not
    // grow again until this camera is done.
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

    // Must run before PrepareShadows: it clears _instanceData, to which the shadow ops then append
    // theirs. The single upload below therefore comes after both.
    BuildOpaqueOps(opaque);
    _shadowsOn = false;
    _shadowOps.clear();
    // Only the main camera drawing to the window gets shadows. PrepareShadows stands last in the
    // chain so its work is skipped when an earlier condition already rules them out.
    const bool shadows = primary && !camera.targetTexture && _settings.shadows &&
                         (!light || light->shadows) && PrepareShadows(opaque);
    _gpu.UploadInstances(_instanceData);

    if (shadows) {
        RenderShadowMap();
        // RenderShadowMap replaced the matrix with the light's and changed the render target; both
        // go back to the camera's.
        _viewProj = camera.ViewProjectionMatrix();
        bindTarget();
    }

    // Taken after the shadow pass, so programs receive the fresh shadow matrix and flag with the
    // other pass values.
    _passStamp = NextPassStamp();
    _gpu.BeginScenePass(_shadowsOn);
    _drawCounter = &_stats.sceneDrawCalls;
    // Opaque surfaces come first, as blended ones have to mix with what is already behind them.
    DrawOps(false);
    DrawOutlines(visible, px.width, px.height);
    DrawTransparent(camera, blended);
    _drawCounter = nullptr;
    _gpu.EndScenePass();
}

void Renderer::BuildOpaqueOps(const std::vector<DrawItem*>& items) {
    _ops.clear();
    _instanceData.clear();
    auto single = [this](DrawItem* it) {
        DrawOp op = OpFor(*it);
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
        // The hash narrows the search and SameState decides, so different materials with equal
        // hashes still get separate groups.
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
        // Parts: settled objects, then those that moved recently. The shadow map has its own
        // draws (BuildShadowOps), so casting plays no part here.
        std::vector<DrawItem*> merge[2];
        // Meshes above the vertex limit would be costly to copy, so their repeats share the
        // original buffer and differ only in instance data.
        std::map<std::pair<const Mesh*, int>, std::vector<DrawItem*>> instanced;
        for (DrawItem* it : g.items) {
            if (it->skinned) {
                single(it);
                continue;
            }
            if (it->mesh->VertexCount() <= kMergeVertexLimit)
                merge[Moving(*it) ? 1 : 0].push_back(it);
            else
                instanced[{it->mesh, it->subMesh}].push_back(it);
        }
        // Keeping the parts apart limits rebuilding: with 200 still crates and one rolling, only
        // the small moving buffer is filled again each frame.
        for (int part = 0; part < 2; ++part)
            if (!merge[part].empty()) BuildMergedOp(hash, part, g.material, merge[part]);
        for (auto& [key, list] : instanced) {
            DrawOp op;
            op.material = g.material;
            if (FillInstancedOp(*key.first, key.second, list, op)) _ops.push_back(op);
        }
    }
}

void Renderer::BuildMergedOp(size_t groupHash, int part, Material* material,
                             const std::vector<DrawItem*>& items) {
    // The slot outlives the frame, so Update can find last frame's buffer and reuse it.
    std::unique_ptr<MergedBatch>& slot = _merged[{groupHash, part}];
    if (!slot) slot = std::make_unique<MergedBatch>();
    slot->Update(items, false, _frame);
    if (!slot->geometry.vao || slot->indexCount == 0) return;
    DrawOp op;
    op.material = material;
    op.vao = slot->geometry.vao;
    op.indexCount = slot->indexCount;
    op.merged = true;
    _ops.push_back(op);
}

bool Renderer::FillInstancedOp(const Mesh& mesh, int subMesh, const std::vector<DrawItem*>& items,
                               DrawOp& op) {
    op.vao = mesh.GpuVertexArray();
    // Leaves before any instance data is written, so a refused draw adds no bytes to the shared
    // buffer.
    if (!op.vao) return false;
    const Mesh::SubMesh& sm = mesh.SubMeshes()[subMesh];
    op.indexOffset = static_cast<uintptr_t>(sm.indexStart) * 4;
    op.indexCount = sm.indexCount;
    // A byte offset into the buffer shared by the colour and shadow draws: each list starts where
    // the previous one ended.
    op.instanceOffset = _instanceData.size();
    op.instanceCount = static_cast<int>(items.size());
    for (DrawItem* it : items) {
        GpuInstance inst;
        inst.Set(it->model);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&inst);
        _instanceData.insert(_instanceData.end(), bytes, bytes + sizeof(inst));
    }
    return true;
}

bool Renderer::Moving(const DrawItem& it) {
    // An unknown owner gets a fresh record here. Repeated calls in one frame, for other sub-meshes
    // or for shadows, find the version already stored and give the same answer.
    Motion& m = _motion[it.owner];
    m.lastSeen = _frame;
    if (m.version != it.transformVersion) {
        // The first sighting, with version 0, does not count as movement, so a newly loaded scene
        // starts out settled.
        if (m.version != 0) m.changedFrame = _frame;
        m.version = it.transformVersion;
    }
    // A change at frame 100 counts as moving through frame 129. The wait stops an object that
    // pauses briefly from hopping between the two buffers and rebuilding both.
    return m.changedFrame != 0 && _frame - m.changedFrame < kMovingFrames;
}

bool Renderer::PrepareShadows(const std::vector<DrawItem*>& opaque) {
    auto inRange = [this](const Bounds& b) {
        // Measures to the near side of the bounding sphere: a centre 32 m away with radius 3
        // counts as 29 and is still within 30.
        return Vector3::Distance(b.center, _cameraPos) - b.extents.Magnitude() <=
               _settings.shadowDistance;
    };
    Bounds box;
    bool any = false;
    for (const DrawItem* it : opaque) {
        const Bounds& b = it->worldBounds;
        if (!inRange(b)) continue;
        // The first box is copied because encapsulating into the default one would also take in
        // its own starting point.
        if (!any)
            box = b;
        else
            box.Encapsulate(b);
        any = true;
    }
    if (!any) return false;
    // An orthographic box along the light that holds everything the camera sees.
    Vector3 dir = -_toLight;
    // Up must not be parallel to the viewing direction, so a nearly vertical light uses the
    // forward axis.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    Matrix4 lightView =
        Matrix4::TRS(box.center, Quaternion::LookRotation(dir, up), Vector3::One()).Inverse();
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick a corner: i = 5 takes max x, min y and max z.
        Vector3 c{i & 1 ? box.Max().x : box.Min().x, i & 2 ? box.Max().y : box.Min().y,
                  i & 4 ? box.Max().z : box.Min().z};
        Vector3 l = lightView.MultiplyPoint3x4(c);
        lo = Vector3::Min(lo, l);
        hi = Vector3::Max(hi, l);
    }
    // The margins keep geometry on the faces of the box from being clipped away.
    Matrix4 lightProj = Matrix4::Ortho(lo.x - 0.1f, hi.x + 0.1f, lo.y - 0.1f, hi.y + 0.1f,
                                       lo.z - 1.0f, hi.z + 1.0f);
    _lightViewProj = lightProj * lightView;

    // Casters: what the light's box holds, in shadow range, big enough for a shadow to show,
    // and not marked otherwise (the room shell).
    Plane planes[6];
    FrustumPlanes(_lightViewProj, planes);
    std::vector<DrawItem*> casters;
    for (DrawItem* it : opaque) {
        const Bounds& b = it->worldBounds;
        // Casters come from the same opaque items the camera sees. Small objects are dropped by
        // the radius of their bounds.
        if (!it->owner->castShadows || b.extents.Magnitude() < kMinShadowCasterRadius) continue;
        if (!inRange(b) || !InFrustum(planes, b)) continue;
        casters.push_back(it);
    }
    // Returning false leaves _shadowsOn unset, so the scene is drawn without a shadow map.
    if (casters.empty()) return false;
    BuildShadowOps(casters);
    return !_shadowOps.empty();
}

void Renderer::BuildShadowOps(const std::vector<DrawItem*>& casters) {
    if (!_batching) {
        for (DrawItem* it : casters)
            if (DrawOp op = OpFor(*it); op.vao) _shadowOps.push_back(op);
        return;
    }
    // Depth needs no material: every small caster goes into one buffer (settled and moving
    // apart, as in the colour pass), bigger meshes are instanced per mesh.
    std::vector<DrawItem*> merge[2];
    std::map<std::pair<const Mesh*, int>, std::vector<DrawItem*>> instanced;
    for (DrawItem* it : casters) {
        if (it->skinned) {
            if (DrawOp op = OpFor(*it); op.vao) _shadowOps.push_back(op);
        } else if (it->mesh->VertexCount() <= kMergeVertexLimit) {
            merge[Moving(*it) ? 1 : 0].push_back(it);
        } else {
            instanced[{it->mesh, it->subMesh}].push_back(it);
        }
    }
    for (int part = 0; part < 2; ++part) {
        if (merge[part].empty()) continue;
        // Shadow batches use part numbers from 200, outlines from 100 and colour batches 0 and 1,
        // which keeps the passes from overwriting each other's buffers.
        std::unique_ptr<MergedBatch>& slot = _merged[{0, 200 + part}];
        if (!slot) slot = std::make_unique<MergedBatch>();
        slot->Update(merge[part], false, _frame);
        if (!slot->geometry.vao || slot->indexCount == 0) continue;
        DrawOp op;
        op.vao = slot->geometry.vao;
        op.indexCount = slot->indexCount;
        op.merged = true;
        _shadowOps.push_back(op);
    }
    for (auto& [key, list] : instanced) {
        DrawOp op;
        if (FillInstancedOp(*key.first, key.second, list, op)) _shadowOps.push_back(op);
    }
}

void Renderer::RenderShadowMap() {
    int size = std::clamp(_settings.shadowMapSize, 256, 4096);
    if (!_gpu.BeginShadowPass(size)) {
        // Switches the setting off, so a failed target is not tried again each frame until someone
        // turns shadows back on.
        _settings.shadows = false;
        return;
    }
    _viewProj = _lightViewProj;
    _passStamp = NextPassStamp();
    _drawCounter = &_stats.shadowDrawCalls;
    DrawOps(true);
    _gpu.EndShadowPass();
    // Moves clip space from -1..1 to 0..1 for texture lookup: x = -0.5 is scaled to -0.25, then
    // shifted to 0.25. The scale must apply first, hence its place on the right.
    Matrix4 bias = Matrix4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4::Scale({0.5f, 0.5f, 0.5f});
    _shadowMatrix = bias * _lightViewProj;
    // Set last and only on success, because the scene pass takes it as proof that the map is
    // filled.
    _shadowsOn = true;
}

void Renderer::DrawOps(bool depthOnly) {
    // Other passes may have changed the program since, so the first op has to bind again.
    _boundMaterial = nullptr;
    if (depthOnly) {
        GpuDevice::SetBlendState(BlendMode::Opaque);
        Shader::Program* bound = nullptr;
        for (const DrawOp& op : _shadowOps) {
            // Meshes skinned in the vertex shader cast their posed shadow through its
            // skinned depth variant.
            Shader::Program* p = Shader::DepthProgram(op.boneCount > 0);
            if (!p) continue;
            if (p != bound) {
                _gpu.UseProgram(*p);
                _gpu.SetViewProjection(*p, _viewProj);
                bound = p;
            }
            IssueOp(op);
        }
        return;
    }
    for (const DrawOp& op : _ops) {
        // Decided by the bone count and not by the item being skinned: copies posed beforehand use
        // the plain variant.
        const bool skinned = op.boneCount > 0;
        if (op.material != _boundMaterial || skinned != _boundSkinned) {
            if (!BindMaterial(*op.material, skinned)) continue;
            _boundMaterial = op.material;
            _boundSkinned = skinned;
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
        // The pointer is used within this iteration only, as adding a style may move the vector's
        // elements.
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
    // Runs parallel to ops and gives each draw its style, so the two must grow together.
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
            // Hulls are pushed out along smooth normals, which keeps them closed at hard edges
            // where the plain normals split.
            slot->Update(s.merged, true, _frame);
            if (slot->geometry.vao && slot->indexCount > 0) {
                DrawOp op;
                op.vao = slot->geometry.vao;
                op.indexCount = slot->indexCount;
                ops.push_back(op);
                styleOf.push_back(si);
            }
        }
        for (DrawItem* it : s.skinned) {
            ops.push_back(OpFor(*it));
            styleOf.push_back(si);
        }
    }
    Shader::Program* mark = Shader::DepthProgram();
    Shader::Program* hull = Shader::OutlineProgram();
    // Checked before the counter and the stencil state are touched, so leaving here needs no
    // clean-up.
    if (!mark || !hull || ops.empty()) return;
    // Meshes skinned in the vertex shader mark and draw their hulls after the others, with
    // the skinned variants of both programs.
    bool anySkinned = false;
    for (const DrawOp& op : ops) anySkinned = anySkinned || op.boneCount > 0;
    Shader::Program* skinnedMark = anySkinned ? Shader::DepthProgram(true) : nullptr;
    Shader::Program* skinnedHull = anySkinned ? Shader::OutlineProgram(true) : nullptr;

    _drawCounter = &_stats.outlineDrawCalls;
    // First mark every outlined silhouette in the stencil, then draw the hulls outside them,
    // so a band never covers an outlined object.
    _gpu.BeginOutlineMarks(*mark, _viewProj);
    for (const DrawOp& op : ops)
        if (op.boneCount == 0) IssueOp(op);
    if (skinnedMark) {
        _gpu.UseProgram(*skinnedMark);
        _gpu.SetViewProjection(*skinnedMark, _viewProj);
        for (const DrawOp& op : ops)
            if (op.boneCount > 0) IssueOp(op);
    }

    // Pass 0 draws the hulls without bones and pass 1 those with bones. A missing program skips
    // its pass.
    for (int pass = 0; pass < 2; ++pass) {
        Shader::Program* p = pass == 0 ? hull : skinnedHull;
        if (!p) continue;
        _gpu.BeginOutlineHulls(*p, _viewProj, viewportW, viewportH);
        for (size_t i = 0; i < ops.size(); ++i) {
            if ((ops[i].boneCount > 0) != (pass == 1)) continue;
            const Outline* o = styles[styleOf[i]].outline;
            _gpu.SetOutlineStyle(*p, o->mode == OutlineMode::OutlineAll, o->width, o->color);
            IssueOp(ops[i]);
        }
    }
    _gpu.EndOutlines();
    // The outline programs replaced the bound one, so the remembered material no longer holds.
    _boundMaterial = nullptr;
    _drawCounter = &_stats.sceneDrawCalls;
}

void Renderer::DrawTransparent(Camera& camera, std::vector<DrawItem*>& blended) {
    std::vector<TransparentEntry> entries;
    for (DrawItem* it : blended) {
        TransparentEntry e;
        e.item = it;
        // Objects and whole particle systems are ordered by the centre of their bounds. The order
        // within an alpha-blended system is settled in AppendQuads.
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
    const Transform& cam = camera.transform();
    for (TransparentEntry& e : entries) {
        if (!e.particles) continue;
        // Four vertices make a quad and a quad takes six indices, so 40 vertices already in the
        // stream put the next system at index 60.
        e.firstIndex = quads.size() / 4 * 6;
        e.indexCount =
            e.particles->AppendQuads(_cameraPos, cam.Right(), cam.Up(), cam.Forward(), quads) * 6;
        // Counts the live particles, including those AppendQuads skipped as fully faded.
        _stats.particles += e.particles->ParticleCount();
    }
    _gpu.UploadParticleQuads(quads);

    _boundMaterial = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        TransparentEntry& e = entries[i];
        if (e.item) {
            DrawOp op = OpFor(*e.item);
            if (!op.vao) continue;
            const bool skinned = op.boneCount > 0;
            if (op.material != _boundMaterial || skinned != _boundSkinned) {
                if (!BindMaterial(*op.material, skinned)) continue;
                _boundMaterial = op.material;
                _boundSkinned = skinned;
            }
            IssueOp(op);
            continue;
        }
        if (e.indexCount == 0) continue;
        // Neighbouring systems that draw alike go out as one call.
        Material* m = e.particles->DrawMaterial();
        size_t count = e.indexCount;
        // The index ranges were written in this same order, so neighbours are contiguous and one
        // larger count covers them. A blended object in between ends the run and keeps the depth
        // order intact. e and m still refer to the first system.
        while (i + 1 < entries.size() && entries[i + 1].particles &&
               entries[i + 1].particles->DrawMaterial()->SameState(*m)) {
            count += entries[i + 1].indexCount;
            ++i;
        }
        if (m != _boundMaterial || _boundSkinned) {
            if (!BindMaterial(*m)) continue;
            _boundMaterial = m;
            _boundSkinned = false;
        }
        DrawOp op;
        op.vao = _gpu.ParticleVertexArray();
        op.indexOffset = e.firstIndex * 4;
        op.indexCount = static_cast<int>(count);
        // Particle draws have their own counter; the previous one returns for the blended objects
        // that follow.
        int* previous = _drawCounter;
        _drawCounter = &_stats.particleDrawCalls;
        IssueOp(op);
        _drawCounter = previous;
    }
    GpuDevice::SetBlendState(BlendMode::Opaque);
}

bool Renderer::BindMaterial(Material& material, bool skinned) {
    Shader* shader = material.shader();
    const uint32_t mask = material.KeywordMask() | (skinned ? Shader::kSkinnedVariant : 0u);
    Shader::Program* p = shader ? shader->GetProgram(mask) : nullptr;
    // Nothing has been changed yet at this point, so the program bound before is still in use.
    if (!p) return false;
    _gpu.UseProgram(*p);
    // Programs are shared by many materials but need camera, light and fog values only once per
    // pass. The stamp remembers which pass a program was last set up for.
    if (p->frameStamp != _passStamp) {
        _gpu.SetPassValues(*p, PassValues());
        p->frameStamp = _passStamp;
    }
    _gpu.ApplyMaterial(*p, material);
    return true;
}

GpuPassValues Renderer::PassValues() const {
    GpuPassValues v;
    v.viewProj = _viewProj;
    v.cameraPos = _cameraPos;
    v.toLight = _toLight;
    v.lightColor = _lightColor;
    v.ambientSky = _settings.ambientSky;
    v.ambientGround = _settings.ambientGround;
    v.rimStrength = _settings.rimStrength;
    v.fogColor = _settings.fogColor;
    v.fogStart = _settings.fogStart;
    v.fogEnd = _settings.fogEnd;
    v.fog = _settings.fog;
    // Without shadows this can be the matrix of an earlier camera; shadowsOn tells whether it
    // applies.
    v.shadowMatrix = _shadowMatrix;
    v.shadowStrength = _shadowStrength;
    v.shadowsOn = _shadowsOn;
    return v;
}

void Renderer::IssueOp(const DrawOp& op) {
    _gpu.Draw(op);
    // A plain draw has an instance count of 0 but still puts one copy on screen, so it counts as
    // 1.
    CountDraw(op.indexCount, op.instanceCount > 0 ? op.instanceCount : 1, _drawCounter);
}

void Renderer::CountDraw(int indexCount, int instances, int* passCounter) {
    // 36 indices drawn with 10 instances count as 120 triangles.
    int tris = indexCount / 3 * instances;
    ++_stats.drawCalls;
    _stats.triangles += tris;
    if (passCounter) ++*passCounter;
    // Outline triangles go into the overall total only. Particles count as part of the scene here
    // although their calls are counted apart.
    if (passCounter == &_stats.sceneDrawCalls || passCounter == &_stats.particleDrawCalls)
        _stats.sceneTriangles += tris;
    else if (passCounter == &_stats.shadowDrawCalls)
        _stats.shadowTriangles += tris;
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
    // Read after End and added here because 2D drawing does not pass through CountDraw.
    _stats.overlayDrawCalls = _draw2d.DrawCalls();
    _stats.drawCalls += _draw2d.DrawCalls();
    _stats.triangles += _draw2d.Triangles();
}
