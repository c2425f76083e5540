#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/characters/CharacterTypes.h"

class Animator;
class AnimatorController;
class CharacterParticle;
class Collider;
class ParticleSystem;
class Rigidbody;
class SkinnedMeshRenderer;

// A person in a room who is there to be knocked over. It stands, sits, dances or sleeps on its
// animated skeleton until a strong hit or a blast drops its visible skeleton into ragdoll; it
// then lies, gets up on its back or front (freaking out at the player with a taunt when badly
// hurt or disturbed while seated or asleep) and stands again. With its hit points gone it stays
// down, knocked out. It gives no progress and no coins.
//
// The model carries two skeletons of identical hierarchy: the animated one under the animator
// (animatedArmatureRoot), and the visible one (armatureRoot, under armature) whose bones hold
// the ragdoll's bodies and colliders and which copies the animated pose every frame while the
// character stands.
class Character : public Component {
    RUBBLE_COMPONENT(Character)

public:
    // The idle behaviour; each has a controller named exactly after it.
    enum class Actions : int32_t {
        LookingAround = 0,
        Sitting = 1,
        SillyDancing = 2,
        Breakdancing = 3,
        Sleeping = 4,
    };

    // Hit points; lowered by damage, may go below zero.
    float hp = 100.0f;
    // Seconds the character lies (after the first 0.5 s) before it gets up.
    float getupDelay = 2.0f;
    // When set, the character always shows forcedCharacterType.
    bool forceCharacterType = false;
    CharacterTypes forcedCharacterType = CharacterTypes::Normal;
    // Holds the visible skeleton; follows the fallen body and turns to face the player.
    Ref<Transform> armature;
    // Root bone of the visible skeleton (the ragdoll's hips).
    Ref<Transform> armatureRoot;
    // Root bone of the animated skeleton.
    Ref<Transform> animatedArmatureRoot;
    // Where the four effects below are attached.
    Ref<Transform> head;
    // Knocked-out effect; also plays while a Sleeping character sleeps.
    Ref<ParticleSystem> knowkoutFX;
    // Plays while the character lies before getting up.
    Ref<ParticleSystem> knowdownFX;
    // Plays on a freak-out get-up.
    Ref<ParticleSystem> exclamationFX;
    // Plays from the get-up until the next fall.
    Ref<ParticleSystem> cursingFX;
    // The idle behaviour.
    Actions action = Actions::LookingAround;
    // One controller per behaviour, each named after it ("LookingAround", "Sitting", ...).
    std::vector<std::shared_ptr<AnimatorController>> animatorControllers;

    // The kind shown (chosen when the scene starts).
    CharacterTypes characterType() const { return _characterType; }
    void SetCharacterType(CharacterTypes pType) { _characterType = pType; }

    // Damage from a projectile contact; pForceVector is the contact impulse (N·s) as the
    // projectile's side reports it. Knocks down when hp runs out or the hit is at least a
    // twenty-fifth of the starting hit points.
    void TakeDamage(float pDamage, const Vector3& pForceVector);
    // Damage from a blast at the world point pPosition: always knocks down, and pushes every
    // body with half of pForce, fading to nothing at pRadius metres (also when already down).
    void TakeExplosionDamage(float pDamage, const Vector3& pPosition, float pForce, float pRadius);
    // Play started (subscribed to the game's onPlay): colliders turn solid, idle moves vary.
    void Play();

    // The behaviour's member name ("Sitting").
    static std::string ActionName(Actions pAction);
    // The knock-down threshold of a projectile hit for the starting hit points.
    static float KnockDownDamage(float pMaxHp) { return pMaxHp / 25.0f; }

    // State, for the game's other parts, tools and tests.
    bool fallen() const { return _fall; }
    bool gettingUp() const { return _getup; }
    float maxHp() const { return _maxHp; }
    Animator* animator() const;
    SkinnedMeshRenderer* meshRenderer() const;
    const std::vector<Ref<Rigidbody>>& rigidbodies() const { return _rigidbodies; }
    const std::vector<Ref<Collider>>& colliders() const { return _colliders; }
    const std::vector<Ref<Transform>>& bones() const { return _bones; }
    const std::vector<Ref<Transform>>& animatedBones() const { return _animatedBones; }

    // The fastest push a projectile hit gives the first body, m/s (the contact impulse of a
    // heavy throw taken as a velocity would fling the body through the walls).
    static constexpr float kMaxPushSpeed = 7.0f;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Animate();
    void ActivatePhysics(bool pActive);
    void ActivateColliders(bool pActive);
    void ActivateRagdoll(const Vector3& pForceVector);
    void CrossFadeAnim();
    // Holds the animated pose still during the blend, so the clip goes on from the blend's
    // target; ResumeAnimation lets it play again.
    void HoldAnimation();
    void ResumeAnimation();
    Routine GetUpRoutine();
    Routine ChangeMoves();

    CharacterTypes _characterType = CharacterTypes::Normal;
    Ref<SkinnedMeshRenderer> _mr;
    Ref<Animator> _animator;
    std::vector<Ref<Rigidbody>> _rigidbodies;
    std::vector<Ref<Collider>> _colliders;
    std::vector<Ref<Transform>> _bones;
    std::vector<Ref<Transform>> _animatedBones;
    std::vector<Ref<CharacterParticle>> _particleActivators;
    RoutineHandle _getupRoutine;
    float _maxHp = 0.0f;
    bool _fall = false;
    bool _getup = false;
    bool _subscribed = false;
    // The animator's speed while HoldAnimation holds it at 0 (negative when not held).
    float _heldSpeed = -1.0f;
};
