#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenTarget.h"

class Camera;
class Transform;

// The camera rig of the game scene: gives the game its main camera, keeps the rig at a fixed
// offset from the aiming rig, remembers the camera's starting placement and field of view and
// puts position and rotation back at every reset. Also a rotation shake, a field-of-view
// change and background and fog colours. It never turns the rig: the scene makes the view turn
// with the aim by placing the camera under the aiming rig.
class CustomCamera : public Component {
    RUBBLE_COMPONENT(CustomCamera)

public:
    // The game's main camera.
    Ref<Camera> mainCam;
    // Rate at which the rig closes on its follow point (per second).
    float speed = 5.0f;

    ~CustomCamera() override;

    // The single rig; when none is registered yet, the first one in the loaded scenes.
    static CustomCamera* instance();

    // Shakes the camera's rotation (strength in degrees per axis), repeated pLoop times; the
    // camera's base rotation comes back when it ends.
    void Shake(float pDuration, const Vector3& pStrength, int pVibrato, bool pFadeOut, int pLoop);
    // Tweens the field of view to pFov degrees over pDuration seconds (ease OutBack).
    void ChangeFOV(float pFov, float pDuration);
    // Tweens the field of view back to its starting value over 0.75 s.
    void ResetFOV();
    void ChangeBackgroundColor(const Color& pColor);
    void ChangeFogColor(const Color& pColor);
    // Takes the current placement as the new base and follow offset.
    void UpdateCam();
    // Completes and kills a running tween on the target.
    void ResetTween(const TweenTarget& pType);
    // Game reset: the shake is completed, the rig and camera go back to their base.
    void Reset();

    const Vector3& basePos() const { return _basePos; }
    const Quaternion& baseRot() const { return _baseRot; }
    float baseFov() const { return _baseFov; }
    const Vector3& offset() const { return _offset; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static inline CustomCamera* _instance = nullptr;

    Ref<Transform> _transform;
    Ref<Transform> _camTranform;
    Vector3 _basePos;
    Quaternion _baseRot;
    float _baseFov = 60.0f;
    Ref<Transform> _target;
    Vector3 _offset;
};
