#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "game/flow/GameSingleton.h"

class Projectile;
class Transform;

// The aiming rig: one object at the throwing spot that turns left and right (yaw only) and
// holds the next projectile at rest in its container. A tap throws the resting projectile at
// the point under the touch (a ray from the camera); a new one is ready after the shoot
// interval. From three quarters of the level's progress on, only explosive kinds come up.
class Player : public GameSingleton<Player> {
    RUBBLE_COMPONENT(Player)

public:
    // Launch speed of every throw, m/s.
    float throwForce = 24.0f;
    // Seconds between a throw and the next projectile being ready.
    float shootInterval = 0.3f;
    // Rate of the joystick turn (per second).
    float rotationSpeed = 6.0f;
    // Largest yaw either side of straight ahead, degrees.
    float maxHorizontalAngle = 35.0f;
    // The resting projectile sits at this transform's origin.
    Ref<Transform> projectileContainer;
    // Layers the aiming ray can hit.
    uint32_t targetLayerMask = 0xFFFFFFFFu;
    // Layers of props and of characters, handed to every throw.
    uint32_t breakableLayerMask = 0;
    uint32_t characterLayerMask = 0;
    // The templates in play (the owned ones) and the owned explosive ones; rebuilt from the
    // collection by UpdateCurrentProjectiles.
    std::vector<Ref<Projectile>> projectileTemplates;
    std::vector<Ref<Projectile>> explosiveTemplates;

    // Throws the resting projectile at the point under the current touch position; nothing
    // while waiting for the next one or when the ray hits nothing within 100 m.
    void Shoot();
    // The same at a screen pixel (origin bottom-left).
    void ShootAt(Vector2 pScreenPixel);
    // Turns by a drag step in viewport widths (750 degrees per width), over 0.5 s.
    void SetRotation(float pAngleValue);
    // Aims at pAngleRatio (-1 to 1) times maxHorizontalAngle through the joystick turn.
    void SetJoystickRotation(float pAngleRatio);
    // Rebuilds the two template lists from the collection.
    void UpdateCurrentProjectiles();
    // Game reset: straight ahead, the current instance destroyed, a new one ready at once.
    void Reset();

    // True while a resting projectile is ready.
    bool canShoot() const { return _canShoot; }
    // The resting instance, or the one just thrown during the interval.
    Projectile* currentProjectile() const;
    bool joystickRotation() const { return _joystickRotation; }
    float horizontalAngle() const { return _horizontalAngle; }
    float horizontalJoystickAngle() const { return _horizontalJoystickAngle; }
    // The rig's yaw in (-180, 180].
    float Yaw() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SpawnProjectile();
    void Rotate();
    void ClampRotation();
    Routine ShootIntervalRoutine();

    bool _joystickRotation = false;
    Ref<Transform> _transform;
    float _horizontalAngle = 0.0f;
    float _horizontalJoystickAngle = 0.0f;
    bool _canShoot = false;
    Ref<Projectile> _currentProjectile;
    RoutineHandle _shootIntervalRoutine;
};
