#pragma once

struct Vector3;

// An explosion's effect on the room, shared by thrown explosives and exploding props.
class Blast {
public:
    // The blast around a world point: every collider overlapping the sphere (radius in
    // metres), on any layer, is listed once before any damage, then each is visited in that
    // order: a Breakable on its object takes the explosion damage, a BreakableShatter on its
    // object is pushed, and the character on its object or above takes the blast.
    static void Apply(const Vector3& pCentre, float pDamage, float pForce, float pRadius);
    // The explosion sound's volume for a damage: (damage - 0.1) / 9.9 clamped to [0, 1].
    static float Volume(float pDamage);
    // The blast with its sound and a heavy haptic pulse: what every explosion does.
    static void Explode(const Vector3& pCentre, float pDamage, float pForce, float pRadius);
};
