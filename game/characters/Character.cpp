/*
 * Runs a character through standing, fallen and getting up, a state held in the flags _fall and
 * _getup. Damage lowers hp and may call ActivateRagdoll, which frees the bodies and, if hp is
 * left, starts GetUpRoutine. That routine waits, picks a get-up clip, blends the visible bones
 * onto the animated skeleton and clears the flags. LateUpdate reads the same flags to decide
 * whether the armature follows the body, the tweens own the bones or the animated pose is copied.
 * Awake must fill the body, collider and bone lists before any of this works.
 */
#include "game/characters/Character.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/CharacterParticle.h"
#include "game/flow/GameManager.h"
#include "game/throwing/Player.h"

namespace {
// The names are given in the order of the enum's values, starting at 0. ActionName returns them
// and Awake compares them with controller asset names, so a renamed or reordered entry selects
// another controller or none.
[[maybe_unused]] const bool kActions = EnumRegistry::RegisterSequential<Character::Actions>(
    {"LookingAround", "Sitting", "SillyDancing", "Breakdancing", "Sleeping"});

void PlayFx(const Ref<ParticleSystem>& fx) {
    if (ParticleSystem* ps = fx.Get()) ps->Play();
}

void StopFx(const Ref<ParticleSystem>& fx) {
    if (ParticleSystem* ps = fx.Get()) ps->Stop();
}

// The blend from the ragdoll into the get-up clip, seconds.
constexpr float kBlendSeconds = 0.25f;
}  // namespace

RUBBLE_REGISTER_COMPONENT(Character, Component, [](TypeInfo& t) {
    t.Field("hp", &Character::hp)
        .Field("getupDelay", &Character::getupDelay)
        .Field("forceCharacterType", &Character::forceCharacterType)
        .Field("forcedCharacterType", &Character::forcedCharacterType)
        .Field("armature", &Character::armature)
        .Field("armatureRoot", &Character::armatureRoot)
        .Field("animatedArmatureRoot", &Character::animatedArmatureRoot)
        .Field("head", &Character::head)
        .Field("knowkoutFX", &Character::knowkoutFX)
        .Field("knowdownFX", &Character::knowdownFX)
        .Field("exclamationFX", &Character::exclamationFX)
        .Field("cursingFX", &Character::cursingFX)
        .Field("action", &Character::action)
        .Field("animatorControllers", &Character::animatorControllers);
})

std::string Character::ActionName(Actions pAction) {
    return EnumRegistry::Name(pAction);
}

Animator* Character::animator() const {
    return _animator.Get();
}

SkinnedMeshRenderer* Character::meshRenderer() const {
    return _mr.Get();
}

// With 100 starting hit points the threshold is 100 / 25 = 4: a hit of 4 knocks down, while a hit
// of 3 only lowers hp unless that empties it. A hit on a fallen character still costs hp, which
// GetUpRoutine checks before letting it rise.
void Character::TakeDamage(float pDamage, const Vector3& pForceVector) {
    hp -= pDamage;
    if (hp <= 0.0f || pDamage >= KnockDownDamage(_maxHp)) ActivateRagdoll(pForceVector);
}

void Character::TakeExplosionDamage(float pDamage, const Vector3& pPosition, float pForce,
                                    float pRadius) {
    hp -= pDamage;
    // The ragdoll comes first because forces do not move kinematic bodies, and this call makes
    // them dynamic. The zero vector skips the push on the first body, leaving all the motion to
    // the explosion force below.
    ActivateRagdoll(Vector3::Zero());
    // Bodies already lying are pushed as well.
    for (const Ref<Rigidbody>& ref : _rigidbodies)
        if (Rigidbody* rb = ref.Get())
            rb->AddExplosionForce(pForce * 0.5f, pPosition, pRadius, 1.0f, ForceMode::Force);
}

void Character::Play() {
    ActivateColliders(true);
    StartRoutine(ChangeMoves());
}

void Character::Awake() {
    _mr = gameObject().GetComponentInChildren<SkinnedMeshRenderer>(true);
    _animator = gameObject().GetComponentInChildren<Animator>(true);

    // The controller is found by asset name, so a missing or misnamed one leaves the animator with
    // what it already had.
    const std::string wanted = ActionName(action);
    for (const std::shared_ptr<AnimatorController>& c : animatorControllers) {
        if (!c || c->AssetName() != wanted) continue;
        if (Animator* a = _animator.Get()) a->SetController(c);
        if (action == Actions::Sleeping) PlayFx(knowkoutFX);
    }

    _rigidbodies.clear();
    for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>(false))
        _rigidbodies.emplace_back(rb);
    _colliders.clear();
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(false))
        _colliders.emplace_back(c);
    // Until a fall the bodies follow their bones, and until Play the colliders are triggers that
    // block nothing.
    ActivatePhysics(false);
    ActivateColliders(false);

    // Bones are paired with animated bones by index alone. Both lists come from the same kind of
    // walk, so the two hierarchies must have the same children in the same order, or a bone would
    // copy another bone's pose.
    _bones.clear();
    if (Transform* root = armatureRoot.Get())
        for (Transform* t : root->gameObject().GetComponentsInChildren<Transform>(true))
            _bones.emplace_back(t);
    _animatedBones.clear();
    if (Transform* root = animatedArmatureRoot.Get())
        for (Transform* t : root->gameObject().GetComponentsInChildren<Transform>(true))
            _animatedBones.emplace_back(t);

    _particleActivators.clear();
    for (CharacterParticle* p : gameObject().GetComponentsInChildren<CharacterParticle>(true))
        _particleActivators.emplace_back(p);

    if (Transform* h = head.Get())
        for (const Ref<ParticleSystem>* fx : {&knowkoutFX, &knowdownFX, &exclamationFX, &cursingFX})
            if (ParticleSystem* ps = fx->Get()) ps->transform().SetParent(h, true);

    // Taken once, from the hp set in the scene. The knock-down threshold and the half-health test
    // keep using it however far hp falls.
    _maxHp = hp;
}

void Character::Start() {
    if (GameManager* gm = GameManager::instance()) {
        gm->onPlay.Subscribe(this, &Character::Play);
        // Remembered so that OnDestroy unsubscribes only what was really subscribed.
        _subscribed = true;
    }
    std::shared_ptr<Mesh> mesh;
    CharacterManager* collection = CharacterManager::instance();
    if (forceCharacterType) {
        _characterType = forcedCharacterType;
        if (collection) mesh = collection->GetCharacterMesh(forcedCharacterType);
    } else if (collection) {
        // One record supplies both the kind and the mesh, so the particles activated below match
        // the skin that was drawn.
        CharacterData record = collection->GetRandomCharacter();
        _characterType = record.characterType;
        mesh = record.mesh;
    }
    // Without a collection (tools, tests of a lone model) the model keeps the mesh it has.
    if (collection)
        if (SkinnedMeshRenderer* mr = _mr.Get()) mr->SetSharedMesh(mesh);
    for (const Ref<CharacterParticle>& ref : _particleActivators)
        if (CharacterParticle* p = ref.Get()) p->Activate(_characterType);
}

void Character::LateUpdate() {
    // After the animator has written this frame's animated pose.
    Animate();
}

void Character::OnDestroy() {
    for (const Ref<Transform>& bone : _bones)
        if (Transform* t = bone.Get()) Tweens::CompleteAndKill(t);
    if (_subscribed)
        if (GameManager* gm = GameManager::instance())
            gm->onPlay.Unsubscribe(this, &Character::Play);
}

void Character::Animate() {
    if (_fall) {
        Transform* rig = armature.Get();
        Transform* hips = armatureRoot.Get();
        if (rig && hips) {
            const Vector3 p = hips->Position();
            // Only the horizontal position follows the hips; the armature stays at height 0.
            // ActivateRagdoll has moved the hips out from under the armature, otherwise this move
            // would drag the body along with it.
            rig->SetPosition({p.x, 0.0f, p.z});
        }
        return;
    }
    // During the get-up the blend tweens move the bones. Copying the pose here would overwrite
    // them and the body would snap into the clip.
    if (_getup) return;
    const size_t n = std::min(_bones.size(), _animatedBones.size());
    for (size_t i = 0; i < n; ++i) {
        Transform* bone = _bones[i].Get();
        Transform* source = _animatedBones[i].Get();
        if (!bone || !source) continue;
        bone->SetLocalPosition(source->LocalPosition());
        bone->SetLocalRotation(source->LocalRotation());
    }
    // Bodies left dynamic after a get-up are placed by the animation: whatever velocity gravity
    // gave them since the last frame is not theirs, and would carry into the next teleport.
    for (const Ref<Rigidbody>& ref : _rigidbodies) {
        Rigidbody* rb = ref.Get();
        if (!rb || rb->IsKinematic()) continue;
        rb->SetVelocity(Vector3::Zero());
        rb->SetAngularVelocity(Vector3::Zero());
    }
}

void Character::ActivatePhysics(bool pActive) {
    for (const Ref<Rigidbody>& ref : _rigidbodies)
        if (Rigidbody* rb = ref.Get()) {
            rb->SetIsKinematic(!pActive);
            rb->SetUseGravity(pActive);
        }
}

void Character::ActivateColliders(bool pActive) {
    for (const Ref<Collider>& ref : _colliders)
        if (Collider* c = ref.Get()) c->SetIsTrigger(!pActive);
}

void Character::ActivateRagdoll(const Vector3& pForceVector) {
    // A character already down is neither pushed again by this path nor given a new lying time.
    if (_fall) return;
    _fall = true;
    if (_getup) {
        // A blend cut short: its tweens would drag the falling bones back towards the clip.
        for (const Ref<Transform>& bone : _bones)
            if (Transform* t = bone.Get()) Tweens::Kill(t);
        ResumeAnimation();
        _getup = false;
    }
    // Detached from the armature with its world pose kept, so Animate can move the armature and
    // GetUpRoutine can turn it without disturbing the lying body.
    if (Transform* hips = armatureRoot.Get()) hips->SetParent(&transform(), true);
    ActivatePhysics(true);
    // The limit is on the squared length, so vectors shorter than 0.00001 count as no push.
    // Physics is already active here, as the velocity change needs a dynamic body.
    if (pForceVector.SqrMagnitude() >= 1e-10f && !_rigidbodies.empty())
        if (Rigidbody* first = _rigidbodies.front().Get()) {
            // The reported impulse points back at the projectile, so it is reversed to push the
            // body away. For (0, 0, -14) the push is (0, 0, 14), its speed 14 exceeds 7, and
            // scaling by 7 / 14 gives (0, 0, 7).
            Vector3 push = -pForceVector;
            const float speed = push.Magnitude();
            if (speed > kMaxPushSpeed) push = push * (kMaxPushSpeed / speed);
            first->AddForce(push, ForceMode::VelocityChange);
        }
    Animator* anim = _animator.Get();
    if (anim) anim->SetTrigger("Down");
    if (ParticleSystem* ps = cursingFX.Get()) ps->Stop(true, true);
    StopFx(exclamationFX);
    if (action == Actions::Sitting && anim) anim->SetBool("StopSitting", true);
    if (action == Actions::Sleeping) StopFx(knowkoutFX);
    if (hp <= 0.0f) {
        PlayFx(knowkoutFX);
        return;
    }
    // Two overlapping sequences would both write _getup and the animator's speed, so the earlier
    // one is stopped before a new one starts.
    if (_getupRoutine) StopRoutine(_getupRoutine);
    _getupRoutine = StartRoutine(GetUpRoutine());
}

// Reads each target once, when called, so the animated skeleton must already show the first pose
// of the get-up clip. Targets are local, which requires the hips to be back under the armature.
// The tweens belong to the bones, which is how ActivateRagdoll can kill them.
void Character::CrossFadeAnim() {
    const size_t n = std::min(_bones.size(), _animatedBones.size());
    for (size_t i = 0; i < n; ++i) {
        Transform* bone = _bones[i].Get();
        Transform* source = _animatedBones[i].Get();
        if (!bone || !source) continue;
        TransformTween::LocalMove(*bone, source->LocalPosition(), kBlendSeconds)
            .SetEase(Ease::Linear);
        TransformTween::LocalRotateQuaternion(*bone, source->LocalRotation(), kBlendSeconds)
            .SetEase(Ease::Linear);
    }
}

// With the default delay the character lies for 0.5 + 2 = 2.5 seconds, then blends for 0.25. The
// steps between the waits run in one go, so other code sees _fall and _getup change together.
Routine Character::GetUpRoutine() {
    co_await WaitForSeconds{0.5f};
    PlayFx(knowdownFX);
    co_await WaitForSeconds{getupDelay};
    StopFx(knowdownFX);
    // Checked again because damage taken while lying lowers hp without passing through
    // ActivateRagdoll a second time.
    if (hp <= 0.0f) {
        PlayFx(knowkoutFX);
        co_return;
    }
    Transform* hips = armatureRoot.Get();
    Transform* rig = armature.Get();
    // An angle under 90 degrees means the hips' forward axis points upwards, so the character lies
    // on its back. At 30 it gets up from the back, at 150 from the front. Without hips the angle
    // is 0 and the back clip is used.
    const float a = hips ? Vector3::Angle(hips->Forward(), Vector3::Up()) : 0.0f;
    const bool freakout =
        hp <= _maxHp * 0.5f || action == Actions::Sleeping || action == Actions::Sitting;
    Animator* anim = _animator.Get();
    if (freakout) {
        // The upper bound is exclusive, so the index is 0, 1 or 2.
        if (anim) anim->SetInteger("RandomTauntIndex", Random::Range(0, 3));
        if (Player* player = Player::instance(); player && rig) {
            // Turned about the vertical only: the player stands higher, and a tilted rig
            // would get up leaning back.
            Vector3 to = player->transform().Position() - rig->Position();
            to.y = 0.0f;
            // A direction of almost no length gives no usable heading, so the armature then keeps
            // its rotation.
            if (to.SqrMagnitude() > 1e-8f) rig->SetRotation(Quaternion::LookRotation(to));
        }
        PlayFx(exclamationFX);
    }
    if (anim) {
        anim->SetBool("GetUpOnBack", a < 90.0f);
        anim->SetBool("Freakout", freakout);
        anim->SetTrigger("GetUp");
        // Pose the animated skeleton now: the blend at the end of this frame takes its target
        // from it, and it must show the clip this pose test chose, not the lying pose.
        anim->Evaluate(0.0f);
    }
    PlayFx(cursingFX);
    // Reattached only after the armature has been turned, and with the world pose kept. Done
    // earlier, the turn would swing the lying body round with it.
    if (hips && rig) hips->SetParent(rig, true);
    _fall = false;
    _getup = true;
    co_await WaitForEndOfFrame{};
    CrossFadeAnim();
    // The clip waits at its first pose until the blend has reached it; the pose copy then
    // takes over without a jump.
    HoldAnimation();
    co_await WaitForSeconds{kBlendSeconds};
    ResumeAnimation();
    _getup = false;
}

void Character::HoldAnimation() {
    Animator* anim = _animator.Get();
    // A second hold would store the speed 0 set by the first, and the clip would then never
    // resume.
    if (!anim || _heldSpeed >= 0.0f) return;
    _heldSpeed = anim->Speed();
    anim->SetSpeed(0.0f);
}

void Character::ResumeAnimation() {
    // Does nothing when no hold is active, so both the end of the blend and a fall that interrupts
    // it may call this.
    if (_heldSpeed < 0.0f) return;
    if (Animator* anim = _animator.Get()) anim->SetSpeed(_heldSpeed);
    _heldSpeed = -1.0f;
}

// Waits a new random 4 to 5.5 seconds before each trigger, so characters that start together soon
// change moves at different times.
Routine Character::ChangeMoves() {
    for (;;) {
        co_await WaitForSeconds{Random::Range(4.0f, 5.5f)};
        if (Animator* anim = _animator.Get()) anim->SetTrigger("SwitchBasicMove");
    }
}
