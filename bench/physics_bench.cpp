// Steps a furnished room through the engine (game objects, Rigidbody, colliders, engine Tick at
// a fixed 0.02 s frame) and the same bodies through a Bullet world built directly, and prints
// the ratio of the two times over the same number of steps:
//   physics_bench                    Google Benchmark runs of both sides, then the ratio line
//   physics_bench --side=engine|raw  one untimed run of one side (for callgrind, see
//                                    docs/physics.md); the stepping is in StepEngineSide /
//                                    StepRawSide
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr int kSteps = 250;  // five seconds of game time
constexpr float kStep = 0.02f;

// ---- The room, described once for both sides -------------------------------------------------

enum class Shape { Box, Sphere, Capsule, Hull };

struct BodySpec {
    Shape shape;
    Vector3 size;  // box: edge lengths; sphere: x = radius; capsule: x = radius, y = total height
    std::vector<Vector3> points;  // hull points
    float mass;
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
    bool continuous;
};

struct RoomSpec {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<BodySpec> bodies;
};

// A small deterministic generator (the bench runs without an engine on the raw side).
struct Dice {
    uint32_t s = 2463534242u;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xFFFFFF) / float(0xFFFFFF);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

void AddQuad(RoomSpec& r, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    int base = static_cast<int>(r.vertices.size());
    r.vertices.insert(r.vertices.end(), {a, b, c, d});
    r.indices.insert(r.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A 12 × 12 m room 3 m high: a tiled floor, four walls, a low stage and a ramp.
void BuildRoomMesh(RoomSpec& r) {
    const float half = 6.0f, height = 3.0f;
    const int tiles = 12;
    float t = 2 * half / tiles;
    for (int i = 0; i < tiles; ++i)
        for (int j = 0; j < tiles; ++j) {
            float x = -half + i * t, z = -half + j * t;
            AddQuad(r, {x, 0, z}, {x, 0, z + t}, {x + t, 0, z + t}, {x + t, 0, z});
        }
    for (int i = 0; i < tiles; ++i) {
        float a = -half + i * t, b = a + t;
        AddQuad(r, {a, 0, half}, {a, height, half}, {b, height, half}, {b, 0, half});
        AddQuad(r, {a, 0, -half}, {b, 0, -half}, {b, height, -half}, {a, height, -half});
        AddQuad(r, {half, 0, a}, {half, 0, b}, {half, height, b}, {half, height, a});
        AddQuad(r, {-half, 0, a}, {-half, height, a}, {-half, height, b}, {-half, 0, b});
    }
    // Stage: a 3 × 2 m block 0.4 m high against the far wall, and a ramp up to it.
    AddQuad(r, {-1.5f, 0.4f, 4}, {-1.5f, 0.4f, 6}, {1.5f, 0.4f, 6}, {1.5f, 0.4f, 4});
    AddQuad(r, {-1.5f, 0, 4}, {-1.5f, 0.4f, 4}, {1.5f, 0.4f, 4}, {1.5f, 0, 4});
    AddQuad(r, {1.5f, 0, 4}, {1.5f, 0.4f, 4}, {1.5f, 0.4f, 6}, {1.5f, 0, 6});
    AddQuad(r, {-1.5f, 0, 6}, {-1.5f, 0.4f, 6}, {-1.5f, 0.4f, 4}, {-1.5f, 0, 4});
    AddQuad(r, {-4, 0, 2}, {-4, 0.4f, 4}, {-2, 0.4f, 4}, {-2, 0, 2});
}

std::vector<Vector3> HullPoints(Dice& d, float extent, int count) {
    std::vector<Vector3> p;
    for (int i = 0; i < count; ++i)
        p.push_back(
            {d.Range(-extent, extent), d.Range(-extent, extent) * 0.7f, d.Range(-extent, extent)});
    return p;
}

// Unit length as the engine's transforms store it, so both sides start from the same bits.
Quaternion RandomRotation(Dice& d) {
    return Quaternion::Euler(d.Range(0, 360), d.Range(0, 360), d.Range(0, 360)).Normalized();
}

const RoomSpec& Room() {
    static const RoomSpec room = [] {
        RoomSpec r;
        BuildRoomMesh(r);
        Dice d;
        // 150 props in three layers of a 10 × 5 grid over the near half of the room, a few of
        // them thrown fast across it.
        for (int i = 0; i < 150; ++i) {
            BodySpec b;
            b.shape = static_cast<Shape>(i % 4);
            switch (b.shape) {
                case Shape::Box:
                    b.size = {d.Range(0.25f, 0.7f), d.Range(0.2f, 0.6f), d.Range(0.25f, 0.7f)};
                    break;
                case Shape::Sphere:
                    b.size = {d.Range(0.12f, 0.3f), 0, 0};
                    break;
                case Shape::Capsule:
                    b.size = {d.Range(0.08f, 0.15f), d.Range(0.4f, 0.8f), 0};
                    break;
                case Shape::Hull:
                    b.points = HullPoints(d, d.Range(0.15f, 0.3f), 14);
                    break;
            }
            b.mass = d.Range(0.5f, 15.0f);
            int cell = i % 50, layer = i / 50;
            b.position = {-5.0f + (cell % 10) * 1.1f, 0.5f + layer * 1.0f,
                          -5.0f + (cell / 10) * 1.0f};
            b.rotation = RandomRotation(d);
            b.continuous = i % 15 == 0;
            b.velocity = b.continuous ? Vector3{d.Range(-3, 3), d.Range(0, 2), 15} : Vector3{};
            r.bodies.push_back(std::move(b));
        }
        // 600 loose pieces of broken props in three clusters over the far half, flying apart.
        for (int i = 0; i < 600; ++i) {
            BodySpec b;
            b.shape = i % 3 == 0 ? Shape::Hull : Shape::Box;
            if (b.shape == Shape::Box)
                b.size = {d.Range(0.06f, 0.14f), d.Range(0.04f, 0.1f), d.Range(0.06f, 0.14f)};
            else
                b.points = HullPoints(d, d.Range(0.04f, 0.08f), 8);
            b.mass = d.Range(0.05f, 0.4f);
            int cluster = i / 200, k = i % 200;
            Vector3 centre{-3.0f + cluster * 3.0f, 1.4f, 2.5f};
            b.position = centre + Vector3{(k % 5 - 2) * 0.3f, (k / 25 - 3.5f) * 0.3f,
                                          (k / 5 % 5 - 2) * 0.3f};
            b.rotation = RandomRotation(d);
            b.velocity = (b.position - centre) * 2.0f;
            b.continuous = false;
            r.bodies.push_back(std::move(b));
        }
        return r;
    }();
    return room;
}

// Solid slabs behind the floor and the walls of the mesh (Bullet's triangles have no thickness:
// small pieces that cross one in a step fall through; the content rule for rooms, see docs).
struct Slab {
    Vector3 centre;
    Vector3 size;
};

const std::vector<Slab>& Slabs() {
    static const std::vector<Slab> slabs = {
        {{0, -0.5f, 0}, {13, 1, 13}},       {{0, 1.5f, 6.25f}, {13, 3, 0.5f}},
        {{0, 1.5f, -6.25f}, {13, 3, 0.5f}}, {{6.25f, 1.5f, 0}, {0.5f, 3, 13}},
        {{-6.25f, 1.5f, 0}, {0.5f, 3, 13}},
    };
    return slabs;
}

// ---- The engine side -------------------------------------------------------------------------

std::unique_ptr<Engine> BuildEngineScene() {
    EngineConfig cfg;
    cfg.fixedFrameTime = kStep;
    cfg.headless = true;
    auto engine = std::make_unique<Engine>(cfg);
    const RoomSpec& spec = Room();
    GameObject* level = GameObject::Create("Level");
    GameObject* room = GameObject::Create("Room", &level->transform());
    auto* mesh = room->AddComponent<MeshCollider>();
    mesh->SetConvex(false);
    mesh->SetMesh(spec.vertices, spec.indices);
    // Bullet's triangles have no thickness: small pieces that cross one in a step fall through.
    // A solid slab under the floor catches them (the content rule for rooms, see docs).
    for (const Slab& s : Slabs()) {
        GameObject* slab = GameObject::Create("Slab", &level->transform());
        slab->transform().SetPosition(s.centre);
        slab->AddComponent<BoxCollider>()->SetSize(s.size);
    }
    for (const BodySpec& b : spec.bodies) {
        GameObject* go = GameObject::Create("Body", &level->transform());
        go->transform().SetPositionAndRotation(b.position, b.rotation);
        switch (b.shape) {
            case Shape::Box:
                go->AddComponent<BoxCollider>()->SetSize(b.size);
                break;
            case Shape::Sphere:
                go->AddComponent<SphereCollider>()->SetRadius(b.size.x);
                break;
            case Shape::Capsule: {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->SetRadius(b.size.x);
                c->SetHeight(b.size.y);
                break;
            }
            case Shape::Hull:
                go->AddComponent<MeshCollider>()->SetVertices(b.points);
                break;
        }
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(b.mass);
        if (b.continuous) rb->SetCollisionDetection(CollisionDetectionMode::ContinuousDynamic);
        rb->SetVelocity(b.velocity);
    }
    // The first frame builds the Bullet objects; stepping is timed from the next one.
    engine->Tick();
    return engine;
}

__attribute__((noinline)) void StepEngineSide(Engine& engine, int steps) {
    for (int i = 0; i < steps; ++i) engine.Tick();
}

// ---- The raw Bullet side ---------------------------------------------------------------------

btScalar Average(const btCollisionObject* a, const btCollisionObject* b, bool friction) {
    return friction ? (a->getFriction() + b->getFriction()) * 0.5f
                    : (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// The same bodies the engine makes, built the way a Bullet user would (same shapes and margins,
// masses, damping, sleep thresholds, continuous detection and material combining).
struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btTriangleMesh mesh;
    std::unique_ptr<btBvhTriangleMeshShape> roomShape;
    btCollisionObject room;
    std::vector<std::unique_ptr<btCollisionObject>> slabs;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawWorld() {
        gCalculateCombinedFrictionCallback = [](const btCollisionObject* a,
                                                const btCollisionObject* b) {
            return Average(a, b, true);
        };
        gCalculateCombinedRestitutionCallback = [](const btCollisionObject* a,
                                                   const btCollisionObject* b) {
            return Average(a, b, false);
        };
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        const RoomSpec& spec = Room();
        auto v = [&](int i) {
            const Vector3& p = spec.vertices[static_cast<size_t>(i)];
            return btVector3(p.x, p.y, p.z);
        };
        for (size_t i = 0; i + 2 < spec.indices.size(); i += 3)
            mesh.addTriangle(v(spec.indices[i]), v(spec.indices[i + 1]), v(spec.indices[i + 2]),
                             false);
        roomShape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
        room.setCollisionShape(roomShape.get());
        room.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        room.setFriction(0.6f);
        world.addCollisionObject(&room, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        room.setActivationState(ISLAND_SLEEPING);  // as addRigidBody does for static bodies
        for (const Slab& s : Slabs()) {
            auto box =
                std::make_unique<btBoxShape>(btVector3(s.size.x / 2, s.size.y / 2, s.size.z / 2));
            box->setMargin(0.04f);
            auto slab = std::make_unique<btCollisionObject>();
            slab->setCollisionShape(box.get());
            slab->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                btVector3(s.centre.x, s.centre.y, s.centre.z)));
            slab->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            slab->setFriction(0.6f);
            world.addCollisionObject(
                slab.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            slab->setActivationState(ISLAND_SLEEPING);
            shapes.push_back(std::move(box));
            slabs.push_back(std::move(slab));
        }
        for (const BodySpec& b : spec.bodies) AddBody(b);
        // The engine's first frame runs one step while building; match it.
        world.stepSimulation(kStep, 0);
    }

    void AddBody(const BodySpec& b) {
        std::unique_ptr<btCollisionShape> shape;
        float inner = 0;
        switch (b.shape) {
            case Shape::Box: {
                btVector3 half(b.size.x / 2, b.size.y / 2, b.size.z / 2);
                auto box = std::make_unique<btBoxShape>(half);
                box->setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
                inner = std::min({half.x(), half.y(), half.z()});
                shape = std::move(box);
                break;
            }
            case Shape::Sphere:
                shape = std::make_unique<btSphereShape>(b.size.x);
                inner = b.size.x;
                break;
            case Shape::Capsule:
                shape = std::make_unique<btCapsuleShape>(b.size.x, b.size.y - 2 * b.size.x);
                inner = b.size.x;
                break;
            case Shape::Hull: {
                auto hull = std::make_unique<btConvexHullShape>();
                btVector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
                for (const Vector3& p : b.points) {
                    btVector3 q(p.x, p.y, p.z);
                    lo.setMin(q);
                    hi.setMax(q);
                    hull->addPoint(q, false);
                }
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                btVector3 e = hi - lo;
                float thinnest = std::min({e.x(), e.y(), e.z()});
                hull->setMargin(std::min(0.01f, 0.1f * thinnest));
                inner = 0.35f * thinnest;
                shape = std::move(hull);
                break;
            }
        }
        btVector3 inertia;
        shape->calculateLocalInertia(b.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape.get(), inertia);
        Quaternion q = b.rotation.Normalized();
        info.m_startWorldTransform = btTransform(
            btQuaternion(q.x, q.y, q.z, q.w), btVector3(b.position.x, b.position.y, b.position.z));
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        info.m_linearDamping = 0.0f;
        info.m_angularDamping = 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
        info.m_linearSleepingThreshold = 0.15f;
        info.m_angularSleepingThreshold = 0.2f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(btVector3(b.velocity.x, b.velocity.y, b.velocity.z));
        if (b.continuous) {
            body->setCcdMotionThreshold(0.8f * inner);
            body->setCcdSweptSphereRadius(0.8f * inner);
        }
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
    }

    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&room);
        for (auto& s : slabs) world.removeCollisionObject(s.get());
    }
};

__attribute__((noinline)) void StepRawSide(RawWorld& raw, int steps) {
    for (int i = 0; i < steps; ++i) raw.world.stepSimulation(kStep, 0);
}

// A hash of every final pose and the number of awake bodies: equal on both sides when they
// simulated the same thing bit for bit.
std::string Fingerprint(btDiscreteDynamicsWorld& w) {
    uint64_t hash = 1469598103934665603ull;
    int awake = 0;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = w.getCollisionObjectArray()[i];
        const btTransform& t = o->getWorldTransform();
        btQuaternion q = t.getRotation();
        float values[7] = {
            t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w()};
        unsigned char bytes[sizeof values];
        std::memcpy(bytes, values, sizeof values);
        for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
        awake += o->isActive() && !o->isStaticObject();
    }
    char text[96];
    std::snprintf(text, sizeof text, "pose hash %016llx, %d awake",
                  static_cast<unsigned long long>(hash), awake);
    return text;
}

// ---- Benchmarks ------------------------------------------------------------------------------

void BM_EngineRoom(benchmark::State& state) {
    Log::SetConsoleQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Engine> engine = BuildEngineScene();
        state.ResumeTiming();
        StepEngineSide(*engine, kSteps);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EngineRoom)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_RawBulletRoom(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawWorld>();
        state.ResumeTiming();
        StepRawSide(*raw, kSteps);
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawBulletRoom)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Keeps the CPU time per iteration of every run of each benchmark, to print the ratio of the
// medians at the end (use --benchmark_repetitions=N on a busy machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                cpu[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
    }
    // The median CPU time of the named benchmark's runs, 0 when it did not run.
    double Median(const std::string& name) {
        std::vector<double>& v = cpu[name];
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> cpu;
};

}  // namespace

int main(int argc, char** argv) {
    int steps = kSteps;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--steps=", 8) == 0) steps = std::max(1, std::atoi(argv[i] + 8));
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--side=", 7) != 0) continue;
        std::string side = argv[i] + 7;
        Log::SetConsoleQuiet(true);
        if (side == "engine") {
            std::unique_ptr<Engine> engine = BuildEngineScene();
            auto start = std::chrono::steady_clock::now();
            StepEngineSide(*engine, steps);
            std::printf("%.1f ms stepping; ", std::chrono::duration<double, std::milli>(
                                                  std::chrono::steady_clock::now() - start)
                                                  .count());
            btDiscreteDynamicsWorld& w = engine->Module<PhysicsWorld>().Bullet().World();
            std::printf("engine side: %d steps, %d manifolds at the end, %s\n", steps,
                        w.getDispatcher()->getNumManifolds(), Fingerprint(w).c_str());
        } else if (side == "raw") {
            RawWorld raw;
            auto start = std::chrono::steady_clock::now();
            StepRawSide(raw, steps);
            std::printf("%.1f ms stepping; ", std::chrono::duration<double, std::milli>(
                                                  std::chrono::steady_clock::now() - start)
                                                  .count());
            std::printf("raw side: %d steps, %d manifolds at the end, %s\n", steps,
                        raw.dispatcher.getNumManifolds(), Fingerprint(raw.world).c_str());
        } else {
            std::fprintf(stderr, "unknown side '%s' (engine or raw)\n", side.c_str());
            return 2;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = reporter.Median("BM_EngineRoom"), raw = reporter.Median("BM_RawBulletRoom");
    if (ours > 0 && raw > 0) std::printf("physics overhead ratio: %.2f\n", ours / raw);
    benchmark::Shutdown();
    return 0;
}
