/*
 * Simulates one random pile of bodies twice and demands the same bits in every final pose. Run
 * builds the scene, steps it for two seconds and flattens the poses; the test compares the two
 * arrays. Run does not seed the generator itself, so the comparison relies on MakeEngine leaving
 * it in the same state each time.
 */
#include <cstring>

#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class DeterminismTest : public PhysicsTest {
protected:
    // A pile of mixed bodies placed from the seeded generator, with contact callbacks that push
    // what they touch; returns every pose after two seconds, flattened.
    std::vector<float> Run() {
        MakeEngine(1.0f / 60.0f);
        MakeFloor();
        // Raw pointers hold until the poses are read because nothing in the run destroys a body.
        std::vector<Transform*> bodies;
        for (int i = 0; i < 40; ++i) {
            GameObject* go = GameObject::Create("B" + std::to_string(i));
            go->transform().SetPosition({Random::Range(-2.0f, 2.0f), Random::Range(1.0f, 6.0f),
                                         Random::Range(-2.0f, 2.0f)});
            go->transform().SetRotation(Random::Rotation());
            switch (i % 4) {
                case 0:
                    go->AddComponent<BoxCollider>()->SetSize({0.4f, 0.3f, 0.6f});
                    break;
                case 1:
                    go->AddComponent<SphereCollider>()->SetRadius(0.25f);
                    break;
                case 2:
                    go->AddComponent<CapsuleCollider>()->SetRadius(0.15f);
                    break;
                default:
                    go->AddComponent<MeshCollider>()->SetVertices(
                        {{0, 0.3f, 0}, {0.3f, -0.2f, 0}, {-0.3f, -0.2f, 0.2f}, {0, -0.2f, -0.3f}});
            }
            go->AddComponent<Rigidbody>()->SetMass(Random::Range(0.5f, 3.0f));
            // The callbacks draw from the same generator, so a changed callback order hands out
            // different pushes and the poses drift apart. That makes the order of contacts part of
            // what is tested.
            go->AddComponent<ContactProbe>()->react = [](ContactProbe&, const Collision& c) {
                // The floor has no body, so only contacts between two bodies push.
                if (c.rigidbody) c.rigidbody->AddForce(Random::OnUnitSphere(), ForceMode::Impulse);
            };
            bodies.push_back(&go->transform());
        }
        engine->RunSeconds(2.0f);
        std::vector<float> poses;
        for (Transform* t : bodies) {
            Vector3 p = t->Position();
            Quaternion q = t->Rotation();
            // Seven floats per body, 280 in all; the height check in the test steps through them
            // with the same stride.
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    }
};

TEST_F(DeterminismTest, TheSameSceneGivesBitIdenticalPoses) {
    std::vector<float> first = Run();
    std::vector<float> second = Run();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Something did happen: the bodies moved from where they were placed and settled apart.
    float spread = 0;
    // Index i + 1 is a body's y, so this sums the heights; they start between 1 and 6 m, and the
    // mean over 40 bodies must end below 1 m.
    for (size_t i = 0; i < first.size(); i += 7) spread += std::fabs(first[i + 1]);
    EXPECT_LT(spread / 40, 1.0f) << "they fell";
}

}  // namespace
