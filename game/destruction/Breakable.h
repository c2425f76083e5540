#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class BreakableParent;
class BreakableShatter;
class Collider;
class MeshRenderer;
class Material;
class Outline;
class ParticleSystem;
class Rigidbody;

// A destructible prop: loses hit points on every contact of its body (by the contact
// impulse) and on explosions, glows on heavy hits, cracks at half of its hit points and
// breaks at zero into its physical pieces, reporting the break to the level.
//
// Layout: the prop object holds the body, the intact mesh, its colliders and optional break
// effects; a visual piece is a direct child whose name contains the prop's name and that has
// a body on itself or below; the first child of each visual piece is its physical piece.
class Breakable : public Component {
    RUBBLE_COMPONENT(Breakable)

public:
    // Seconds after its creation in which a prop settles onto its supports: contacts that
    // start then catch its weight and are not hits.
    static constexpr float kSettleSeconds = 0.1f;

    float hitpoints = 10.0f;
    bool important = false;
    bool isInLevel = false;

    bool broke() const { return _broke; }
    bool cracked() const { return _cracked; }
    float hp() const { return _hp; }
    float maxHP() const { return _maxHP; }

    // Damage from a contact.
    void TakeDamage(float pDamage);
    // Damage from an explosion at a world point with a strength and radius.
    void TakeExplosionDamage(float pDamage, const Vector3& pPosition, float pForce, float pRadius);
    // Breaks, then pushes every physical piece with the explosion.
    void Explode(const Vector3& pPosition, float pForce, float pRadius);
    // Breaks the prop now, whatever its hit points.
    virtual void Break();
    // Shows the cracked look.
    void Crack();
    // Flashes the emission of every renderer of the prop.
    void DamageGlow();
    // Outlines the prop and its pieces in red.
    void RedOutline();
    // The physical pieces, in child order.
    const std::vector<Ref<BreakableShatter>>& shatters() const { return _shatters; }
    // The visual pieces, in child order.
    const std::vector<Ref<GameObject>>& visualShatters() const { return _visualShatters; }
    BreakableParent* group() const;

    void OnCollisionEnter(const Collision& collision) override;

protected:
    // The creation set-up; a derived type runs this one first.
    void Awake() override;

private:
    // Where the pieces go at the break: the group's parent, else the prop's parent.
    Transform* PiecesParent() const;
    // Makes the convex hulls the pieces will use once broken, at the scale they will have then.
    void PreparePieceHulls();

    bool _broke = false;
    Ref<Rigidbody> _rb;
    Ref<MeshRenderer> _mr;
    std::vector<Ref<MeshRenderer>> _shatterMRs;
    std::vector<Ref<Collider>> _colliders;
    std::vector<Ref<Outline>> _outlines;
    Ref<BreakableParent> _breakableParent;
    std::vector<Ref<GameObject>> _visualShatters;
    // The dark copies shown behind the pieces while cracked, and their material.
    Ref<GameObject> _crackCore;
    std::shared_ptr<Material> _crackMaterial;
    std::vector<Ref<BreakableShatter>> _shatters;
    std::vector<Ref<ParticleSystem>> _breakFXs;
    bool _cracked = false;
    float _hp = 0.0f;
    float _maxHP = 0.0f;
    // Game time of the creation set-up (seconds), where the settling window starts.
    float _createdAt = 0.0f;
};
