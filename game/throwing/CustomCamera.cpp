/*
 * Moves a camera rig smoothly after the player and applies shakes, field-of-view changes and
 * colours to its camera. Awake claims the single instance and records the rest pose, and Start
 * then subscribes to the game's reset and measures the offset to the player. The rig's position
 * carries the following while the camera's local rotation carries the shake, so the two do not
 * overwrite each other. Reset returns both to the recorded pose.
 */
#include "game/throwing/CustomCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/RenderTween.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameManager.h"
#include "game/throwing/Player.h"

RUBBLE_REGISTER_COMPONENT(CustomCamera, Component, [](TypeInfo& t) {
    t.Field("mainCam", &CustomCamera::mainCam).Field("speed", &CustomCamera::speed);
})

CustomCamera::~CustomCamera() {
    // Cleared only by the owner, so a discarded duplicate leaves the real instance registered.
    if (_instance == this) _instance = nullptr;
}

CustomCamera* CustomCamera::instance() {
    if (_instance) return _instance;
    // Searches the loaded scenes, inactive objects included, so callers can get the rig before its
    // Awake has run. Rigs already queued for destruction are passed over.
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->RootObjects())
            for (CustomCamera* c : root->GetComponentsInChildren<CustomCamera>(true))
                if (!c->IsDestroyQueued()) return _instance = c;
    return nullptr;
}

void CustomCamera::Shake(float pDuration, const Vector3& pStrength, int pVibrato, bool pFadeOut,
                         int pLoop) {
    Transform* cam = _camTranform.Get();
    if (!cam) return;
    Ref<CustomCamera> self(this);
    TransformTween::ShakeRotation(*cam, pDuration, pStrength, pVibrato, 90.0f, pFadeOut)
        .SetLoops(pLoop)
        .OnComplete([self] {
            CustomCamera* c = self.Get();
            if (!c) return;
            // Puts the camera back on its recorded rotation, so no remainder of the shake is left
            // behind.
            if (Transform* t = c->_camTranform.Get()) t->SetLocalRotation(c->_baseRot);
        });
}

void CustomCamera::ChangeFOV(float pFov, float pDuration) {
    if (Camera* cam = mainCam.Get())
        RenderTween::FieldOfView(*cam, pFov, pDuration).SetEase(Ease::OutBack);
}

void CustomCamera::ResetFOV() {
    ChangeFOV(_baseFov, 0.75f);
}

void CustomCamera::ChangeBackgroundColor(const Color& pColor) {
    if (Camera* cam = mainCam.Get()) cam->backgroundColor = pColor;
}

void CustomCamera::ChangeFogColor(const Color& pColor) {
    RenderSettings::SetFogColor(pColor);
}

// Makes the present pose the new rest pose and offset. Call it with no shake running, or the
// shaken rotation becomes the one Reset restores.
void CustomCamera::UpdateCam() {
    _basePos = transform().Position();
    if (Transform* cam = _camTranform.Get()) _baseRot = cam->LocalRotation();
    if (Transform* target = _target.Get()) _offset = transform().Position() - target->Position();
}

void CustomCamera::ResetTween(const TweenTarget& pType) {
    Tweens::CompleteAndKill(pType);
}

void CustomCamera::Reset() {
    // The shake has to end first; a tween still running would overwrite the rotation restored
    // below.
    if (Transform* cam = _camTranform.Get()) ResetTween(cam);
    transform().SetPosition(_basePos);
    if (Transform* cam = _camTranform.Get()) cam->SetLocalRotation(_baseRot);
}

void CustomCamera::Awake() {
    if (_instance && _instance != this) {
        Object::Destroy(&gameObject());
        return;
    }
    _instance = this;
    _transform = &transform();
    Camera* cam = mainCam.Get();
    if (cam) _camTranform = &cam->transform();
    _basePos = transform().Position();
    if (cam) {
        _baseRot = cam->transform().LocalRotation();
        _baseFov = cam->fieldOfView;
    }
}

void CustomCamera::Start() {
    // A duplicate rig can still reach Start before its queued destruction; leaving here keeps it
    // without a target, so LateUpdate ignores it too.
    if (_instance != this) return;
    if (GameManager* gm = GameManager::instance())
        gm->onReset.Subscribe(this, &CustomCamera::Reset);
    if (Player* player = Player::instance()) _target = &player->transform();
    if (Transform* target = _target.Get()) _offset = transform().Position() - target->Position();
}

void CustomCamera::LateUpdate() {
    Transform* target = _target.Get();
    if (!target) return;
    const Vector3 p = transform().Position();
    // The share of the remaining gap closed this frame: speed 5 at 0.02 s gives 0.1. The clamp
    // stops a long frame, say 0.25 s giving 1.25, from overshooting the target.
    const float k = Mathf::Clamp01(Time::deltaTime() * speed);
    const Vector3 next = p + (target->Position() + _offset - p) * k;
    // An unchanged position is not written back (it would mark the rig as moved every frame).
    if (next != p) transform().SetPosition(next);
}

void CustomCamera::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}
