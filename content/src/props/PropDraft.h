#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/src/props/PropModel.h"
#include "engine/render/MeshBuilder.h"

// Collects a prop while its generator draws it: each piece is drawn into its own builder in
// the prop's space (base on y = 0, front towards -Z), colliders and surfaces are listed, and
// Finish turns it into a PropModel whose intact mesh is exactly the pieces put together.
//
//   PropDraft d("Stool");
//   d.Piece().SetColor(wood).PushTransform({0, 0.5f, 0}).Cylinder(0.2f, 0.06f);
//   d.Collider({0, 0.27f, 0}, {0.4f, 0.54f, 0.4f}).Tuning(8, 3, BreakableTypes::Furniture);
//   PropModel m = d.Finish();
class PropDraft {
public:
    explicit PropDraft(std::string name);

    // Starts a new piece and returns its builder (valid until the next Piece call). The
    // piece's share of the mass follows its bounding volume times density (thin shells and
    // open frames take less than 1).
    MeshBuilder& Piece(float density = 1.0f);
    // The builder of the piece being drawn (starts one when there is none yet).
    MeshBuilder& Current();
    // Adds a box collider of the intact prop (prop space, metres).
    PropDraft& Collider(const Vector3& center, const Vector3& size);
    // Adds a flat top other props can stand on (centre at the top's height, size X by Z).
    PropDraft& Surface(const Vector3& center, const Vector2& size);
    // Hit points, mass in kilograms and the usual group type.
    PropDraft& Tuning(float hitpoints, float mass, BreakableTypes group);
    // The dust colours of the break.
    PropDraft& Dust(const Color& a, const Color& b);
    // A bigger burst of dust (scale times the plain puff) whose particles darken to the fade
    // colour over their life: fire turning to smoke.
    PropDraft& DustBurst(float scale, const Color& fade);
    // Makes the prop blast at its break: push strength, radius in metres and damage.
    PropDraft& Blast(float force, float radius, float damage);
    // Uses the glossy material (screens, glass, china) instead of the matte one.
    PropDraft& Glossy();

    // The finished prop: piece meshes re-centred on their own centres, piece masses shared by
    // volume, hulls from the piece shapes, the intact mesh and the centre of mass.
    PropModel Finish() const;

    // The points of a convex hull that wraps the vertices closely: the extreme vertex along
    // each of a fixed set of directions (at most 78 points), rounded to 0.1 mm, no repeats.
    static std::vector<Vector3> HullPoints(const std::vector<Vector3>& vertices);

private:
    PropModel _model;
    std::vector<std::unique_ptr<MeshBuilder>> _pieces;
    std::vector<float> _densities;
};
