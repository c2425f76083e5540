#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestFolder.h"

// Records every OnCollisionEnter of its object (a copy of the collision and the step it came
// in) and runs an optional reaction inside the callback.
class ContactProbe : public Component {
    RUBBLE_COMPONENT(ContactProbe)

public:
    struct Entry {
        Collision collision;
        uint64_t step = 0;
    };
    std::vector<Entry> entries;
    std::function<void(ContactProbe&, const Collision&)> react;

    void OnCollisionEnter(const Collision& c) override;
};

// Writes down the body's velocity at every FixedUpdate (before the physics step).
class VelocityProbe : public Component {
    RUBBLE_COMPONENT(VelocityProbe)

public:
    std::vector<Vector3> velocities;

protected:
    void FixedUpdate() override;
};

// A fresh headless engine per test whose frames are one physics step (0.02 s) long.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEngine(0.02f); }
    void TearDown() override { engine.reset(); }

    void MakeEngine(float frameTime);
    PhysicsWorld& World() { return engine->Module<PhysicsWorld>(); }
    // A static box 40 × 1 × 40 m whose top face is at height top.
    GameObject* MakeFloor(float top = 0.0f, const std::string& name = "Floor");
    // A box body of the given size and mass.
    Rigidbody* MakeBox(const std::string& name, const Vector3& position, const Vector3& size,
                       float mass);
    // A sphere body.
    Rigidbody* MakeSphere(const std::string& name, const Vector3& position, float radius,
                          float mass);

    // The engine's content folder (scene files a test writes).
    TestFolder folder{"physics"};
    std::unique_ptr<Engine> engine;
};
