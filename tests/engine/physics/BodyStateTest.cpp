/*
 * Exercises the physics world's bookkeeping: which handles still resolve, and which bodies,
 * colliders and joints the world holds as components come and go. The first test drives a
 * SlotTable alone, where a handle is an index plus a generation. The other tests build scenes
 * through the fixture, change components, then compare the world's counts, attachments and
 * simulated poses with what the components report. Changes made between frames are followed by a
 * frame, a tick or a sync before the counts are read.
 */
#include <memory>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SlotTable.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

TEST(SlotTable, HandlesStopResolvingOnceTheirItemIsFreedEvenWhenTheSlotIsReused) {
    SlotTable<int> table;
    EXPECT_EQ(table.Get(PhysicsId{}), nullptr) << "the empty handle never resolves";
    PhysicsId a = table.Add(std::make_unique<int>(1));
    PhysicsId b = table.Add(std::make_unique<int>(2));
    ASSERT_NE(table.Get(a), nullptr);
    EXPECT_EQ(*table.Get(b), 2);

    table.Remove(a);
    EXPECT_EQ(table.Get(a), nullptr);
    table.Remove(a);  // a stale handle frees nothing
    EXPECT_EQ(table.Size(), 1u);

    PhysicsId c = table.Add(std::make_unique<int>(3));
    // Both halves of the handle matter here: c and a share an index, so the generation alone tells
    // the new item from the freed one.
    EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
    EXPECT_NE(c.generation, a.generation);
    EXPECT_EQ(table.Get(a), nullptr) << "the old handle does not reach the new item";
    EXPECT_EQ(*table.Get(c), 3);
    // Index 99 lies far beyond the two slots used so far, so the lookup has to check the range
    // before it compares generations.
    EXPECT_EQ(table.Get(PhysicsId{99, 1}), nullptr);
}

class BodyStateTest : public PhysicsTest {};

TEST_F(BodyStateTest, TheWorldKeepsStateFromFirstEnableUntilTheComponentIsDestroyed) {
    MakeFloor();
    Rigidbody* box = MakeBox("Box", {0, 3, 0}, {1, 1, 1}, 1.0f);
    auto* joint = box->gameObject().AddComponent<FixedJoint>();
    engine->RunFrames(5);
    // The floor has a collider but no Rigidbody, hence one body beside two colliders.
    EXPECT_EQ(World().BodyCount(), 1u);
    EXPECT_EQ(World().ColliderCount(), 2u);
    EXPECT_EQ(World().JointCount(), 1u);
    EXPECT_TRUE(joint->IsActive());

    // A disabled body leaves the world but keeps its velocity; its collider turns static.
    box->SetVelocity({1, 0, 0});
    Vector3 before = box->Velocity();
    box->SetEnabled(false);
    // Brings the world up to date without running a frame, so gravity has no step in which to
    // alter the velocity compared below.
    Physics::SyncTransforms();
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(World().ColliderCount(), 2u);
    EXPECT_EQ(box->Velocity(), before);
    EXPECT_EQ(box->gameObject().GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    // Nobody touched the joint itself: it goes inactive with its body, and is active again below
    // once the body is back.
    EXPECT_FALSE(joint->IsActive());

    box->SetEnabled(true);
    engine->RunFrames(1);
    EXPECT_EQ(World().BodyCount(), 1u);
    EXPECT_EQ(box->gameObject().GetComponent<BoxCollider>()->AttachedRigidbody(), box);
    EXPECT_TRUE(joint->IsActive());

    Object::Destroy(&box->gameObject());
    engine->RunFrames(1);
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(World().ColliderCount(), 1u) << "only the floor is left";
    EXPECT_EQ(World().JointCount(), 0u);
}

TEST_F(BodyStateTest, NestedBodiesWriteTheirPosesParentFirstHoweverTheyWereMade) {
    // A child body whose parent is written after it is dragged off its simulated pose.
    struct Case {
        const char* name;
        bool childFirst;    // the child's body is enabled before its parent's
        bool reparentLate;  // the child is moved under the parent after both are in the world
    };
    const Case cases[] = {
        {"parent enabled first", false, false},
        {"child enabled first", true, false},
        {"child moved under the parent later", true, true},
    };
    float x = 0;
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create(std::string(c.name) + " parent");
        // Earlier pairs stay alive in the same engine, so each case gets its own place: parents at
        // x = 10, 20 and 30.
        parent->transform().SetPosition({x += 10, 5, 0});
        GameObject* child = GameObject::Create(std::string(c.name) + " child");
        if (!c.reparentLate) child->transform().SetParent(&parent->transform(), false);
        child->transform().SetPosition({x + 2, 5, 0});
        auto addBody = [](GameObject* go) {
            go->AddComponent<BoxCollider>();
            go->AddComponent<Rigidbody>()->SetUseGravity(false);
        };
        if (c.childFirst) addBody(child);
        addBody(parent);
        if (!c.childFirst) addBody(child);
        // Puts both bodies into the world, so that the late reparenting below changes the
        // hierarchy of bodies that already exist there.
        engine->Tick();
        if (c.reparentLate) child->transform().SetParent(&parent->transform(), true);
        Rigidbody* rbParent = parent->GetComponent<Rigidbody>();
        Rigidbody* rbChild = child->GetComponent<Rigidbody>();
        rbParent->SetVelocity({0, 1, 0});
        rbChild->SetVelocity({1, 0, 0});
        engine->RunFrames(10);
        // The parent rises about 0.02 m per step, so a child written before its parent would be
        // off by far more than this tolerance.
        EXPECT_LT(Vector3::Distance(child->transform().Position(), rbChild->SimulatedPosition()),
                  1e-4f)
            << c.name;
        // Ten steps of 0.02 s at 1 m/s give about 0.2 m, twice the margin asked for here and for
        // the parent.
        EXPECT_GT(rbChild->SimulatedPosition().x, x + 2.1f) << c.name << ": the child moved";
        EXPECT_GT(rbParent->SimulatedPosition().y, 5.1f) << c.name << ": the parent moved";
    }
}

}  // namespace
