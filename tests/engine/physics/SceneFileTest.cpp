/*
 * Takes physics components through a whole round trip: scene JSON is written to the engine's
 * content folder, loaded, simulated, saved again and cloned. Field values are checked right after
 * loading. The frames that follow show that the loaded mesh, colliders and hinge also work in the
 * simulation. The saved JSON and the clone are then checked against the values that were put in.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSerializer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class SceneFileTest : public PhysicsTest {
protected:
    // Creates missing parent folders first, since opening an ofstream does not. The temporary
    // stream closes at the end of its statement, so the text is complete on disk before a scene is
    // loaded.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path p = engine->ContentPath(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
};

TEST_F(SceneFileTest, PhysicsComponentsLoadSaveAndCloneWithTheirFields) {
    // A room floor as a triangle mesh and a prop with two colliders and a hinge.
    Write("scenes/Room.json", R"({"objects": [
        {"id": 1, "name": "Room", "layer": 9, "components": [{"type": "MeshCollider", "convex": false,
            "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]], "indices": [0, 2, 1, 0, 3, 2, 7, 1, 2]}]},
        {"id": 2, "name": "Prop", "position": [0, 2, 0], "components": [
            {"type": "Rigidbody", "mass": 3.5, "drag": 0.5, "isKinematic": false, "interpolation": "None",
             "collisionDetection": "ContinuousDynamic", "constraints": 112, "centerOfMass": [0, -0.1, 0]},
            {"type": "BoxCollider", "size": [1, 0.5, 1], "center": [0, 0.25, 0], "friction": 0.2},
            {"type": "CapsuleCollider", "radius": 0.1, "height": 0.8, "direction": 2, "isTrigger": true}]},
        {"id": 3, "name": "Frame", "position": [3, 4, 0], "components": [{"type": "Rigidbody", "isKinematic": true}]},
        {"id": 4, "name": "Door", "position": [3.5, 4, 0], "components": [
            {"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1, 0.1, 1]},
            {"type": "HingeJoint", "axis": [0, 0, 1], "anchor": [-0.5, 0, 0], "useLimits": true,
             "minAngle": -10, "maxAngle": 20, "connectedBody": {"ref": 3}}]}]})");
    // Capturing starts before the load, so a message from either loading or simulating is caught.
    // The room's nine indices make three triangles, and the last one names vertex 7 although there
    // are only four.
    LogCapture log;
    Scene* scene = SceneManager::LoadSceneNow("Room", LoadSceneMode::Additive);
    ASSERT_NE(scene, nullptr);
    // Root objects are expected in file order: Room 0, Prop 1, Frame 2, Door 3.
    GameObject* prop = scene->RootObjects()[1];
    auto* rb = prop->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->Mass(), 3.5f);
    EXPECT_EQ(rb->CollisionDetection(), CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(rb->Interpolation(), RigidbodyInterpolation::None);
    // The file gives the constraints as the number 112, which must equal the FreezeRotation value.
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_FLOAT_EQ(prop->GetComponent<BoxCollider>()->Friction(), 0.2f);
    EXPECT_EQ(prop->GetComponent<CapsuleCollider>()->Direction(), 2);
    auto* hinge = scene->RootObjects()[3]->GetComponent<HingeJoint>();
    // The reference in the file holds the id of the object Frame, and loading must turn it into
    // that object's Rigidbody.
    EXPECT_EQ(hinge->ConnectedBody(), scene->RootObjects()[2]->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(hinge->MaxAngle(), 20.0f);

    // In these 1.2 s the prop drops 2 m. Its box is centred 0.25 up and is 0.5 high, so the bottom
    // is level with the object's origin, which therefore ends at 0. The capsule is a trigger and
    // does not carry it.
    engine->RunFrames(60);
    EXPECT_TRUE(log.Contains("skipped 1 bad triangle")) << "the out-of-range index is reported";
    EXPECT_NEAR(prop->transform().Position().y, 0.0f, 0.05f)
        << "the box (centred 0.25 up) rests on the mesh floor";
    EXPECT_TRUE(hinge->IsActive());
    // The anchor puts the hinge at the door's left edge, (3, 4, 0), where Frame is. Sinking on the
    // right is a negative turn about +Z, so the door stops at -10 and not at 20.
    EXPECT_NEAR(hinge->Angle(), -10.0f, 2.0f) << "the door hangs against its lower limit";

    nlohmann::json saved = SceneSerializer::Save({prop});
    // Components are saved in the order they were listed: the Rigidbody is 0 and the box 1. The
    // detection mode is written as a name, the constraints as a number.
    const nlohmann::json& comps = saved["objects"][0]["components"];
    EXPECT_EQ(comps[0]["collisionDetection"], "ContinuousDynamic");
    EXPECT_EQ(comps[0]["constraints"], 112);
    // 1.0 and 0.5 are exact in float and double, so comparing for equality works here.
    EXPECT_EQ(comps[1]["size"], nlohmann::json({1.0, 0.5, 1.0}));

    GameObject* clone = GameObject::Instantiate(*prop, {10, 3, 0}, Quaternion::Identity());
    auto* cloneRb = clone->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(cloneRb->Mass(), 3.5f);
    // The mesh floor ends at x 5 and the clone starts at x 10, so nothing is under it.
    engine->RunFrames(60);
    EXPECT_LT(clone->transform().Position().y, -1.0f) << "off the room's edge, the clone falls";
}

}  // namespace
