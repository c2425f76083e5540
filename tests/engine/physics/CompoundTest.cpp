/*
 * Covers bodies whose shape comes from colliders on child objects. Dumbbell builds the shared
 * scene object, and the tests then check who owns each child collider, where raycasts meet it and
 * which object receives the contact callbacks. Ownership is followed through disabling the root
 * body, giving a child its own body and destroying a child. The last test edits child transforms
 * directly and expects the next raycast to see the new shape with no frame in between.
 */
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class CompoundTest : public PhysicsTest {
protected:
    // A body whose shape is two child boxes (a dumbbell along X, 2 m apart), scaled by 2.
    Rigidbody* Dumbbell(const Vector3& at) {
        GameObject* root = GameObject::Create("Dumbbell");
        root->transform().SetPosition(at);
        root->transform().SetLocalScale({2, 2, 2});
        // The root's scale doubles these offsets and the box size below: the ends sit at x = -1
        // and 1 in the world, each 0.5 m wide.
        for (float x : {-0.5f, 0.5f}) {
            GameObject* end = GameObject::Create(x < 0 ? "Left" : "Right", &root->transform());
            end->transform().SetLocalPosition({x, 0, 0});
            end->AddComponent<BoxCollider>()->SetSize({0.25f, 0.25f, 0.25f});
            // The ends carry probes too, so a test can show that they stay empty while the root's
            // probe records the contact.
            end->AddComponent<ContactProbe>();
        }
        auto* rb = root->AddComponent<Rigidbody>();
        root->AddComponent<ContactProbe>();
        return rb;
    }
};

TEST_F(CompoundTest, ChildCollidersJoinTheBodyAndReportToItsObject) {
    MakeFloor();
    Rigidbody* rb = Dumbbell({0, 3, 0});
    GameObject& root = rb->gameObject();
    Transform* left = root.transform().Find("Left");
    Collider* leftBox = left->gameObject().GetComponent<Collider>();
    EXPECT_EQ(leftBox->AttachedRigidbody(), rb);

    RaycastHit hit;
    // No frame has run since the dumbbell was made, so the query itself has to see newly added
    // colliders.
    ASSERT_TRUE(Physics::Raycast({-1, 10, 0}, Vector3::Down(), 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider, leftBox);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 3.25f, 1e-3f) << "child boxes are scaled with the body (0.5 m)";

    engine->RunFrames(100);
    // Each end is 0.5 m high, so the centre rests at half of that.
    EXPECT_NEAR(root.transform().Position().y, 0.25f, 0.02f) << "rests on its two ends";
    EXPECT_NEAR(left->Position().x, -1.0f, 0.02f);
    auto* probe = root.GetComponent<ContactProbe>();
    ASSERT_EQ(probe->entries.size(), 1u) << "one pair: the body and the floor";
    EXPECT_EQ(left->gameObject().GetComponent<ContactProbe>()->entries.size(), 0u)
        << "child objects of a body get no callbacks";
    const Collision& c = probe->entries[0].collision;
    EXPECT_GE(c.contacts.size(), 2u) << "both ends touch";
    bool sawLeft = false, sawRight = false;
    for (const ContactPoint& p : c.contacts) {
        sawLeft |= p.thisCollider == leftBox;
        sawRight |= &p.thisCollider->gameObject() == &root.transform().Find("Right")->gameObject();
    }
    EXPECT_TRUE(sawLeft && sawRight);
    // The fall from 3 m to 0.25 m is 2.75 m, which gives about 7.35 m/s; at 1 kg the impulse has
    // the same number.
    EXPECT_NEAR(c.impulse.y, 1.0f * std::sqrt(2 * 9.81f * 2.75f), 0.25f)
        << "the impulses of both ends add up";
}

TEST_F(CompoundTest, CollidersMoveBetweenBodiesAndStaticAsBodiesComeAndGo) {
    Rigidbody* rb = Dumbbell({0, 3, 0});
    Collider* leftBox = rb->transform().Find("Left")->gameObject().GetComponent<Collider>();
    rb->SetEnabled(false);
    EXPECT_EQ(leftBox->AttachedRigidbody(), nullptr);
    // A body still falling would drop about 0.8 m in these 20 steps.
    engine->RunFrames(20);
    EXPECT_NEAR(rb->transform().Position().y, 3.0f, 1e-5f)
        << "without its body the shape is static";
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({-1, 10, 0}, Vector3::Down(), 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);

    // A body on the child itself takes that child's collider.
    Rigidbody* own = leftBox->gameObject().AddComponent<Rigidbody>();
    // Enabling the root body again must not take back the left collider, which now belongs to the
    // body on its own object.
    rb->SetEnabled(true);
    EXPECT_EQ(leftBox->AttachedRigidbody(), own);
    engine->RunFrames(30);
    // Thirty steps of free fall cover about 1.8 m, from 3 m to roughly 1.2 m.
    EXPECT_LT(rb->transform().Position().y, 2.0f) << "the root body falls with its right end";
    Object::Destroy(&rb->transform().Find("Right")->gameObject());
    engine->RunFrames(2);
    // This test makes no floor, so the ray down through the right end's old column has nothing
    // else to hit.
    EXPECT_TRUE(Physics::RaycastAll({1, 10, 0}, Vector3::Down(), 30).empty())
        << "the destroyed end is gone";
}

TEST_F(CompoundTest, MovingAChildColliderByHandReshapesItsBody) {
    Rigidbody* rb = Dumbbell({0, 3, 0});
    // Kinematic holds the root at its place, so the ray positions below can be worked out from the
    // local offsets.
    rb->SetIsKinematic(true);
    engine->RunFrames(2);
    Transform* left = rb->transform().Find("Left");
    // A local z of 2 under the root's scale of 2 is 4 m in the world, where the next ray goes
    // down.
    left->SetLocalPosition({-0.5f, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-1, 10, 4}, Vector3::Down(), 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider, left->gameObject().GetComponent<Collider>());
    EXPECT_FALSE(Physics::Raycast({-1, 10, 0}, Vector3::Down(), 20, Physics::AllLayers, hit));
    // The box grows from 0.5 m to 1 m along x and now spans -1.5 to -0.5; the ray at -1.4 would
    // have missed the old one.
    left->SetLocalScale({2, 1, 1});
    ASSERT_TRUE(Physics::Raycast({-1.4f, 10, 4}, Vector3::Down(), 20, Physics::AllLayers, hit))
        << "a new scale rebuilds the child's shape";
}

}  // namespace
