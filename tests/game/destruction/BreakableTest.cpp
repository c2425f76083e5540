/*
 * Builds small props out of bodies, colliders and meshes, then damages or breaks them and checks
 * pieces, outlines, glow, group counts, collision hulls and reports to the level. Most tests build
 * their props under an inactive group and then switch it on, so the props wake complete. Damage
 * lowers the hit points, cracks a prop at half and breaks it at zero; a break frees the physical
 * pieces and tells the group, which breaks its remaining members once its important ones are gone.
 * The last test runs the same props inside a loaded level to follow each break into the level
 * manager.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/private/HullCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableParent.h"
#include "game/destruction/BreakableShatter.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "tests/game/flow/GameFixture.h"

namespace {

// A prop as the content lays it out: body, intact mesh and collider on the prop; visual pieces
// named after the prop (hidden), each with its physical piece as first child (hidden).
Breakable* MakeProp(Transform& parent, const std::string& name, float hp, bool important = false,
                    int pieces = 3) {
    // Builds prop, then piece, then physical piece. The defaults make three pieces and a prop that
    // does not count for its group.
    GameObject* prop = GameObject::Create(name, &parent);
    prop->AddComponent<Rigidbody>();
    prop->AddComponent<BoxCollider>();
    auto* intact = prop->AddComponent<MeshRenderer>();
    intact->SetSharedMaterial(Material::WithColor(Color::White()));
    intact->SetMesh(Mesh::Create());
    for (int i = 0; i < pieces; ++i) {
        // The prop's own name in front is part of the layout, so a caller's name reaches the
        // pieces too: "Vase" gives "Vase_Piece0" to "Vase_Piece2".
        GameObject* visual =
            GameObject::Create(name + "_Piece" + std::to_string(i), &prop->transform());
        visual->AddComponent<MeshRenderer>()->SetMesh(Mesh::Create());
        GameObject* physical = GameObject::Create("Physical", &visual->transform());
        physical->AddComponent<Rigidbody>();
        physical->AddComponent<BoxCollider>();
        physical->AddComponent<MeshRenderer>();
        physical->SetActive(false);
        visual->SetActive(false);
    }
    GameObject::Create("Handle", &prop->transform());  // not a piece: no body below it
    // Added last, when the pieces are in place to be found. The two values are set after that, so
    // the BreakableTest cases keep the group inactive until the prop is filled in.
    auto* b = prop->AddComponent<Breakable>();
    b->hitpoints = hp;
    b->important = important;
    return b;
}

class BreakableTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig cfg;
        // A fixed step makes frame counts mean time: RunFrames(3) is 0.05 s on a machine of any
        // speed.
        cfg.fixedFrameTime = 1.0f / 60.0f;
        cfg.headless = true;
        engine = std::make_unique<Engine>(cfg);
        // The group needs a parent of its own, because a break moves the pieces next to the group,
        // which here means into the room.
        room = GameObject::Create("Room");
        group = GameObject::Create("Group", &room->transform());
    }
    // Props are made inside an inactive group, as a level scene builds them, then woken.
    void Wake() {
        group->SetActive(false);
        group->SetActive(true);
    }
    std::unique_ptr<Engine> engine;
    GameObject* room = nullptr;
    // A plain pointer to an object in the scene. Tests that destroy the group between cases must
    // put a new one here before going on.
    GameObject* group = nullptr;
};

TEST_F(BreakableTest, CreationFindsPiecesAndAddsHiddenOutlines) {
    group->SetActive(false);
    BreakableParent* parent = group->AddComponent<BreakableParent>();
    Breakable* b = MakeProp(group->transform(), "Vase", 20);
    group->SetActive(true);
    EXPECT_EQ(b->visualShatters().size(), 3u) << "the child without a body is not a piece";
    EXPECT_EQ(b->shatters().size(), 3u);
    EXPECT_EQ(b->group(), parent);
    // The true asks for inactive children as well; without it the outlines on the hidden pieces
    // would be missed.
    auto outlines = b->gameObject().GetComponentsInChildren<Outline>(true);
    EXPECT_EQ(outlines.size(), 4u) << "one on the prop, one per visual piece";
    for (Outline* o : outlines) EXPECT_FALSE(o->Enabled());
    // The glow is drawn through the emission colour, so the keyword has to be on before the first
    // hit.
    EXPECT_TRUE(
        b->gameObject().GetComponent<MeshRenderer>()->material()->IsKeywordEnabled("_EMISSION"));
}

TEST_F(BreakableTest, DamageCracksAtHalfAndBreaksAtZero) {
    struct Case {
        std::vector<float> hits;
        bool cracked;
        bool broke;
    };
    // With 10 hit points the crack comes at 5 left: a hit of 4.9 leaves 5.1 and does nothing, 5.0
    // leaves exactly 5 and cracks. The pair 6 and 4 leaves 4, then 0, so it cracks first and
    // breaks after. The 25 shows that damage beyond the hit points simply breaks.
    const Case cases[] = {
        {{4.9f}, false, false},     {{5.0f}, true, false},  // exactly half cracks
        {{10.0f}, false, true},  // one hit from full to 0 breaks without cracking
        {{6.0f, 4.0f}, true, true}, {{25.0f}, false, true},
    };
    for (const Case& c : cases) {
        group->SetActive(false);
        group->AddComponent<BreakableParent>();
        Breakable* b = MakeProp(group->transform(), "Cup", 10);
        group->SetActive(true);
        for (float h : c.hits) b->TakeDamage(h);
        EXPECT_EQ(b->cracked(), c.cracked) << c.hits.size() << " hits, first " << c.hits[0];
        EXPECT_EQ(b->broke(), c.broke);
        // While cracked, dark copies of the pieces sit behind them, showing at the seams.
        engine->Tick();
        // Find gives null when no such child exists, so the check accepts a core that is absent as
        // well as one that is hidden, unless the prop is cracked and still whole.
        Transform* core = b->transform().Find("Crack Core");
        EXPECT_EQ(core != nullptr && core->gameObject().ActiveInHierarchy(), c.cracked && !c.broke);
        if (c.broke) {
            for (const auto& v : b->visualShatters()) EXPECT_FALSE(v->ActiveSelf());
            for (const auto& s : b->shatters()) {
                EXPECT_TRUE(s->gameObject().ActiveInHierarchy());
                EXPECT_EQ(s->transform().Parent(), &room->transform())
                    << "pieces move next to the group";
            }
            // The prop object itself stays after a break; only its intact mesh and its collider
            // are switched off, so pieces do not collide with an unseen box.
            EXPECT_FALSE(b->gameObject().GetComponent<MeshRenderer>()->Enabled());
            EXPECT_FALSE(b->gameObject().GetComponent<BoxCollider>()->Enabled());
        } else if (c.cracked) {
            for (const auto& v : b->visualShatters())
                EXPECT_TRUE(v->ActiveSelf()) << "cracked pieces show";
        }
        // The destroyed group goes with the tick that follows, and the next case starts with an
        // empty one, so no prop or group count carries over.
        Object::Destroy(group);
        engine->Tick();
        group = GameObject::Create("Group", &room->transform());
    }
}

TEST_F(BreakableTest, GlowStartsAtATenthOfTheHitPoints) {
    group->SetActive(false);
    group->AddComponent<BreakableParent>();
    Breakable* b = MakeProp(group->transform(), "Lamp", 40, false, 1);
    group->SetActive(true);
    auto mat = b->gameObject().GetComponent<MeshRenderer>()->material();
    // A tenth of 40 is 4, so 3.99 stays just under the limit and the next hit meets it exactly.
    b->TakeDamage(3.99f);
    engine->RunFrames(3);
    EXPECT_EQ(mat->GetColor("_EmissionColor"), Color::Black()) << "below a tenth: no glow";
    b->TakeDamage(4.0f);
    engine->RunFrames(3);
    EXPECT_GT(mat->GetColor("_EmissionColor").r, 0.1f) << "a tenth exactly glows";
    // With the 3 frames before, 23 frames or about 0.38 s have passed since the hit, well beyond
    // the 0.2 s of the glow.
    engine->RunFrames(20);
    EXPECT_NEAR(mat->GetColor("_EmissionColor").r, 0.0f, 1e-3) << "and falls back within 0.2 s";
}

// A level puts its props down resting exactly on their supports: a 20 kg cabinet on the floor
// and a vase on the cabinet. Catching their weight is not a hit (it cost the cabinet over a
// quarter of its hit points); a drop onto the cabinet a moment later is, on both sides.
TEST_F(BreakableTest, PropsSetDownOnTheirSupportsSettleUndamagedButLaterImpactsCount) {
    GameObject* floor = GameObject::Create("Floor", &room->transform());
    // The box is 1 high and centred at -0.5, which puts the floor's top at 0. The cabinet's centre
    // at 0.5 then rests its lower face there, and the vase, 0.3 high, sits on the cabinet's top at
    // 1.0 with its centre at 1.15.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    group->SetActive(false);
    group->AddComponent<BreakableParent>();
    Breakable* cabinet = MakeProp(group->transform(), "Cabinet", 30, false, 1);
    cabinet->transform().SetPosition({0, 0.5f, 0});
    cabinet->gameObject().GetComponent<Rigidbody>()->SetMass(20.0f);
    Breakable* vase = MakeProp(group->transform(), "Vase", 4, false, 1);
    vase->transform().SetPosition({0, 1.15f, 0});
    vase->gameObject().GetComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    group->SetActive(true);
    // The settling must be over before the drop below, so that the hit points lost later come from
    // the landing alone.
    engine->RunSeconds(1.5f);
    EXPECT_EQ(cabinet->hp(), 30.0f);
    EXPECT_EQ(vase->hp(), 4.0f);
    EXPECT_NEAR(vase->transform().Position().y, 1.15f, 0.01f) << "it rests on the cabinet";

    // Dropped from 20 cm it meets the cabinet at 1.98 m/s: the 1 kg vase's momentum then,
    // plus its weight over the step or two of the landing.
    vase->transform().SetPosition({0, 1.35f, 0});
    engine->RunSeconds(1.0f);
    const float lost = 4.0f - vase->hp();
    EXPECT_GT(lost, 1.98f);
    // The margin is 3 * 9.81 * 0.02, about 0.59, so the loss has to lie between 1.98 and 2.57.
    EXPECT_LT(lost, 1.98f + 3 * 9.81f * 0.02f);
    EXPECT_NEAR(30.0f - cabinet->hp(), lost, 0.05f) << "the same impulse on both sides";
    // Half of the vase's 4 hit points is 2, so the loss must reach 2 for this, slightly more than
    // the lower bound above asks. The cabinet loses as much but has 30.
    EXPECT_TRUE(vase->cracked());
}

TEST_F(BreakableTest, ExplosionDamagePushesPiecesOnlyWhenItBreaks) {
    group->SetActive(false);
    group->AddComponent<BreakableParent>();
    Breakable* b = MakeProp(group->transform(), "Crate", 20, false, 2);
    group->SetActive(true);
    // The first blast leaves 20 - 8 = 12 hit points, so the prop stays whole; the second takes 15
    // and breaks it. The centre lies below the prop, which is why the pieces must fly upward.
    b->TakeExplosionDamage(8.0f, {0, -1, 0}, 500.0f, 5.0f);
    EXPECT_FALSE(b->broke());
    b->TakeExplosionDamage(15.0f, {0, -1, 0}, 500.0f, 5.0f);
    EXPECT_TRUE(b->broke());
    // The push shows in the velocities only once physics has stepped.
    engine->RunFrames(2);
    for (const auto& s : b->shatters())
        EXPECT_GT(s->body()->Velocity().y, 2.0f) << "released and blasted upward";
}

TEST_F(BreakableTest, GroupBreaksEveryMemberWhenItsImportantOnesAreGone) {
    group->SetActive(false);
    BreakableParent* parent = group->AddComponent<BreakableParent>();
    Breakable* a = MakeProp(group->transform(), "A", 10, true);
    Breakable* b = MakeProp(group->transform(), "B", 10, true);
    Breakable* c = MakeProp(group->transform(), "C", 10, false);
    group->SetActive(true);
    // The group's hit points are the number of its important members, here A and B, not a sum of
    // theirs.
    EXPECT_EQ(parent->hp(), 2);
    c->Break();
    EXPECT_EQ(parent->hp(), 2) << "a member that is not important never lowers the count";
    a->Break();
    EXPECT_FALSE(b->broke());
    // The count goes from 1 to 0 with this break, which is the moment the group breaks its
    // members.
    b->Break();
    EXPECT_TRUE(a->broke() && b->broke() && c->broke());
    // Only the upper limit is checked, so the exact count after the group's own break is left
    // open.
    EXPECT_LE(parent->hp(), 0);
}

TEST_F(BreakableTest, RedOutlineLightsEveryOutline) {
    group->SetActive(false);
    group->AddComponent<BreakableParent>();
    Breakable* b = MakeProp(group->transform(), "Tv", 30);
    group->SetActive(true);
    b->RedOutline();
    // Inactive children are included again: the outlines on the hidden pieces must light as well,
    // ready for when the pieces show.
    for (Outline* o : b->gameObject().GetComponentsInChildren<Outline>(true)) {
        EXPECT_TRUE(o->Enabled());
        EXPECT_EQ(o->color, Color(1, 0, 0, 1));
        EXPECT_FLOAT_EQ(o->width, 5.0f);
    }
}

// A prop whose pieces are convex hulls (a wedge, a slab and a spike); the third one's collider
// sits on a scaled child of its physical piece.
Breakable* MakeHullProp(Transform& parent, const std::string& name, const Vector3& scale) {
    GameObject* prop = GameObject::Create(name, &parent);
    prop->transform().SetLocalScale(scale);
    prop->AddComponent<Rigidbody>();
    prop->AddComponent<BoxCollider>();
    // The wedge's fifth point lies inside it and adds no corner to the hull. The slab's four
    // corners lie in one plane, and its fifth point, 0.005 above that plane, is what gives it a
    // volume. The spike is a plain tetrahedron.
    const std::vector<std::vector<Vector3>> meshes = {
        {{0, 0, 0}, {0.3f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.25f}, {0.1f, 0.05f, 0.07f}},
        {{-0.2f, 0, -0.1f},
         {0.2f, 0, -0.1f},
         {0.2f, 0.05f, 0.1f},
         {-0.2f, 0.05f, 0.1f},
         {0, 0.03f, 0}},
        {{0, 0, 0}, {0.05f, 0, 0}, {0, 0.05f, 0}, {0.02f, 0.02f, 0.4f}},
    };
    for (size_t i = 0; i < meshes.size(); ++i) {
        GameObject* visual =
            GameObject::Create(name + "_Piece" + std::to_string(i), &prop->transform());
        visual->transform().SetLocalPosition({0.1f * static_cast<float>(i), 0.3f, 0});
        // Uneven on purpose, so that a hull made with the wrong axis or with only part of the
        // scales would not match.
        visual->transform().SetLocalScale({0.83f, 1.07f, 0.91f});
        GameObject* physical = GameObject::Create("Physical", &visual->transform());
        physical->AddComponent<Rigidbody>();
        GameObject* holder = physical;
        // For the third piece the collider sits one level deeper, so its hull must also take in
        // the scale of this child.
        if (i == 2) {
            holder = GameObject::Create("Shape", &physical->transform());
            holder->transform().SetLocalScale({1.3f, 0.7f, 1.1f});
        }
        holder->AddComponent<MeshCollider>()->SetVertices(meshes[i]);
        physical->SetActive(false);
        visual->SetActive(false);
    }
    return prop->AddComponent<Breakable>();
}

TEST_F(BreakableTest, PieceHullsAreMadeAtLoadAndTheBreakOnlyFindsThem) {
    // Odd scales on every level above the pieces: the hulls made at load must carry the very
    // scale the pieces have once the break has moved them next to the group.
    room->transform().SetLocalScale({1.3f, 0.7f, 2.1f});
    group->transform().SetLocalScale({0.9f, 1.15f, 0.95f});
    PhysicsWorld& world = engine->Module<PhysicsWorld>();
    const HullCache& hulls = world.Hulls();
    struct Case {
        const char* name;
        bool grouped;
    };
    // With a group the pieces move next to it, out of its scale; without one they stay under the
    // group object and keep that scale. The scale to prepare at load therefore differs between the
    // two cases.
    const Case cases[] = {{"grouped", true},
                          {"no group: the pieces stay in the prop's parent", false}};
    for (const Case& c : cases) {
        group->SetActive(false);
        if (c.grouped) group->AddComponent<BreakableParent>();
        Breakable* a = MakeHullProp(group->transform(), "Rock", {1.1f, 1.1f, 1.1f});
        Breakable* b = MakeHullProp(group->transform(), "Rock", {1.1f, 1.1f, 1.1f});
        Breakable* other = MakeHullProp(group->transform(), "Rock", {1.2f, 0.8f, 1.0f});
        group->SetActive(true);
        // Three piece shapes times two prop scales make 6: the first two props are alike and share
        // their hulls, while the third has its own scale and needs three more.
        EXPECT_EQ(hulls.LiveCount(), 6u) << c.name << ": one per piece kind and scale, shared";
        for (Breakable* prop : {a, b, other}) prop->Break();
        engine->RunFrames(3);
        // Three props with three pieces each give 9. The props' own box colliders are off after
        // the break and do not count.
        EXPECT_EQ(world.ColliderCount(), 9u) << c.name << ": every piece is in the world";
        EXPECT_EQ(hulls.LiveCount(), 6u) << c.name << ": the break made no hull of its own";
        Object::Destroy(group);
        // In the grouped case the pieces have left the group, so destroying it does not reach them
        // and they are destroyed one by one. This comes before the tick, while the props can still
        // be asked for their pieces.
        for (Breakable* prop : {a, b, other})
            for (const auto& s : prop->shatters()) Object::Destroy(&s->gameObject());
        engine->Tick();
        EXPECT_EQ(hulls.LiveCount(), 0u) << c.name << ": hulls go with the props and pieces";
        group = GameObject::Create("Group", &room->transform());
        // A new group starts unscaled, so the scale is set again for the second case to run under
        // the same conditions.
        group->transform().SetLocalScale({0.9f, 1.15f, 0.95f});
    }
}

using BreakableReportTest = GameFixture;

// The level holds four props in one group, the first two important, and completes only when 100
// percent are broken.
TEST_F(BreakableReportTest, OnlyPropsOfTheLevelReportAndEachReportsOnce) {
    SceneManager::RegisterBuilder("L1", [](Scene& scene) {
        GameObject* root = GameObject::Create("L1", scene);
        root->SetTag("Level");
        root->AddComponent<Level>()->breakPercentage = 100.0f;
        GameObject* g = GameObject::Create("Group", &root->transform());
        g->AddComponent<BreakableParent>();
        for (int i = 0; i < 4; ++i) MakeProp(g->transform(), "P" + std::to_string(i), 10, i < 2);
    });
    StartGame();
    PlayLevel();
    // The stray gets a group of its own, so the one thing it lacks compared with the level's props
    // is the level above it.
    GameObject* outsider = GameObject::Create("Outsider");
    outsider->AddComponent<BreakableParent>();
    Breakable* stray = MakeProp(outsider->transform(), "Stray", 10);
    stray->Break();
    EXPECT_EQ(lm->brokenProps(), 0) << "a prop outside the level never reports";
    Level* level = lm->loadedLevel();
    level->props()[0]->Break();
    EXPECT_EQ(lm->brokenProps(), 1);
    // One break was counted before, this one makes two, and the group then breaks the two
    // unimportant members, which nobody broke by hand. That gives 4 of 4, so the level completes;
    // a member reporting twice would push the count past 4.
    level->props()[1]->Break();  // the second important one: the whole group goes
    EXPECT_EQ(lm->brokenProps(), 4) << "every member reports its own break once";
    EXPECT_EQ(gm->state, GameState::LevelComplete);
}

}  // namespace
