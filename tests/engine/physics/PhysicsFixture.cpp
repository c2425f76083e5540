/*
 * Implements the shared base of the physics tests: the engine's setup, helpers that build floors,
 * boxes and spheres, and two probe components that record what happens during a step. Objects are
 * created in the engine that is current, so MakeEngine comes before the helpers.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/FieldTraits.h"

RUBBLE_REGISTER_COMPONENT(ContactProbe, Component, [](TypeInfo&) {})
RUBBLE_REGISTER_COMPONENT(VelocityProbe, Component, [](TypeInfo&) {})

void ContactProbe::OnCollisionEnter(const Collision& c) {
    // The entry is stored before react runs, so a reaction can already find its own contact in
    // entries.
    entries.push_back({c, Engine::Current().Module<PhysicsWorld>().StepCount()});
    if (react) react(*this, c);
}

void VelocityProbe::FixedUpdate() {
    // The body is looked up at each call, so the probe may be added before the Rigidbody; until
    // there is one, nothing is recorded.
    if (auto* rb = gameObject().GetComponent<Rigidbody>()) velocities.push_back(rb->Velocity());
}

void PhysicsTest::MakeEngine(float frameTime) {
    // The old engine must be gone before the next is built; the assignment below alone would
    // construct the new one while the old still lived.
    engine.reset();
    EngineConfig cfg;
    cfg.fixedFrameTime = frameTime;
    cfg.headless = true;
    cfg.contentDir = folder.Path().string();
    engine = std::make_unique<Engine>(cfg);
}

GameObject* PhysicsTest::MakeFloor(float top, const std::string& name) {
    GameObject* floor = GameObject::Create(name);
    // The box is 1 m thick, so its centre lies half a metre under the top: top 0 gives y -0.5.
    floor->transform().SetPosition({0, top - 0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    return floor;
}

Rigidbody* PhysicsTest::MakeBox(const std::string& name, const Vector3& position,
                                const Vector3& size, float mass) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}

Rigidbody* PhysicsTest::MakeSphere(const std::string& name, const Vector3& position, float radius,
                                   float mass) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
}
