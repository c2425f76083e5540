#include "engine/ui/UIModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <epoxy/gl.h>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

RUBBLE_REGISTER_COMPONENT(UIModel, Graphic, [](TypeInfo& t) {
    t.Field("mesh", &UIModel::mesh)
        .Field("materials", &UIModel::materials)
        .Field("modelRotation", &UIModel::modelRotation)
        .Field("rotationSpeed", &UIModel::rotationSpeed)
        .Field("zoom", &UIModel::zoom)
        .Field("fieldOfView", &UIModel::fieldOfView)
        .Field("backgroundColor", &UIModel::backgroundColor)
        .Field("maxTextureSize", &UIModel::maxTextureSize);
})

namespace {

// Each stage stands alone, far below the scene and far from the other stages.
int NextStageSlot() {
    static int slot = 0;
    return slot++;
}

bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

void SetLayerRecursive(GameObject& go, int layer) {
    go.SetLayer(layer);
    for (Transform* c : go.transform().Children()) SetLayerRecursive(c->gameObject(), layer);
}

}  // namespace

GameObject* UIModel::SetModel(const GameObject& prototype) {
    BuildStage();
    if (GameObject* old = _model.Get()) Object::Destroy(old);
    // The copy wakes at once, even on a stage that is off (an element not shown yet), so the
    // caller can use its components right away.
    GameObject* stage = _stage.Get();
    const bool stageWasOff = stage && !stage->ActiveSelf();
    if (stageWasOff) stage->SetActive(true);
    GameObject* copy = GameObject::Instantiate(prototype, &_turntable->transform());
    if (copy) {
        copy->transform().SetLocalPosition({});
        copy->transform().SetLocalRotation(Quaternion::Identity());
        copy->SetActive(true);
    }
    if (stageWasOff) stage->SetActive(false);
    if (!copy) return nullptr;
    SetLayerRecursive(*copy, kLayer);
    _model = copy;
    _framed = false;
    _dirty = true;
    return copy;
}

void UIModel::SetMesh(std::shared_ptr<Mesh> shownMesh, std::shared_ptr<Material> material) {
    mesh = std::move(shownMesh);
    materials = {std::move(material)};
    if (GameObject* old = _model.Get()) Object::Destroy(old);
    _model = nullptr;
    _framed = false;
    _dirty = true;
}

GameObject* UIModel::ModelObject() const {
    return _model.GetLive();
}

Camera* UIModel::StageCamera() const {
    return _camera.Get();
}

bool UIModel::StageActive() const {
    GameObject* stage = _stage.Get();
    return stage && stage->ActiveSelf();
}

bool UIModel::RedrawsThisFrame() const {
    Camera* cam = _camera.Get();
    return StageActive() && cam && cam->Enabled();
}

void UIModel::Awake() {
    Graphic::Awake();
    BuildStage();
}

void UIModel::OnDisable() {
    SetStageActive(false);
}

void UIModel::OnDestroy() {
    if (GameObject* stage = _stage.Get()) Object::Destroy(stage);
}

void UIModel::BuildStage() {
    if (_stage.Get()) return;
    GameObject* stage =
        gameObject().GetScene()
            ? GameObject::Create("UIModel Stage (" + Name() + ")", *gameObject().GetScene())
            : GameObject::Create("UIModel Stage (" + Name() + ")");
    stage->transform().SetPosition(
        {0.0f, -10000.0f - 100.0f * static_cast<float>(NextStageSlot()), 0.0f});
    GameObject* turntable = GameObject::Create("Turntable", &stage->transform());
    GameObject* camObject = GameObject::Create("Camera", &stage->transform());
    camObject->SetTag("UIModelCamera");
    auto* cam = camObject->AddComponent<Camera>();
    // The stage clears its own texture (to transparent), see ClearTexture.
    cam->clearFlags = CameraClearFlags::Nothing;
    cam->cullingMask = 1u << kLayer;
    cam->depth = -100.0f;
    SetLayerRecursive(*stage, kLayer);
    stage->SetActive(false);
    _stage = stage;
    _turntable = turntable;
    _camera = cam;
}

void UIModel::Frame() {
    GameObject* model = _model.Get();
    if (!model) return;
    // Bounds of the model at rest on the turntable, relative to the turntable.
    Transform& table = _turntable->transform();
    Quaternion keep = table.LocalRotation();
    table.SetLocalRotation(Quaternion::Identity());
    model->transform().SetLocalPosition({});
    bool any = false;
    Bounds b;
    // A skinned mesh's bounds follow its skinned vertices, which exist once it was skinned.
    for (SkinnedMeshRenderer* s : model->GetComponentsInChildren<SkinnedMeshRenderer>(true))
        s->UpdateSkin();
    for (Renderable* r : model->GetComponentsInChildren<Renderable>(true)) {
        Bounds wb = r->WorldBounds();
        if (!any)
            b = wb;
        else
            b.Encapsulate(wb);
        any = true;
    }
    Vector3 tablePos = table.Position();
    _centre = any ? b.center - tablePos : Vector3();
    _radius = any ? std::max(b.extents.Magnitude(), 1e-3f) : 1.0f;
    // Centre the model on the turntable's axis so it spins in place.
    model->transform().SetLocalPosition(Vector3() - _centre);
    table.SetLocalRotation(keep);
    _framed = true;
}

void UIModel::SetStageActive(bool active) {
    GameObject* stage = _stage.Get();
    if (stage && stage->ActiveSelf() != active) stage->SetActive(active);
    // A stage switched off may have changed (animations restart): it draws again when shown.
    if (!active) _drawn = false;
}

namespace {

void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

}  // namespace

uint64_t UIModel::StageSignature() const {
    uint64_t h = 0;
    GameObject* model = _model.Get();
    Mix(h, reinterpret_cast<uintptr_t>(model));
    if (!model) return h;
    // Transform versions rise with every move of the object or an ancestor (the turntable's
    // spin, animated bones); material versions with every property change.
    for (Transform* t : model->GetComponentsInChildren<Transform>(true)) {
        Mix(h, t->Version());
        Mix(h, t->gameObject().ActiveInHierarchy() ? 1u : 2u);
    }
    for (Renderable* r : model->GetComponentsInChildren<Renderable>(true)) {
        Mix(h, r->Enabled() ? 3u : 4u);
        for (const std::shared_ptr<Material>& m : r->sharedMaterials()) {
            Mix(h, reinterpret_cast<uintptr_t>(m.get()));
            Mix(h, m ? m->Version() : 0u);
        }
        const Mesh* shown = nullptr;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r))
            shown = mr->mesh().get();
        else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r))
            shown = skinned->sharedMesh().get();
        Mix(h, reinterpret_cast<uintptr_t>(shown));
        Mix(h, shown ? shown->Version() : 0u);
    }
    // Live particles move every frame.
    uint64_t frame = Time::frameCount();
    for (ParticleSystem* ps : model->GetComponentsInChildren<ParticleSystem>())
        if (ps->ParticleCount() > 0) Mix(h, frame);
    return h;
}

bool UIModel::IsVisible() const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Canvas* canvas = rt->RootCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return false;
    for (Transform* t = &transform(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && !c->Enabled()) return false;
    if (CanvasGroup::AlphaAt(gameObject()) <= 0.0f || DrawColor().a <= 0.0f) return false;
    Rect r = rt->ScreenRect();
    return r.width >= 1.0f && r.height >= 1.0f && r.xMax() > 0.0f && r.yMax() > 0.0f &&
           r.x < Screen::Width() && r.y < Screen::Height();
}

void UIModel::LateUpdate() {
    BuildStage();
    if (!_model.Get() && mesh) {
        GameObject* go = GameObject::Create("Model", &_turntable->transform());
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->SetMesh(mesh);
        mr->SetSharedMaterials(
            materials.empty()
                ? std::vector<std::shared_ptr<Material>>{Material::WithColor(Color::White())}
                : materials);
        SetLayerRecursive(*go, kLayer);
        _model = go;
        _framed = false;
    }
    bool visible = IsVisible() && _model.Get();
    SetStageActive(visible);
    if (!visible) return;
    if (!_framed) {
        Frame();
        _dirty = true;
    }

    // Twice the shown size: drawing it back at half size smooths the model's edges.
    Rect px = rectTransform()->ScreenRect();
    float limit = static_cast<float>(std::max(maxTextureSize, 8));
    float fit = std::min(2.0f, limit / std::max(px.width, px.height));
    int w = std::max(8, static_cast<int>(std::lround(px.width * fit)));
    int h = std::max(8, static_cast<int>(std::lround(px.height * fit)));
    if (!_texture) {
        _texture = RenderTexture::Create(w, h);
        _dirty = true;
    } else if (_texture->Width() != w || _texture->Height() != h) {
        _texture->Resize(w, h);
        _dirty = true;
    }

    _spin = Mathf::Repeat360(_spin + rotationSpeed * Time::unscaledDeltaTime());
    // Written only when it changes: a write moves the model's transforms on, which redraws.
    Quaternion turn =
        (Quaternion::Euler(0.0f, _spin, 0.0f) * Quaternion::Euler(modelRotation)).Normalized();
    if (!SameRotation(_turntable->transform().LocalRotation(), turn))
        _turntable->transform().SetLocalRotation(turn);

    // Back off far enough that the bounding sphere fits the narrower of the two view angles.
    Camera* cam = _camera.Get();
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    float halfV = std::clamp(fieldOfView, 1.0f, 170.0f) * 0.5f * Mathf::Deg2Rad;
    float halfH = std::atan(std::tan(halfV) * aspect);
    float distance = _radius / std::sin(std::min(halfV, halfH)) / std::max(zoom, 0.05f);
    cam->fieldOfView = fieldOfView;
    cam->nearClipPlane = std::max(0.01f, distance - _radius * 2.0f);
    cam->farClipPlane = distance + _radius * 2.0f;
    cam->targetTexture = _texture;
    Vector3 eye{0.0f, 0.0f, -distance};
    if (!(cam->transform().LocalPosition() == eye)) cam->transform().SetLocalPosition(eye);
    if (!SameRotation(cam->transform().LocalRotation(), Quaternion::Identity()))
        cam->transform().SetLocalRotation(Quaternion::Identity());

    // The texture keeps the last drawn picture; the camera draws only when it would differ.
    uint64_t signature = StageSignature();
    Mix(signature, static_cast<uint64_t>(w) << 32 | static_cast<uint64_t>(h));
    Mix(signature, cam->transform().Version());
    uint32_t fov;
    static_assert(sizeof(fov) == sizeof(fieldOfView));
    std::memcpy(&fov, &fieldOfView, sizeof(fov));
    Mix(signature, fov);
    bool redraw = _dirty || !_drawn || signature != _signature;
    _signature = signature;
    _dirty = false;
    cam->SetEnabled(redraw);
    if (!redraw) return;
    ++_redraws;
    _drawn = true;
    ClearTexture();
}

void UIModel::ClearTexture() {
    // The camera's own clear keeps the frame opaque; the UI needs the space around the model
    // transparent, so the texture is cleared here before the frame is drawn.
    if (!_texture || !_texture->Bind()) return;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClearColor(backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void UIModel::Populate(UIMesh& uiMesh, float) {
    RectTransform* rt = rectTransform();
    if (!rt || !_texture || !StageActive() || !_drawn) return;
    uiMesh.texture = _texture.get();
    uiMesh.AddQuad(rt->LocalRect(), Rect(0, 0, 1, 1), DrawColor());
}
