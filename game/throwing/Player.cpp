/*
 * Aims the rig and keeps one projectile ready to throw. Drags turn the rig through a tween and the
 * joystick through a per-frame slerp in Update; the two exclude each other, and the yaw is clamped
 * in both. A throw hands the resting instance to the level and starts the interval routine, which
 * spawns the next one from the template lists. Those lists are copies of the ProjectileManager's
 * collection, so UpdateCurrentProjectiles must run before the first spawn and after each change to
 * the collection.
 */
#include "game/throwing/Player.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/throwing/CustomCamera.h"
#include "game/throwing/InputManager.h"
#include "game/throwing/Projectile.h"
#include "game/throwing/ProjectileManager.h"

RUBBLE_REGISTER_COMPONENT(Player, Component, [](TypeInfo& t) {
    t.Field("throwForce", &Player::throwForce)
        .Field("shootInterval", &Player::shootInterval)
        .Field("rotationSpeed", &Player::rotationSpeed)
        .Field("maxHorizontalAngle", &Player::maxHorizontalAngle)
        .Field("projectileContainer", &Player::projectileContainer)
        .Field("targetLayerMask", &Player::targetLayerMask)
        .Field("breakableLayerMask", &Player::breakableLayerMask)
        .Field("characterLayerMask", &Player::characterLayerMask);
})

namespace {

// Brings a yaw read in [0, 360) into (-180, 180].
float SignedYaw(float y) {
    // Example: 350 becomes -10, while 180 stays 180.
    return y > 180.0f ? y - 360.0f : y;
}

Camera* PlayerCamera() {
    if (CustomCamera* rig = CustomCamera::instance())
        if (Camera* cam = rig->mainCam.Get()) return cam;
    return Camera::Main();
}

}  // namespace

void Player::Shoot() {
    InputManager* input = InputManager::instance();
    ShootAt(input ? input->touchPosition() : Input::PointerPosition(0));
}

void Player::ShootAt(Vector2 pScreenPixel) {
    // False from the throw until the next spawn, and also when a spawn found no usable template.
    if (!_canShoot) return;
    Camera* cam = PlayerCamera();
    Projectile* projectile = _currentProjectile.Get();
    if (!cam || !projectile) return;
    Ray ray = cam->ScreenPointToRay(pScreenPixel);
    RaycastHit hit;
    // A ray that hits nothing leaves the projectile resting and starts no interval, so the player
    // can tap again at once.
    if (!Physics::Raycast(ray.origin, ray.direction, 100.0f, targetLayerMask, hit)) return;

    // The thrown projectile belongs to the level from now on and is unloaded with it.
    LevelManager* lm = LevelManager::instance();
    Level* level = lm ? lm->loadedLevel() : nullptr;
    // Taken off the rig before the launch, so that later turns of the rig do not carry the flying
    // projectile along.
    projectile->transform().SetParent(level ? &level->transform() : nullptr, true);
    projectile->Shoot(hit.point, throwForce, breakableLayerMask, characterLayerMask);
    // The handle is kept so that Reset can cancel the spawn still to come.
    _shootIntervalRoutine = StartRoutine(ShootIntervalRoutine());
    if (lm) lm->ProjectileThrown();
}

void Player::SetRotation(float pAngleValue) {
    // With the joystick mode left on, Rotate would pull the yaw back to the last joystick angle in
    // each Update.
    _joystickRotation = false;
    _horizontalAngle = pAngleValue * 750.0f;
    Transform& t = transform();
    Vector3 e = t.EulerAngles();
    Ref<Player> self(this);
    // The goal is the yaw at this moment plus the step, and the clamp runs on each tween update.
    // From yaw 20, a step of 30 aims at 50, but the rig stops at 35 with the default limit. The
    // clamped yaw then moves the joystick knob to match: 17.5 of 35 shows as 0.5.
    TransformTween::Rotate(t, {e.x, e.y + _horizontalAngle, e.z}, 0.5f).OnUpdate([self] {
        Player* p = self.Get();
        if (!p) return;
        p->ClampRotation();
        float y = p->Yaw();
        if (InputManager* input = InputManager::instance())
            if (Joystick* stick = input->joystick.Get()) stick->SetInput(y / p->maxHorizontalAngle);
        if (LevelManager* lm = LevelManager::instance()) lm->SetMaxFOV(y);
    });
}

void Player::SetJoystickRotation(float pAngleRatio) {
    // A drag tween still running would write the same rotation as the joystick turn and work
    // against it.
    Tweens::Kill(&transform());
    _joystickRotation = true;
    // Only the goal is set here; Rotate closes in on it frame by frame. A ratio of 0.5 with the
    // default limit means 17.5 degrees.
    _horizontalJoystickAngle = maxHorizontalAngle * pAngleRatio;
}

void Player::UpdateCurrentProjectiles() {
    // Both lists are emptied first, so they stay empty when there is no collection and a spawn
    // then reports the error.
    projectileTemplates.clear();
    explosiveTemplates.clear();
    ProjectileManager* collection = ProjectileManager::instance();
    if (!collection) return;
    projectileTemplates = collection->currentProjectiles;
    for (const Ref<Projectile>& ref : projectileTemplates) {
        Projectile* p = ref.Get();
        if (!p) continue;
        // The kind alone decides whether a template is explosive; its tier plays no part.
        for (ProjectileTypes kind : collection->explosives)
            if (p->projectileType == kind) explosiveTemplates.push_back(ref);
    }
}

void Player::Reset() {
    _horizontalAngle = 0.0f;
    _horizontalJoystickAngle = 0.0f;
    // The tween has to end before the rotation is set, or its remaining updates would turn the rig
    // away from straight ahead again.
    Tweens::CompleteAndKill(&transform());
    transform().SetRotation(Quaternion::Identity());
    // During the interval this is still the projectile just thrown, so a reset removes that one
    // too.
    if (Projectile* p = _currentProjectile.Get()) Object::Destroy(&p->gameObject());
    _currentProjectile.Reset();
    // A pending interval would otherwise spawn a second projectile on top of the one made here.
    StopRoutine(_shootIntervalRoutine);
    SpawnProjectile();
}

Projectile* Player::currentProjectile() const {
    return _currentProjectile.Get();
}

float Player::Yaw() const {
    return SignedYaw(transform().EulerAngles().y);
}

void Player::Awake() {
    if (!InitSingleton()) return;
    _transform = &transform();
}

void Player::Start() {
    if (instance() != this) return;
    if (GameManager* gm = GameManager::instance()) gm->onReset.Subscribe(this, &Player::Reset);
    // Must come before the spawn, which picks from the lists filled here.
    UpdateCurrentProjectiles();
    SpawnProjectile();
}

void Player::Update() {
    Rotate();
}

void Player::SpawnProjectile() {
    LevelManager* lm = LevelManager::instance();
    GameManager* gm = GameManager::instance();
    // Both conditions are needed: at progress 0.8 outside InGame, for example, the full list is
    // still used.
    const bool explosivePhase =
        lm && gm && lm->levelProgression() >= 0.75f && gm->state == GameState::InGame;
    const std::vector<Ref<Projectile>>* list =
        explosivePhase ? &explosiveTemplates : &projectileTemplates;
    // A collection without an owned explosive keeps throwing what it owns.
    if (list->empty()) list = &projectileTemplates;
    if (list->empty()) {
        Log::Error("Player: the collection holds no projectile template to throw");
        _canShoot = false;
        return;
    }
    const int index = Random::Range(0, static_cast<int>(list->size()));
    Projectile* chosen = (*list)[static_cast<size_t>(index)].Get();
    Transform* container = projectileContainer.Get();
    if (!chosen) {
        Log::Error("Player: a projectile template of the collection is missing");
        _canShoot = false;
        return;
    }
    // Without a container the rig itself becomes the parent, so the projectile turns with the aim
    // either way.
    GameObject* go =
        GameObject::Instantiate(chosen->gameObject(), container ? container : &transform());
    go->transform().SetLocalPosition(Vector3::Zero());
    _currentProjectile = go->GetComponent<Projectile>();
    _canShoot = true;
}

void Player::Rotate() {
    if (_joystickRotation) {
        Transform& t = transform();
        // The share of the remaining angle covered this frame: at 60 frames per second and the
        // default speed, 6 / 60 = 0.1. The clamp to 1 keeps a very long frame from turning past
        // the goal.
        const float k = Mathf::Clamp01(Time::deltaTime() * rotationSpeed);
        t.SetRotation(Quaternion::Slerp(
            t.Rotation(), Quaternion::Euler(0.0f, _horizontalJoystickAngle, 0.0f), k));
    }
    ClampRotation();
}

void Player::ClampRotation() {
    Transform& t = transform();
    Vector3 e = t.EulerAngles();
    // The limits are symmetric around 0, so the yaw needs its sign first: 320 means -40 and is
    // clamped to -35, whereas the raw 320 would be clamped to +35.
    const float signedYaw = SignedYaw(e.y);
    const float y = Mathf::Clamp(signedYaw, -maxHorizontalAngle, maxHorizontalAngle);
    // Writing back an unchanged rotation would only mark the rig and its projectile as moved.
    if (y != signedYaw) t.SetEulerAngles({e.x, y, e.z});
}

Routine Player::ShootIntervalRoutine() {
    _canShoot = false;
    co_await WaitForSeconds{shootInterval};
    SpawnProjectile();
}
