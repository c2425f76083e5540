/*
 * Checks the static Physics queries (rays, overlaps and sphere casts) against small scenes whose
 * distances can be worked out by hand. Some queries run before any frame, so they must see
 * colliders as they were just created or moved. Others run after the simulation has let bodies
 * fall or settle. Layer masks, triggers and a start inside a collider are covered along the way.
 */
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, TriggerIsNotSolidButOverlapFindsIt) {
    MakeFloor();
    GameObject* zone = GameObject::Create("Zone");
    zone->transform().SetPosition({0, 2, 0});
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->SetSize({4, 0.5f, 4});
    zoneBox->SetIsTrigger(true);
    auto* zoneProbe = zone->AddComponent<ContactProbe>();
    Rigidbody* ball = MakeSphere("Ball", {0, 4, 0}, 0.25f, 1.0f);
    auto* ballProbe = ball->gameObject().AddComponent<ContactProbe>();

    // The sphere reaches down to y 2.0, inside the zone's span of 1.75 to 2.25. The ball's lowest
    // point is 3.75 and the floor's top is 0, so neither is touched.
    std::vector<Collider*> found = Physics::OverlapSphere({0, 2.5f, 0}, 0.5f);
    ASSERT_EQ(found.size(), 1u) << "triggers are found by overlaps (the floor is out of reach)";
    EXPECT_EQ(found[0], zoneBox);
    engine->RunFrames(100);
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.02f)
        << "the ball fell through the trigger to the floor";
    EXPECT_TRUE(zoneProbe->entries.empty()) << "a trigger gets no contact callbacks";
    ASSERT_EQ(ballProbe->entries.size(), 1u);
    EXPECT_EQ(ballProbe->entries[0].collision.gameObject->Name(), "Floor");

    RaycastHit hit;
    // The ray meets the zone's top at 2.25 before the ball, which now lies on the floor below it.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), 10, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider, zoneBox) << "rays hit triggers by default";
    // The last argument leaves triggers out, so the same ray goes on to the ball.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), 10, Physics::AllLayers, hit, false));
    EXPECT_EQ(hit.collider, ball->gameObject().GetComponent<SphereCollider>())
        << "unless told not to";
}

TEST_F(QueryTest, RaycastHitsTheNearestColliderOnTheMaskedLayers) {
    // Three walls along +Z on layers 3, 4 and 5, the middle one a body.
    GameObject* near = GameObject::Create("Near");
    near->transform().SetPosition({0, 0, 5});
    near->AddComponent<BoxCollider>()->SetSize({2, 2, 1});
    near->SetLayer(3);
    Rigidbody* middle = MakeBox("Middle", {0, 0, 10}, {2, 2, 2}, 1.0f);
    middle->SetUseGravity(false);
    middle->gameObject().SetLayer(4);
    GameObject* far = GameObject::Create("Far");
    far->transform().SetPosition({0, 0, 20});
    // Turning a sphere does not change its surface, so the expected values stay the same. A normal
    // left in the collider's local space would come out 45 degrees off.
    far->transform().SetEulerAngles({0, 45, 0});
    far->AddComponent<SphereCollider>()->SetRadius(1.0f);
    far->SetLayer(5);
    // Starting half a metre up makes the ray strike the sphere off centre, so its normal has a y
    // part to check.
    const Vector3 origin{0, 0.5f, 0};

    struct Case {
        uint32_t mask;
        float maxDistance;
        const char* expect;  // null: no hit
        float distance;
        Vector3 normal;
    };
    // For Far the ray passes 0.5 above the centre of a unit sphere at z 20. It enters at 20 -
    // sqrt(0.75), about 19.134, so a limit of 18 falls short. The mask for layer 7 matches no
    // collider here.
    const Case cases[] = {
        {Physics::AllLayers, 100, "Near", 4.5f, {0, 0, -1}},
        {~(1u << 3), 100, "Middle", 9.0f, {0, 0, -1}},
        {1u << 5,
         100,
         "Far",
         19.0f + (1.0f - std::sqrt(1.0f - 0.25f)),
         {0, 0.5f, -std::sqrt(0.75f)}},
        {1u << 5, 18, nullptr, 0, {}},
        {1u << 7, 100, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must come back in metres, so Near is at
        // 4.5 and not 2.25.
        bool got = Physics::Raycast(origin, {0, 0, 2}, c.maxDistance, c.mask, hit);
        ASSERT_EQ(got, c.expect != nullptr) << "mask " << c.mask;
        // A miss leaves nothing to compare, and c.expect is null there, so it must not reach the
        // string checks below.
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject().Name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.expect;
        EXPECT_NEAR(hit.point.z, origin.z + c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, origin.y, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 2e-3f) << c.expect;
        // Near and Far have colliders but no Rigidbody, so their hits carry a null body.
        EXPECT_EQ(hit.rigidbody, std::string(c.expect) == "Middle" ? middle : nullptr);
    }
    std::vector<RaycastHit> all = Physics::RaycastAll(origin, Vector3::Forward(), 100);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().Name(), "Near");
    EXPECT_EQ(all[1].collider->gameObject().Name(), "Middle");
    EXPECT_EQ(all[2].collider->gameObject().Name(), "Far");

    // A moved body is found where it is now, before any step.
    middle->transform().SetPosition({0, 0, 12});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::Forward(), 100, 1u << 4, hit));
    // The cube is 2 m deep, so its near face is 1 m before its centre at 12.
    EXPECT_NEAR(hit.distance, 11.0f, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereListsEveryTouchedColliderOnceInCreationOrder) {
    MakeFloor();
    Rigidbody* a = MakeSphere("A", {1, 0.5f, 0}, 0.5f, 1);
    Rigidbody* b = MakeBox("B", {-1, 0.5f, 0}, {1, 1, 1}, 1);
    Rigidbody* far = MakeSphere("Far", {5, 0.5f, 0}, 0.5f, 1);
    b->gameObject().SetLayer(6);
    engine->RunFrames(2);
    // With a radius of 1.2 the sphere reaches A and B, whose nearest points are 0.5 m away, and
    // the floor 0.5 m below. Far starts at x 4.5.
    std::vector<Collider*> hits = Physics::OverlapSphere({0, 0.5f, 0}, 1.2f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0]->gameObject().Name(), "Floor");
    EXPECT_EQ(hits[1], a->gameObject().GetComponent<Collider>());
    EXPECT_EQ(hits[2], b->gameObject().GetComponent<Collider>());
    EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.2f, 1u << 6).size(), 1u);
    // This sphere spans heights 2 to 4, above everything in the scene.
    EXPECT_EQ(Physics::OverlapSphere({0, 3, 0}, 1.0f).size(), 0u);
    (void)far;
}

TEST_F(QueryTest, SphereCastMeetsWhatTheSweptSphereTouchesFirst) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 0, 10});
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
    GameObject* post = GameObject::Create("Post");
    // The post's surface is 0.6 m from the path along Z. That lets the ray and the 0.5 m sphere
    // pass, while the 0.7 m sphere touches it.
    post->transform().SetPosition({0.8f, 0, 5});
    post->AddComponent<SphereCollider>()->SetRadius(0.2f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::Forward(), 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Wall") << "a thin ray misses the post";
    ASSERT_TRUE(
        Physics::SphereCast({0, 0, 0}, 0.7f, Vector3::Forward(), 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Post") << "a fat sphere clips it";
    // Contact comes when the centres are 0.7 + 0.2 = 0.9 m apart: 5 - sqrt(0.81 - 0.64), about
    // 4.59.
    EXPECT_LT(hit.distance, 5.0f);
    EXPECT_NEAR(Vector3::Distance(hit.point, {0.8f, 0, 5}), 0.2f, 0.01f)
        << "the point is on the post's surface";
    ASSERT_TRUE(
        Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::Forward(), 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Wall");
    // The distance is how far the sphere's centre travels: the wall's face is at 9.5 and the
    // radius is 0.5.
    EXPECT_NEAR(hit.distance, 9.0f, 0.01f) << "stops half a metre before the wall face";
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The ray starts at the wall's centre and the post lies behind it, so there is nothing else to
    // hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, Vector3::Forward(), 20, Physics::AllLayers, hit))
        << "a ray starting inside a collider does not hit it";
}

}  // namespace
