#include "game/destruction/Breakable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/RenderTween.h"
#include "engine/tween/Tweens.h"
#include "game/destruction/BreakableParent.h"
#include "game/destruction/BreakableShatter.h"
#include "game/flow/GameServices.h"
#include "game/flow/LevelManager.h"
#include "toolkit/audio/Sounds.h"

RUBBLE_REGISTER_COMPONENT(Breakable, Component, [](TypeInfo& t) {
    t.Field("hitpoints", &Breakable::hitpoints).Field("important", &Breakable::important);
})

namespace {

// A visual piece: its name holds the prop's name and a body sits on it or below it.
bool IsVisualPiece(const GameObject& child, const std::string& propName) {
    if (child.Name().find(propName) == std::string::npos) return false;
    return !child.GetComponentsInChildren<Rigidbody>(true).empty();
}

// The world scale a collider of a piece has once the break has moved the piece under newParent
// keeping its world pose: worked out with the very operations Transform::SetParent and
// LossyScale use, in their order, so a hull made for it at load is the one the break looks up.
Vector3 BreakablePieceScaleAfterMove(const Transform& collider, const Transform& piece,
                                     const Transform* newParent) {
    if (newParent == piece.Parent()) return collider.LossyScale();
    Vector3 pieceLocal = piece.LossyScale();
    if (newParent) {
        const Vector3 ps = newParent->LossyScale();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
        pieceLocal = {div(pieceLocal.x, ps.x), div(pieceLocal.y, ps.y), div(pieceLocal.z, ps.z)};
    }
    Vector3 s = pieceLocal;
    if (&collider != &piece) {
        s = collider.LocalScale();
        const Transform* t = collider.Parent();
        for (; t && t != &piece; t = t->Parent()) s = Vector3::Scale(s, t->LocalScale());
        s = Vector3::Scale(s, pieceLocal);
    }
    for (const Transform* t = newParent; t; t = t->Parent()) s = Vector3::Scale(s, t->LocalScale());
    return s;
}

}  // namespace

BreakableParent* Breakable::group() const {
    return _breakableParent.Get();
}

Transform* Breakable::PiecesParent() const {
    if (BreakableParent* g = _breakableParent.Get()) return g->transform().Parent();
    // No group above the prop is a content error: the pieces stay in the prop's parent.
    return transform().Parent();
}

void Breakable::PreparePieceHulls() {
    // Each piece kind's hull is made once per world and shared, so props of a kind after the
    // first only find it; the break then builds no hull in the middle of play.
    Transform* parent = PiecesParent();
    for (const Ref<BreakableShatter>& s : _shatters) {
        BreakableShatter* piece = s.Get();
        if (!piece) continue;
        for (MeshCollider* c : piece->gameObject().GetComponentsInChildren<MeshCollider>(true))
            c->PrepareHull(
                BreakablePieceScaleAfterMove(c->transform(), piece->transform(), parent));
    }
}

void Breakable::TakeDamage(float pDamage) {
    _hp -= pDamage;
    if (pDamage >= _maxHP / 10.0f) DamageGlow();
    if (!_broke && _hp <= 0.0f) {
        Break();
        return;
    }
    if (!_cracked && _hp <= _maxHP * 0.5f) Crack();
}

void Breakable::TakeExplosionDamage(float pDamage, const Vector3& pPosition, float pForce,
                                    float pRadius) {
    _hp -= pDamage;
    if (pDamage >= _maxHP / 10.0f) DamageGlow();
    if (_broke || _hp <= 0.0f) {
        Explode(pPosition, pForce, pRadius);
        return;
    }
    if (!_cracked && _hp <= _maxHP * 0.5f) Crack();
}

void Breakable::Explode(const Vector3& pPosition, float pForce, float pRadius) {
    Break();
    for (const Ref<BreakableShatter>& s : _shatters)
        if (BreakableShatter* piece = s.Get()) piece->Explode(pPosition, pForce, pRadius);
}

void Breakable::Break() {
    if (_broke) return;
    _broke = true;
    if (Rigidbody* rb = _rb.Get()) rb->SetCollisionDetection(CollisionDetectionMode::Discrete);
    if (MeshRenderer* mr = _mr.Get()) mr->SetEnabled(false);
    for (const Ref<Collider>& c : _colliders)
        if (Collider* col = c.Get()) col->SetEnabled(false);
    for (const Ref<ParticleSystem>& fx : _breakFXs)
        if (ParticleSystem* p = fx.Get()) p->Play();
    for (const Ref<GameObject>& v : _visualShatters)
        if (GameObject* piece = v.Get()) piece->SetActive(false);
    if (GameObject* core = _crackCore.Get()) Object::Destroy(core);
    for (const Ref<BreakableShatter>& s : _shatters) {
        BreakableShatter* piece = s.Get();
        if (!piece) continue;
        piece->gameObject().SetActive(true);
        piece->transform().SetParent(PiecesParent(), true);
        float x = Random::Range(-2.5f, 2.5f);
        float y = Random::Range(0.5f, 2.0f);
        float z = Random::Range(-2.5f, 2.5f);
        piece->AddForce({x, y, z});
    }
    if (important)
        if (BreakableParent* g = _breakableParent.Get()) g->TakeDamage();
    if (isInLevel)
        if (LevelManager* lm = LevelManager::instance()) lm->PropBroken();
    float volume = Mathf::Clamp01(_maxHP / 40.0f);
    BreakableParent* g = _breakableParent.Get();
    if (g && g->breakableType == BreakableTypes::Furniture)
        GameServices::PlaySound(PellmarkTools::AudioManager::SFX_FurnitureBreak::Furniture_Break,
                                volume);
    else
        GameServices::PlaySound(PellmarkTools::AudioManager::SFX_SmallBreak::Small_Object_Break,
                                volume);
}

void Breakable::Crack() {
    _cracked = true;
    if (MeshRenderer* mr = _mr.Get()) mr->SetEnabled(false);
    // Behind each piece, in the piece's resting place, a dark copy of it a little smaller:
    // where a tilted piece leaves its place, at the seams, the dark copy shows, so the prop
    // reads as cracked at a glance and not merely as intact.
    GameObject* core = nullptr;
    for (const Ref<GameObject>& v : _visualShatters) {
        GameObject* piece = v.Get();
        if (!piece) continue;
        piece->SetActive(true);
        Transform& t = piece->transform();
        const MeshRenderer* shape = piece->GetComponent<MeshRenderer>();
        if (shape && shape->mesh()) {
            if (!core) {
                core = GameObject::Create("Crack Core", &transform());
                core->SetLayer(gameObject().Layer());
                _crackCore = core;
            }
            GameObject* dark = GameObject::Create(piece->Name(), &core->transform());
            dark->SetLayer(gameObject().Layer());
            dark->transform().SetLocalPosition(t.LocalPosition());
            dark->transform().SetLocalRotation(t.LocalRotation());
            // Inset by six millimetres on every side, whatever the piece's size, so
            // the dark shows as thin wedges along the seams and not across whole faces.
            const Vector3 size = shape->mesh()->GetBounds().Size();
            auto inset = [](float extent) {
                return extent > 1e-4f ? std::clamp(1.0f - 0.012f / extent, 0.7f, 1.0f) : 1.0f;
            };
            dark->transform().SetLocalScale(
                Vector3::Scale(t.LocalScale(), {inset(size.x), inset(size.y), inset(size.z)}));
            auto* mr = dark->AddComponent<MeshRenderer>();
            mr->SetMesh(shape->mesh());
            mr->SetSharedMaterial(_crackMaterial ? _crackMaterial
                                                 : (_crackMaterial = Material::WithColor(
                                                        Color(0.32f, 0.22f, 0.17f, 1.0f))));
            mr->castShadows = false;
        }
        float x = Random::Range(-3.0f, 3.0f);
        float y = Random::Range(-3.0f, 3.0f);
        float z = Random::Range(-3.0f, 3.0f);
        t.SetLocalEulerAngles({x, y, z});
    }
}

void Breakable::DamageGlow() {
    for (const Ref<MeshRenderer>& r : _shatterMRs) {
        MeshRenderer* mr = r.Get();
        if (!mr) continue;
        std::shared_ptr<Material> m = mr->material();
        if (!m) continue;
        Tweens::CompleteAndKill(m);
        RenderTween::MaterialColor(m, "_EmissionColor", Color(0.5f, 0.5f, 0.5f, 1.0f), 0.1f)
            .SetEase(Ease::Linear)
            .SetLoops(2, LoopType::Yoyo);
    }
}

void Breakable::RedOutline() {
    for (const Ref<Outline>& o : _outlines) {
        Outline* outline = o.Get();
        if (!outline) continue;
        outline->SetEnabled(true);
        outline->mode = OutlineMode::OutlineAll;
        outline->width = 5.0f;
        outline->color = Color(1, 0, 0, 1);
    }
}

void Breakable::OnCollisionEnter(const Collision& collision) {
    // A prop is put down resting exactly on its support, so its first contacts are its weight
    // being caught: the support's push for the step, plus a step or two of fall where Bullet's
    // box-box test reports contact only once the boxes overlap, and the same for whatever
    // rests on it. That is 20-30 % of a prop's hit points at every level load, not a hit.
    if (Time::time() - _createdAt < kSettleSeconds) return;
    TakeDamage(collision.impulse.Magnitude());
}

void Breakable::Awake() {
    _hp = _maxHP = hitpoints;
    _createdAt = Time::time();
    _rb = gameObject().GetComponent<Rigidbody>();
    _mr = gameObject().GetComponent<MeshRenderer>();
    _shatterMRs.clear();
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        // A renderer without a material has nothing to glow.
        if (std::shared_ptr<Material> m = r->material()) m->EnableKeyword("_EMISSION");
        _shatterMRs.emplace_back(r);
    }
    _colliders.clear();
    for (Collider* c : gameObject().GetComponents<Collider>()) _colliders.emplace_back(c);
    _outlines.clear();
    _outlines.emplace_back(gameObject().AddComponent<Outline>());
    _breakableParent = gameObject().GetComponentInParent<BreakableParent>();
    _visualShatters.clear();
    _shatters.clear();
    const std::string& name = gameObject().Name();
    for (Transform* child : transform().Children()) {
        GameObject& c = child->gameObject();
        if (!IsVisualPiece(c, name) || c.transform().ChildCount() == 0) continue;
        _visualShatters.emplace_back(&c);
        GameObject& physical = c.transform().GetChild(0)->gameObject();
        _shatters.emplace_back(physical.AddComponent<BreakableShatter>());
        _outlines.emplace_back(c.AddComponent<Outline>());
    }
    for (const Ref<Outline>& o : _outlines)
        if (Outline* outline = o.Get()) outline->SetEnabled(false);
    _breakFXs.clear();
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(false))
        _breakFXs.emplace_back(p);
    PreparePieceHulls();
}
