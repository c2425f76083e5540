#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"
#include "game/destruction/BreakableTypes.h"

class Mesh;

// A box collider of a prop, in the prop's space (metres).
struct PropBox {
    Vector3 center;
    Vector3 size;
};

// A flat top that other props can stand on: its centre (y is the height of the top) and its
// size along X and Z, in the prop's space.
struct PropSurface {
    Vector3 center;
    Vector2 size;
};

// One pre-fractured piece: its mesh has its origin at the piece's centre, which sits at
// `center` in the prop's space (no rotation), so the pieces put back together are the prop.
struct PropPiece {
    std::shared_ptr<Mesh> mesh;
    Vector3 center;
    // Kilograms.
    float mass = 0.1f;
    // The collider: a box of the piece's size when the piece fills its box (boards, legs,
    // cushions: a hull of those would roll like a pencil), else the convex hull of these
    // points, relative to the centre.
    bool box = false;
    Vector3 size;
    std::vector<Vector3> hull;
};

// The blast of a prop that explodes when it breaks; all zero for an ordinary prop.
struct PropBlast {
    // Strength of the push (the explosion force of one physics step).
    float force = 0.0f;
    // Metres.
    float radius = 0.0f;
    // Damage to everything within the radius, the same at every distance.
    float damage = 0.0f;

    // True when the prop blasts at its break (its template carries a SuperBomb in place of
    // the Breakable).
    bool Explodes() const { return force > 0.0f || radius > 0.0f || damage > 0.0f; }
};

// A breakable prop as generated in code: the intact mesh (every piece in place), its pieces,
// colliders, body and tuning. The prop's origin is the centre of its base (it stands on y = 0)
// and its front faces -Z, towards the player.
struct PropModel {
    // The kind ("Chair"); the prop object and its piece names use it.
    std::string name;
    // Starting hit points (the prop's Breakable) and body mass in kilograms.
    float hitpoints = 10.0f;
    float mass = 1.0f;
    // The group type the prop normally goes under in a level.
    BreakableTypes group = BreakableTypes::SmallObject;
    // The two colours of the dust burst of the break.
    Color dust = Color::FromHex("#FFF6E8");
    Color dust2 = Color::FromHex("#E8D8C0");
    // The colour each dust particle darkens to over its life, multiplying its own colour
    // (white: it only fades out), and how many times bigger the burst is than a plain puff.
    Color dustFade = Color::White();
    float dustBurst = 1.0f;
    // The blast of its break; zero: an ordinary prop.
    PropBlast superBomb;
    // Lit material: "mat/props/matte" or "mat/props/glossy".
    std::string material = "mat/props/matte";
    std::shared_ptr<Mesh> intact;
    std::vector<PropPiece> pieces;
    std::vector<PropBox> colliders;
    std::vector<PropSurface> surfaces;
    // The box around the intact mesh, and the body's centre of mass, in the prop's space.
    Bounds bounds;
    Vector3 centerOfMass;
};
