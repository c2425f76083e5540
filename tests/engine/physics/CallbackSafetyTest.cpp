/*
 * Runs a table of world changes from inside contact callbacks and checks where the boxes end up.
 * Each case builds a new engine and floor, drops three boxes whose ContactProbe calls the case's
 * reaction, runs 120 frames and compares each box with the expected result. The finalY value
 * selects the check: NaN for a destroyed box, anything below -50 for one that fell through,
 * otherwise a resting height.
 */
#include <functional>

#include "engine/core/Object.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class CallbackSafetyTest : public PhysicsTest {};

// Three boxes land in the same step; the first callback of each box changes the world. Every
// change must be safe (ASan checks) and take effect as documented.
TEST_F(CallbackSafetyTest, ChangingTheWorldInsideContactCallbacksIsSafe) {
    using React = std::function<void(ContactProbe&, const Collision&)>;
    struct Case {
        const char* name;
        React react;
        // Height the boxes end at (NaN: they are gone), checked after the run.
        float finalY;
    };
    // The reactions below capture this lambda by reference, so it has to outlive the table of
    // cases.
    auto self = [](ContactProbe& p) -> GameObject& { return p.gameObject(); };
    const Case cases[] = {
        {"destroy self", [&](ContactProbe& p, const Collision&) { Object::Destroy(&self(p)); },
         NAN},
        {"destroy the floor",
         [](ContactProbe&, const Collision& c) { Object::Destroy(c.gameObject); }, -100.0f},
        {"deactivate self", [&](ContactProbe& p, const Collision&) { self(p).SetActive(false); },
         0.5f},
        {"disable body",
         [&](ContactProbe& p, const Collision&) {
             // With its body gone the box's collider stays behind as a static one, so the box
             // keeps the height it landed at.
             self(p).GetComponent<Rigidbody>()->SetEnabled(false);
         },
         0.5f},
        {"destroy body",
         [&](ContactProbe& p, const Collision&) {
             Object::Destroy(self(p).GetComponent<Rigidbody>());
         },
         0.5f},
        {"disable collider",
         [&](ContactProbe& p, const Collision&) {
             // The body stays dynamic but has nothing left to touch the floor with, so gravity
             // carries it on down.
             self(p).GetComponent<BoxCollider>()->SetEnabled(false);
         },
         -100.0f},
        {"destroy collider",
         [&](ContactProbe& p, const Collision&) {
             Object::Destroy(self(p).GetComponent<BoxCollider>());
         },
         -100.0f},
        {"become trigger",
         [&](ContactProbe& p, const Collision&) {
             self(p).GetComponent<BoxCollider>()->SetIsTrigger(true);
         },
         -100.0f},
        {"make kinematic and move",
         [&](ContactProbe& p, const Collision&) {
             // Kinematic comes first so that gravity no longer pulls the box back after the move:
             // 0.5 m at landing plus 2 m gives 2.5 m.
             self(p).GetComponent<Rigidbody>()->SetIsKinematic(true);
             self(p).transform().SetPosition(self(p).transform().Position() + Vector3{0, 2, 0});
         },
         2.5f},
        {"spawn a body",
         [this](ContactProbe& p, const Collision&) {
             // The spawned sphere can drop onto this box and call the reaction again; without this
             // test each such contact could spawn another.
             if (p.entries.size() == 1)
                 MakeSphere("Spawned", p.transform().Position() + Vector3{0, 3, 0}, 0.2f, 1);
         },
         0.5f},
    };
    for (const Case& c : cases) {
        MakeEngine(0.02f);
        MakeFloor();
        // Some reactions destroy the box, so a Ref is kept, which tests false afterwards where a
        // raw pointer would dangle.
        std::vector<Ref<GameObject>> boxes;
        for (int i = 0; i < 3; ++i) {
            // Boxes 1 m wide at x = 0, 2 and 4 never touch each other on the way down, and equal
            // heights make them land together.
            Rigidbody* box = MakeBox("Box", {i * 2.0f, 2.5f, 0}, {1, 1, 1}, 1.0f);
            box->gameObject().AddComponent<ContactProbe>()->react = c.react;
            boxes.emplace_back(&box->gameObject());
        }
        engine->RunFrames(120);
        for (const Ref<GameObject>& b : boxes) {
            if (std::isnan(c.finalY)) {
                EXPECT_FALSE(b) << c.name;
                continue;
            }
            ASSERT_TRUE(b) << c.name;
            // The -100 in the table is only a marker; the box merely has to be below -2 m, under
            // the floor.
            if (c.finalY < -50)
                EXPECT_LT(b->transform().Position().y, -2.0f) << c.name << ": falls through";
            else
                EXPECT_NEAR(b->transform().Position().y, c.finalY, 0.1f)
                    << c.name << " (frozen at the landing step)";
        }
    }
}

}  // namespace
