#include "engine/ui/UIModel.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderable.h"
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

void SetLayerRecursive(GameObject& go, int layer) {
    go.SetLayer(layer);
    for (Transform* c : go.transform().Children()) SetLayerRecursive(c->gameObject(), layer);
}

}  // namespace

GameObject* UIModel::SetModel(const GameObject& prototype) {
    BuildStage();
    if (GameObject* old = _model.Get()) Object::Destroy(old);
    GameObject* copy = GameObject::Instantiate(prototype, &_turntable->transform());
    if (!copy) return nullptr;
    copy->transform().SetLocalPosition({});
    copy->transform().SetLocalRotation(Quaternion::Identity());
    copy->SetActive(true);
    SetLayerRecursive(*copy, kLayer);
    _model = copy;
    _framed = false;
    return copy;
}

void UIModel::SetMesh(std::shared_ptr<Mesh> shownMesh, std::shared_ptr<Material> material) {
    mesh = std::move(shownMesh);
    materials = {std::move(material)};
    if (GameObject* old = _model.Get()) Object::Destroy(old);
    _model = nullptr;
    _framed = false;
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
    if (!_framed) Frame();

    // Twice the shown size: drawing it back at half size smooths the model's edges.
    Rect px = rectTransform()->ScreenRect();
    float limit = static_cast<float>(std::max(maxTextureSize, 8));
    float fit = std::min(2.0f, limit / std::max(px.width, px.height));
    int w = std::max(8, static_cast<int>(std::lround(px.width * fit)));
    int h = std::max(8, static_cast<int>(std::lround(px.height * fit)));
    if (!_texture)
        _texture = RenderTexture::Create(w, h);
    else if (_texture->Width() != w || _texture->Height() != h)
        _texture->Resize(w, h);

    _spin = Mathf::Repeat360(_spin + rotationSpeed * Time::unscaledDeltaTime());
    _turntable->transform().SetLocalRotation(Quaternion::Euler(0.0f, _spin, 0.0f) *
                                             Quaternion::Euler(modelRotation));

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
    cam->transform().SetLocalPosition({0.0f, 0.0f, -distance});
    cam->transform().SetLocalRotation(Quaternion::Identity());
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
    if (!rt || !_texture || !StageActive()) return;
    uiMesh.texture = _texture.get();
    uiMesh.AddQuad(rt->LocalRect(), Rect(0, 0, 1, 1), DrawColor());
}
