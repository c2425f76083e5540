/*
 * Checks props in three stages: the mesh data of the models, the object tree of every spawned
 * template, and what happens when props break under physics. The PropModel is the reference
 * throughout, and the order of its pieces is also the order of visualShatters() and shatters(), so
 * one index ties together a mesh, its centre, its collider and the thrown piece. In a whole prop
 * each visual piece is inactive and holds the physical piece, also inactive, as its first child.
 * The break tests need a floor and a group in place before the engine runs.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/src/props/PropCatalog.h"
#include "content/src/props/PropStyle.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableShatter.h"
#include "game/destruction/SuperBomb.h"
#include "tests/game/content/ContentFixture.h"

namespace {

// Measures the straight-line distance, so errors on the three axes count together; a distance
// equal to the tolerance still passes.
bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    return (a - b).Magnitude() <= tolerance;
}

}  // namespace

// The intact mesh must be exactly the pieces put back in place, for every kind and scheme.
TEST(PropModels, PiecesReassembleIntoTheIntactProp) {
    for (const PropStyle* style : PropStyle::All())
        for (const std::string& kind : PropCatalog::Kinds()) {
            SCOPED_TRACE(style->name + "/" + kind);
            const PropModel* m = PropCatalog::Model(kind, *style);
            ASSERT_NE(m, nullptr);
            const std::vector<Vector3>& intact = m->intact->Vertices();
            // Where the current piece starts in the intact vertex list. Pieces lie there one after
            // another in order: if the first has 24 vertices, the second starts at 24.
            size_t offset = 0;
            int triangles = 0;
            for (const PropPiece& p : m->pieces) {
                const std::vector<Vector3>& v = p.mesh->Vertices();
                // Guards the indexing below; vertices of the intact mesh that no piece covers are
                // caught by the equality after the loop.
                ASSERT_LE(offset + v.size(), intact.size());
                // Piece vertices are relative to the piece's centre, so adding the centre brings
                // them back into the prop's space.
                for (size_t i = 0; i < v.size(); ++i)
                    ASSERT_TRUE(Near(p.center + v[i], intact[offset + i])) << "piece vertex " << i;
                offset += v.size();
                triangles += p.mesh->TriangleCount();
                // A piece that is not a box needs hull points for its collider, and four is the
                // fewest that can enclose a volume.
                EXPECT_TRUE(p.box || p.hull.size() >= 4u);
                Bounds b = p.mesh->GetBounds();
                // Hull points share the piece's local space with its mesh, so they can be held
                // against its bounds directly, with a little slack for rounding.
                for (const Vector3& h : p.hull)
                    EXPECT_TRUE(h.x >= b.Min().x - 1e-3f && h.x <= b.Max().x + 1e-3f &&
                                h.y >= b.Min().y - 1e-3f && h.y <= b.Max().y + 1e-3f &&
                                h.z >= b.Min().z - 1e-3f && h.z <= b.Max().z + 1e-3f);
            }
            EXPECT_EQ(offset, intact.size());
            EXPECT_EQ(triangles, m->intact->TriangleCount());
            // Every prop stands on the floor.
            EXPECT_NEAR(m->bounds.Min().y, 0.0f, 1e-3f);
        }
}

TEST_F(ContentTest, EveryPropTemplateHasTheLayoutBreakableReads) {
    std::vector<std::string> names = TemplateFiles("props");
    // With no templates found, the loop would check nothing and the test would still pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        bool important = false;
        // Besides returning the model, this fills in whether the template is the important
        // variant, which the spawned Breakable must agree with.
        const PropModel* model = PropCatalog::ModelForTemplate(name, &important);
        ASSERT_NE(model, nullptr);
        GameObject* prop = Spawn(name, MakeGroup());
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->Name(), model->name);
        Breakable* b = prop->GetComponent<Breakable>();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->important, important);
        EXPECT_GE(b->hitpoints, 3.0f);
        EXPECT_LE(b->hitpoints, 60.0f);
        // A prop that blasts carries a SuperBomb with its model's blast, any other a Breakable.
        auto* bomb = dynamic_cast<SuperBomb*>(b);
        EXPECT_EQ(bomb != nullptr, model->superBomb.Explodes());
        if (bomb) {
            EXPECT_FLOAT_EQ(bomb->explosionForce, model->superBomb.force);
            EXPECT_FLOAT_EQ(bomb->explosionRadius, model->superBomb.radius);
            EXPECT_FLOAT_EQ(bomb->damage, model->superBomb.damage);
            // The limits apply on top of the match with the model, so an extreme blast in the
            // model fails even when the template copies it faithfully.
            EXPECT_TRUE(bomb->damage >= 10.0f && bomb->damage <= 15.0f);
            EXPECT_TRUE(bomb->explosionRadius >= 3.0f && bomb->explosionRadius <= 5.0f);
        }
        Rigidbody* body = prop->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->Mass(), 0.3f);
        EXPECT_LE(body->Mass(), 40.0f);
        EXPECT_FALSE(prop->GetComponents<BoxCollider>().empty());
        MeshRenderer* intact = prop->GetComponent<MeshRenderer>();
        ASSERT_NE(intact, nullptr);
        EXPECT_EQ(intact->mesh(), model->intact);
        // The break dust is an active child that waits for the break.
        std::vector<ParticleSystem*> dust = prop->GetComponentsInChildren<ParticleSystem>(false);
        ASSERT_EQ(dust.size(), 1u);
        EXPECT_FALSE(dust[0]->playOnAwake);

        size_t n = b->visualShatters().size();
        EXPECT_GE(n, 4u);
        EXPECT_LE(n, 12u);
        // Both counts must match before the loop, which uses one index for the model's pieces, the
        // visual pieces and the physical ones.
        ASSERT_EQ(n, model->pieces.size());
        ASSERT_EQ(b->shatters().size(), n);
        for (size_t i = 0; i < n; ++i) {
            GameObject* visual = b->visualShatters()[i].Get();
            BreakableShatter* shatter = b->shatters()[i].Get();
            ASSERT_TRUE(visual && shatter);
            EXPECT_EQ(visual->Name(), PropCatalog::PieceName(model->name, static_cast<int>(i)));
            EXPECT_FALSE(visual->ActiveSelf());
            EXPECT_TRUE(Near(visual->transform().LocalPosition(), model->pieces[i].center));
            EXPECT_TRUE(Near(visual->transform().LocalEulerAngles(), Vector3{}));
            GameObject& physical = shatter->gameObject();
            // Comparing addresses shows that the shatter sits on the first child itself, not on
            // some object that looks like it.
            EXPECT_EQ(&physical, &visual->transform().GetChild(0)->gameObject());
            // ActiveSelf reads the object's own flag, so the physical piece must be switched off
            // itself and not just hidden by its inactive parent.
            EXPECT_FALSE(physical.ActiveSelf());
            // With no offset from the visual piece, the physical one starts exactly where that
            // part of the intact prop was.
            EXPECT_TRUE(Near(physical.transform().LocalPosition(), Vector3{}));
            Rigidbody* rb = physical.GetComponent<Rigidbody>();
            ASSERT_NE(rb, nullptr);
            EXPECT_GT(rb->Mass(), 0.0f);
            if (model->pieces[i].box) {
                BoxCollider* box = physical.GetComponent<BoxCollider>();
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(Near(box->Size(), model->pieces[i].size));
            } else {
                MeshCollider* hull = physical.GetComponent<MeshCollider>();
                ASSERT_NE(hull, nullptr);
                EXPECT_TRUE(hull->Convex());
                EXPECT_GE(hull->Vertices().size(), 4u);
            }
            MeshRenderer* vr = visual->GetComponent<MeshRenderer>();
            MeshRenderer* pr = physical.GetComponent<MeshRenderer>();
            ASSERT_TRUE(vr && pr);
            EXPECT_EQ(vr->mesh(), model->pieces[i].mesh);
            EXPECT_EQ(pr->mesh(), vr->mesh());
        }
    }
}

// Breaks six different props side by side, gives the pieces six seconds to settle, notes their
// positions and compares them again one second later.
TEST_F(ContentTest, BrokenPropsThrowTheirPiecesWhichComeToRestOnTheFloor) {
    MakeFloor();
    GameObject* group = MakeGroup();
    const std::vector<std::string> kinds{"Chair", "Vase", "TV", "Bookshelf", "Barrel", "FruitBowl"};
    std::vector<Breakable*> props;
    for (size_t i = 0; i < kinds.size(); ++i) {
        GameObject* go = Spawn("props/" + kinds[i], group);
        ASSERT_NE(go, nullptr) << kinds[i];
        // Places the props 4 units apart, centred on the origin: the first of the six stands at x
        // = -10 and the last at x = 10.
        go->transform().SetPosition({4.0f * static_cast<float>(i) - 10.0f, 0.0f, 0.0f});
        props.push_back(go->GetComponent<Breakable>());
    }
    engine->RunFrames(2);
    for (Breakable* b : props) {
        b->Break();
        // No frame runs between Break and these checks, so hiding the intact mesh and starting the
        // dust must happen within the call.
        EXPECT_FALSE(b->gameObject().GetComponent<MeshRenderer>()->Enabled());
        EXPECT_TRUE(b->gameObject().GetComponentInChildren<ParticleSystem>()->IsPlaying());
    }
    engine->RunSeconds(6.0f);
    std::vector<std::vector<Vector3>> rest(props.size());
    // A piece that is gone gets a zero entry to keep rest[k][i] in step with shatters(); its
    // absence is reported by the null check further down.
    for (size_t k = 0; k < props.size(); ++k)
        for (const Ref<BreakableShatter>& s : props[k]->shatters())
            rest[k].push_back(s.Get() ? s->transform().Position() : Vector3{});
    engine->RunSeconds(1.0f);
    // Broken pieces are expected beside the group, under its parent, and no longer under their
    // prop.
    Transform* container = group->transform().Parent();
    for (size_t k = 0; k < props.size(); ++k) {
        SCOPED_TRACE(kinds[k]);
        // The templates were spawned by bare kind name, which stands for the Living scheme, so
        // that model gives the right height.
        const PropModel* m = PropCatalog::Model(kinds[k], PropStyle::Living());
        for (size_t i = 0; i < props[k]->shatters().size(); ++i) {
            BreakableShatter* piece = props[k]->shatters()[i].Get();
            ASSERT_NE(piece, nullptr);
            EXPECT_TRUE(piece->gameObject().ActiveInHierarchy());
            EXPECT_EQ(piece->transform().Parent(), container);
            Vector3 p = piece->transform().Position();
            // Allows a slight sink into the floor at y = 0. The upper limit is the top of the
            // intact prop, so a piece left hanging higher fails.
            EXPECT_GT(p.y, -0.02f);
            EXPECT_LT(p.y, m->bounds.Max().y);
            // At rest: no longer travelling across the floor.
            EXPECT_LT((p - rest[k][i]).Magnitude(), 0.05f)
                << "piece " << i << " still moving: " << (p - rest[k][i]).Magnitude() << " at "
                << p.x << "," << p.y << "," << p.z;
        }
    }
}

// Nothing here calls Break: a 3 unit mass dropped from y = 1.6 has to break the vase through the
// collision alone.
TEST_F(ContentTest, AHeavyHitBreaksAVaseThroughItsOwnContacts) {
    MakeFloor();
    GameObject* vase = Spawn("props/Vase", MakeGroup());
    ASSERT_NE(vase, nullptr);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0.0f, 1.6f, 0.0f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.12f);
    ball->AddComponent<Rigidbody>()->SetMass(3.0f);
    Breakable* b = vase->GetComponent<Breakable>();
    // Stops at the tick that breaks the vase, or after 100 ticks so that a miss fails the next
    // check instead of looping for ever.
    for (int i = 0; i < 100 && !b->broke(); ++i) engine->Tick();
    ASSERT_TRUE(b->broke());
    // No tick has run since the break was seen, so the pieces must already be active by the end of
    // that same tick.
    for (const Ref<BreakableShatter>& s : b->shatters())
        EXPECT_TRUE(s.Get() && s->gameObject().ActiveInHierarchy());
}
