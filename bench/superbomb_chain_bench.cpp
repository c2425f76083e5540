// The heaviest moment of the game: a chain of super bombs going off in the level that has the
// most of them (ties: the most props), played through the whole game, against the raw physics
// of the same bodies.
//
//   superbomb_chain_bench     the level survey and a probe run (printed first), then
//     BM_SuperBombChain       the full engine frame (Engine::Tick at the headless 1/60 s: input,
//                             fixed steps with physics and contacts, game components, routines,
//                             tweens, deferred destruction; no renderer, as in a headless run)
//                             over the two seconds from the break of the first bomb
//     BM_RawPhysics           a plain Bullet world holding copies of the shapes, masses, poses
//                             and velocities of every body of the heaviest frame of the chain,
//                             stepped as many 0.02 s steps as the chain's frames ran
//   and the line "superbomb chain frame / raw physics ratio: X.XX" (also the counter
//   frame_over_raw of BM_RawPhysics). --iterations=N runs each benchmark N times (1 under a
//   profiler; the timed parts are PlayChain and StepRaw, see docs/bench.md); --content=DIR
//   plays another content folder.
//
// Method. The chain is a transient, so one iteration is one whole chain: a fresh engine starts
// the real game (main scene, level manager, level scene from the content folder) on a fresh
// data folder, GameManager.Play as the title's tap does, the level settles for 1.5 s, then the
// timed part is the break of the first bomb (its blast sets off the others within the same
// call, as a contact would inside a frame) and the 120 frames after it. Every iteration is the
// same run bit for bit (fixed frame time, seeded generator; checked against the probe run), so
// iterations only differ by the machine's noise. Iterations use manual time: the process CPU
// time of the timed part alone, so the start-up of an iteration never counts and neither does
// time spent waiting on a busy machine. The raw side is timed the same way around its steps
// only; its world starts without the engine's contact caches (its first step makes the pairs).
// The ratio is the ratio of the medians.
//
// The heaviest frame is the one with the most awake bodies (then the most contact manifolds).
// Of the bombs that set off the longest chain, the one whose chain reaches the most people is
// taken: their ragdolls (eleven jointed bodies each) fly with the pieces, and the raw side gets
// the same joints.
//
// A content folder without super bombs in any level has no chain to time: the benchmark says
// so and stops.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/BenchGame.h"
#include "content/src/levels/ContentLibrary.h"
#include "content/src/main/GameContent.h"
#include "content/src/main/MainScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "game/characters/Character.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/SuperBomb.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameState.h"
#include "game/flow/Level.h"
#include "game/flow/LevelDesign.h"
#include "game/flow/LevelManager.h"
#include "game/screens/Tutorial.h"
#include "game/screens/UIManager.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "toolkit/core/Toolkit.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr uint32_t kSeed = 1;
// Seconds of play before the first bomb breaks (the levels settle in that time).
constexpr float kSettleSeconds = 1.5f;
// Frames timed from the first break: two seconds.
constexpr int kChainFrames = 120;
constexpr int kChainIterations = 10;
constexpr int kRawIterations = 20;
// The content folder of every engine here (empty: the build's), set by --content=DIR.
std::string g_contentDir;

// CPU seconds used by the whole process so far.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// A data folder of the process's own, emptied for every run and removed at exit.
const fs::path& DataDir() {
    static const BenchFolder folder("chain");
    return folder.Path();
}

// ---- Which level, which bombs ----------------------------------------------------------------

struct LevelSurvey {
    std::string name;
    int bombs = 0;
    int props = 0;
    // Rigid bodies of the level, pieces of the props included.
    int bodies = 0;
};

// The level the benchmark plays.
struct Plan {
    LevelSurvey level;
    // "name bombs/props" of every level surveyed, for the output.
    std::string survey;
};

// Every level scene of the level design, loaded alone in a bare engine and counted.
std::vector<LevelSurvey> SurveyLevels() {
    std::vector<LevelSurvey> out;
    EngineConfig cfg;
    cfg.fixedFrameTime = kFrameTime;
    cfg.headless = true;
    cfg.seed = kSeed;
    cfg.contentDir = g_contentDir;
    Engine engine(cfg);
    ContentLibrary::RegisterAll();
    std::shared_ptr<LevelDesign> design = Assets::Get<LevelDesign>("LevelDesign");
    if (!design) return out;
    // The level names of the build list, without the main scene in front.
    std::vector<std::string> names = GameContent::BuildList(*design);
    names.erase(names.begin());
    for (const std::string& name : names) {
        Scene* scene = SceneManager::LoadSceneNow(name, LoadSceneMode::Additive);
        if (!scene) continue;
        LevelSurvey s;
        s.name = name;
        for (GameObject* root : scene->RootObjects()) {
            if (!root->GetComponent<Level>()) continue;
            for (Breakable* b : root->GetComponentsInChildren<Breakable>(false)) {
                ++s.props;
                s.bombs += dynamic_cast<SuperBomb*>(b) != nullptr;
            }
            s.bodies += static_cast<int>(root->GetComponentsInChildren<Rigidbody>(true).size());
        }
        out.push_back(std::move(s));
        SceneManager::UnloadSceneAsync(scene);
        engine.Tick();
    }
    return out;
}

// The level with the most super bombs, ties broken by props; none when no level has bombs.
std::optional<Plan> MakePlan() {
    std::vector<LevelSurvey> levels = SurveyLevels();
    if (levels.empty()) return std::nullopt;
    const LevelSurvey* best = &levels.front();
    for (const LevelSurvey& s : levels)
        if (s.bombs > best->bombs || (s.bombs == best->bombs && s.props > best->props)) best = &s;
    Plan plan;
    plan.level = *best;
    for (const LevelSurvey& s : levels)
        plan.survey += (plan.survey.empty() ? "" : ", ") + s.name + " " + std::to_string(s.bombs) +
                       "/" + std::to_string(s.props);
    if (plan.level.bombs == 0) {
        std::fprintf(stderr, "no level has super bombs (%s)\n", plan.survey.c_str());
        return std::nullopt;
    }
    return plan;
}

// ---- One run of the game ---------------------------------------------------------------------

// Bullet's view of the world after a frame.
struct WorldCount {
    int dynamic = 0;
    int awake = 0;
    int fixed = 0;
    int manifolds = 0;
    int constraints = 0;
};

WorldCount CountWorld(btDiscreteDynamicsWorld& w) {
    WorldCount c;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = w.getCollisionObjectArray()[i];
        if (o->isStaticOrKinematicObject()) {
            ++c.fixed;
            continue;
        }
        ++c.dynamic;
        c.awake += o->isActive();
    }
    c.manifolds = w.getDispatcher()->getNumManifolds();
    c.constraints = w.getNumConstraints();
    return c;
}

// The game started on the plan's level as the program starts it headless, played until the
// first bomb can break.
class GameRun {
public:
    explicit GameRun(const Plan& plan) {
        std::error_code ec;
        fs::remove_all(DataDir(), ec);
        fs::create_directories(DataDir(), ec);
        DataFolder::SetOverride(DataDir());
        KeyValueStore::ResetShared();
        EngineConfig cfg;
        cfg.fixedFrameTime = kFrameTime;
        cfg.headless = true;
        cfg.seed = kSeed;
        cfg.contentDir = g_contentDir;
        _engine = std::make_unique<Engine>(cfg);
        GameContent::Register();
        std::shared_ptr<LevelDesign> design = Assets::Get<LevelDesign>("LevelDesign");
        if (!design) {
            _fault = "the level design could not be loaded";
            return;
        }
        // The level is the first of the played list, so the flow goes straight to it.
        design->longLevelNames = {plan.level.name};
        SceneManager::SetBuildList({MainScene::kName, plan.level.name});
        KeyValueStore& store = KeyValueStore::Shared();
        store.SetInt(Tutorial::TUTO_DONE, 1);
        store.SetInt(LevelManager::LEVEL, 0);
        store.SetInt(LevelManager::EVENT_LEVEL, 1);
        store.SetInt(LevelManager::IS_BONUS_LEVEL_ACTIVE, 0);
        if (!SceneManager::LoadSceneNow(MainScene::kName, LoadSceneMode::Single)) {
            _fault = "the main scene could not be loaded";
            return;
        }
        if (!PlayUntilTitle()) return;
        if (PellmarkSDK::CrossPromo().IsInterstitialShowing())
            PellmarkSDK::CrossPromo().CloseInterstitial();
        GameManager::instance()->Play();
        _engine->RunSeconds(kSettleSeconds);
        if (GameManager::instance()->state != GameState::InGame) {
            _fault = "the level did not stay in play while settling";
            return;
        }
        _level = LevelManager::instance()->loadedLevel();
        ChooseTrigger();
    }

    ~GameRun() {
        if (_engine) PellmarkTools::Toolkit::NotifyApplicationQuit();
        _engine.reset();
        KeyValueStore::ResetShared();
    }

    // Empty when the run reached the moment before the chain.
    const std::string& Fault() const { return _fault; }
    // Breaks the first bomb: its blast sets off every bomb it reaches, and so on.
    void StartChain() { _trigger->Break(); }
    // One engine frame.
    void Frame() { _engine->Tick(); }
    // The Bullet world of the run.
    btDiscreteDynamicsWorld& World() { return _engine->Module<PhysicsWorld>().Bullet().World(); }
    uint64_t Steps() { return _engine->Module<PhysicsWorld>().StepCount(); }
    // Bombs and props of the level that have broken.
    int BombsBroken() const { return Broken(true); }
    int PropsBroken() const { return Broken(false); }
    // Bombs that the first one reaches directly or through others, by their radii.
    int ExpectedReach() const { return _reach; }
    // People within a blast of the chain.
    int PeopleInReach() const { return _people; }

private:
    bool PlayUntilTitle() {
        // As the program does: the level is loaded, the title shows, the fade is over.
        for (int frame = 0; frame < 30 * 60; ++frame) {
            if (BenchGame::AtTitle()) return true;
            _engine->Tick();
        }
        _fault = "the level never reached its title";
        return false;
    }

    // The bomb whose blasts reach the most bombs (then the most people; first in hierarchy
    // order on ties).
    void ChooseTrigger() {
        std::vector<SuperBomb*> bombs;
        if (_level)
            for (const Ref<Breakable>& p : _level->props())
                if (auto* b = dynamic_cast<SuperBomb*>(p.Get()); b && !b->broke())
                    bombs.push_back(b);
        const size_t n = bombs.size();
        for (size_t start = 0; start < n; ++start) {
            std::vector<bool> reached(n, false);
            std::vector<size_t> queue{start};
            reached[start] = true;
            for (size_t q = 0; q < queue.size(); ++q) {
                SuperBomb* from = bombs[queue[q]];
                for (size_t j = 0; j < n; ++j) {
                    if (reached[j]) continue;
                    float d = Vector3::Distance(from->transform().Position(),
                                                bombs[j]->transform().Position());
                    if (d <= from->explosionRadius && from->damage >= bombs[j]->hp()) {
                        reached[j] = true;
                        queue.push_back(j);
                    }
                }
            }
            // People within a blast of the chain: their ragdolls make the moment heavier.
            int people = 0;
            for (Character* c : Engine::FindObjectsOfType<Character>())
                for (size_t q : queue)
                    if (Vector3::Distance(c->transform().Position(),
                                          bombs[q]->transform().Position()) <=
                        bombs[q]->explosionRadius) {
                        ++people;
                        break;
                    }
            const int size = static_cast<int>(queue.size());
            if (size > _reach || (size == _reach && people > _people)) {
                _reach = size;
                _people = people;
                _trigger = bombs[start];
            }
        }
        if (!_trigger) _fault = "the level has no intact super bomb after settling";
    }

    int Broken(bool bombsOnly) const {
        int n = 0;
        if (!_level) return n;
        for (const Ref<Breakable>& p : _level->props()) {
            Breakable* b = p.Get();
            if (b && b->broke() && (!bombsOnly || dynamic_cast<SuperBomb*>(b))) ++n;
        }
        return n;
    }

    std::unique_ptr<Engine> _engine;
    std::string _fault;
    Level* _level = nullptr;
    SuperBomb* _trigger = nullptr;
    int _reach = 0;
    int _people = 0;
};

// ---- The raw side ----------------------------------------------------------------------------

// Deep copies of Bullet shapes, owned here (the engine that made the originals goes away).
class ShapeCopies {
public:
    // The copy of a shape (one per original); null for a kind the copier does not know.
    btCollisionShape* Copy(const btCollisionShape* s) {
        auto it = _copies.find(s);
        if (it != _copies.end()) return it->second;
        btCollisionShape* copy = Make(s);
        _copies[s] = copy;
        if (!copy) ++unsupported;
        return copy;
    }

    int unsupported = 0;

private:
    // Collects a triangle mesh's triangles (with the mesh's scaling applied).
    struct Collector : btInternalTriangleIndexCallback {
        btTriangleMesh* mesh = nullptr;
        void internalProcessTriangleIndex(btVector3* t, int, int) override {
            mesh->addTriangle(t[0], t[1], t[2], false);
        }
    };

    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> s) {
        _owned.push_back(std::move(s));
        return _owned.back().get();
    }

    btCollisionShape* Make(const btCollisionShape* s) {
        switch (s->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                auto* box = static_cast<const btBoxShape*>(s);
                auto copy = std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin());
                copy->setMargin(box->getMargin());
                return Keep(std::move(copy));
            }
            case SPHERE_SHAPE_PROXYTYPE:
                return Keep(std::make_unique<btSphereShape>(
                    static_cast<const btSphereShape*>(s)->getRadius()));
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCapsuleShape*>(s);
                float r = c->getRadius(), h = 2.0f * c->getHalfHeight();
                if (c->getUpAxis() == 0) return Keep(std::make_unique<btCapsuleShapeX>(r, h));
                if (c->getUpAxis() == 2) return Keep(std::make_unique<btCapsuleShapeZ>(r, h));
                return Keep(std::make_unique<btCapsuleShape>(r, h));
            }
            case CONVEX_HULL_SHAPE_PROXYTYPE: {
                auto* hull = static_cast<const btConvexHullShape*>(s);
                auto copy = std::make_unique<btConvexHullShape>(
                    &hull->getUnscaledPoints()->getX(), hull->getNumPoints(), sizeof(btVector3));
                copy->setLocalScaling(hull->getLocalScaling());
                copy->setMargin(hull->getMargin());
                return Keep(std::move(copy));
            }
            case COMPOUND_SHAPE_PROXYTYPE: {
                auto* compound = static_cast<const btCompoundShape*>(s);
                auto copy = std::make_unique<btCompoundShape>();
                for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                    btCollisionShape* child = Copy(compound->getChildShape(i));
                    if (!child) return nullptr;
                    copy->addChildShape(compound->getChildTransform(i), child);
                }
                return Keep(std::move(copy));
            }
            case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
                auto* bvh = static_cast<const btBvhTriangleMeshShape*>(s);
                auto mesh = std::make_unique<btTriangleMesh>();
                Collector collect;
                collect.mesh = mesh.get();
                btVector3 big(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
                bvh->getMeshInterface()->InternalProcessAllTriangles(&collect, -big, big);
                auto copy = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
                _meshes.push_back(std::move(mesh));
                return Keep(std::move(copy));
            }
            case EMPTY_SHAPE_PROXYTYPE:
                return Keep(std::make_unique<btEmptyShape>());
            default:
                return nullptr;
        }
    }

    // Looked up by the original only; nothing iterates it.
    std::unordered_map<const btCollisionShape*, btCollisionShape*> _copies;
    std::vector<std::unique_ptr<btCollisionShape>> _owned;
    std::vector<std::unique_ptr<btTriangleMesh>> _meshes;
};

// One collision object of the engine's world as a Bullet user would set it up again.
struct RawObject {
    btTransform pose;
    btVector3 inertia, linear, angular, gravity, linearFactor, angularFactor;
    btCollisionShape* shape = nullptr;
    bool rigid = false;
    int group = 0, mask = 0, collisionFlags = 0, flags = 0, activation = 0;
    float deactivationTime = 0, friction = 0, restitution = 0, rolling = 0, spinning = 0;
    float mass = 0, linearDamping = 0, angularDamping = 0, linearSleep = 0, angularSleep = 0;
    float ccdThreshold = 0, ccdRadius = 0;
};

// One joint of a ragdoll (a cone-twist or a hinge) between two objects of the snapshot.
struct RawJoint {
    bool hinge = false;
    int a = -1, b = -1;  // indices into Snapshot::objects
    btTransform frameA, frameB;
    float limit[3] = {0, 0, 0};  // cone: swing1, swing2, twist; hinge: low, high
    bool limited = false;
};

// The whole world at one frame of the chain.
struct Snapshot {
    int frame = 0;
    WorldCount count;
    std::unique_ptr<ShapeCopies> shapes = std::make_unique<ShapeCopies>();
    std::vector<RawObject> objects;
    std::vector<RawJoint> joints;
};

Snapshot TakeSnapshot(btDiscreteDynamicsWorld& w, int frame) {
    Snapshot s;
    s.frame = frame;
    s.count = CountWorld(w);
    std::unordered_map<const btCollisionObject*, int> index;
    for (int i = 0; i < w.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = w.getCollisionObjectArray()[i];
        RawObject r;
        r.shape = s.shapes->Copy(o->getCollisionShape());
        if (!r.shape) continue;
        r.pose = o->getWorldTransform();
        r.group = o->getBroadphaseHandle()->m_collisionFilterGroup;
        r.mask = o->getBroadphaseHandle()->m_collisionFilterMask;
        r.collisionFlags = o->getCollisionFlags();
        r.activation = o->getActivationState();
        r.deactivationTime = o->getDeactivationTime();
        r.friction = o->getFriction();
        r.restitution = o->getRestitution();
        r.rolling = o->getRollingFriction();
        r.spinning = o->getSpinningFriction();
        if (const btRigidBody* b = btRigidBody::upcast(o)) {
            r.rigid = true;
            r.mass = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
            r.inertia = b->getLocalInertia();
            r.linear = b->getLinearVelocity();
            r.angular = b->getAngularVelocity();
            r.gravity = b->getGravity();
            r.linearFactor = b->getLinearFactor();
            r.angularFactor = b->getAngularFactor();
            r.linearDamping = b->getLinearDamping();
            r.angularDamping = b->getAngularDamping();
            r.linearSleep = b->getLinearSleepingThreshold();
            r.angularSleep = b->getAngularSleepingThreshold();
            r.flags = b->getFlags();
            r.ccdThreshold = b->getCcdMotionThreshold();
            r.ccdRadius = b->getCcdSweptSphereRadius();
        }
        s.objects.push_back(r);
        index[o] = static_cast<int>(s.objects.size()) - 1;
    }
    // The characters' ragdolls: the same joints between the copies of their bones.
    for (int i = 0; i < w.getNumConstraints(); ++i) {
        btTypedConstraint* c = w.getConstraint(i);
        RawJoint j;
        auto a = index.find(&c->getRigidBodyA()), b = index.find(&c->getRigidBodyB());
        if (a == index.end() || b == index.end()) continue;
        j.a = a->second;
        j.b = b->second;
        if (auto* cone = dynamic_cast<btConeTwistConstraint*>(c)) {
            j.frameA = cone->getAFrame();
            j.frameB = cone->getBFrame();
            j.limit[0] = cone->getSwingSpan1();
            j.limit[1] = cone->getSwingSpan2();
            j.limit[2] = cone->getTwistSpan();
            j.limited = true;
        } else if (auto* hinge = dynamic_cast<btHingeConstraint*>(c)) {
            j.hinge = true;
            j.frameA = hinge->getAFrame();
            j.frameB = hinge->getBFrame();
            j.limit[0] = hinge->getLowerLimit();
            j.limit[1] = hinge->getUpperLimit();
            j.limited = hinge->hasLimit();
        } else {
            continue;
        }
        s.joints.push_back(j);
    }
    return s;
}

// Pairs pass when their layer bits allow it and at least one side moves (what any Bullet
// user filtering by layer writes; the engine's world does the same).
struct LayerPairs : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

// A plain Bullet world made from a snapshot. The material combining (averages) is process
// wide and was set by the engine's world, so both sides combine alike.
struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerPairs filter;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    explicit RawWorld(const Snapshot& s) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Sleeping and static objects keep their bounds, as in the engine's world.
        world.setForceUpdateAllAabbs(false);
        for (const RawObject& r : s.objects) {
            if (!r.rigid) {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(r.shape);
                o->setWorldTransform(r.pose);
                o->setInterpolationWorldTransform(r.pose);
                o->setCollisionFlags(r.collisionFlags);
                o->setFriction(r.friction);
                o->setRestitution(r.restitution);
                world.addCollisionObject(o.get(), r.group, r.mask);
                o->forceActivationState(r.activation);
                objects.push_back(std::move(o));
                continue;
            }
            btRigidBody::btRigidBodyConstructionInfo info(r.mass, nullptr, r.shape, r.inertia);
            info.m_startWorldTransform = r.pose;
            info.m_linearDamping = r.linearDamping;
            info.m_angularDamping = r.angularDamping;
            info.m_friction = r.friction;
            info.m_restitution = r.restitution;
            info.m_rollingFriction = r.rolling;
            info.m_spinningFriction = r.spinning;
            info.m_linearSleepingThreshold = r.linearSleep;
            info.m_angularSleepingThreshold = r.angularSleep;
            auto b = std::make_unique<btRigidBody>(info);
            b->setCollisionFlags(r.collisionFlags);
            b->setFlags(r.flags);
            b->setLinearFactor(r.linearFactor);
            b->setAngularFactor(r.angularFactor);
            b->setCcdMotionThreshold(r.ccdThreshold);
            b->setCcdSweptSphereRadius(r.ccdRadius);
            world.addRigidBody(b.get(), r.group, r.mask);
            b->setGravity(r.gravity);
            b->setLinearVelocity(r.linear);
            b->setAngularVelocity(r.angular);
            b->forceActivationState(r.activation);
            b->setDeactivationTime(r.deactivationTime);
            objects.push_back(std::move(b));
        }
        for (const RawJoint& j : s.joints) {
            auto* a = btRigidBody::upcast(objects[static_cast<size_t>(j.a)].get());
            auto* b = btRigidBody::upcast(objects[static_cast<size_t>(j.b)].get());
            if (!a || !b) continue;
            std::unique_ptr<btTypedConstraint> c;
            if (j.hinge) {
                auto h = std::make_unique<btHingeConstraint>(*a, *b, j.frameA, j.frameB);
                if (j.limited) h->setLimit(j.limit[0], j.limit[1]);
                c = std::move(h);
            } else {
                auto cone = std::make_unique<btConeTwistConstraint>(*a, *b, j.frameA, j.frameB);
                cone->setLimit(j.limit[0], j.limit[1], j.limit[2]);
                c = std::move(cone);
            }
            // Joined bones do not collide, as in the engine's world.
            world.addConstraint(c.get(), true);
            joints.push_back(std::move(c));
        }
    }

    ~RawWorld() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

// ---- The yardstick: a big pile of boxes in plain Bullet ---------------------------------------

// 3000 boxes of 40 cm in a closed room, ten layers standing on each other in columns 2 cm
// apart on a 20 x 15 grid. Two steps untimed make every pair and manifold, so the step timed is
// one of a pile at rest with all its contacts: what a plain Bullet user pays for 3000 bodies.
constexpr int kBoxColumnsX = 20;
constexpr int kBoxColumnsZ = 15;
constexpr int kBoxLayers = 10;
constexpr float kBoxSize = 0.4f;
constexpr float kBoxGap = 0.0f;
constexpr int kBoxWarmSteps = 2;

struct BoxRoom {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape box{btVector3(kBoxSize / 2, kBoxSize / 2, kBoxSize / 2)};
    btBoxShape floor{btVector3(20, 0.5f, 20)};
    btBoxShape wallX{btVector3(0.5f, 3, 20)};
    btBoxShape wallZ{btVector3(20, 3, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BoxRoom() {
        world.setGravity(btVector3(0, -9.81f, 0));
        const float pitch = kBoxSize + kBoxGap;
        const float halfX = kBoxColumnsX * pitch / 2, halfZ = kBoxColumnsZ * pitch / 2;
        AddFixed(floor, btVector3(0, -0.5f, 0));
        AddFixed(wallX, btVector3(-halfX - 0.5f, 3, 0));
        AddFixed(wallX, btVector3(halfX + 0.5f, 3, 0));
        AddFixed(wallZ, btVector3(0, 3, -halfZ - 0.5f));
        AddFixed(wallZ, btVector3(0, 3, halfZ + 0.5f));
        btVector3 inertia;
        box.calculateLocalInertia(2.0f, inertia);
        for (int y = 0; y < kBoxLayers; ++y)
            for (int x = 0; x < kBoxColumnsX; ++x)
                for (int z = 0; z < kBoxColumnsZ; ++z) {
                    btRigidBody::btRigidBodyConstructionInfo info(2.0f, nullptr, &box, inertia);
                    info.m_startWorldTransform.setIdentity();
                    info.m_startWorldTransform.setOrigin(btVector3(-halfX + pitch * (x + 0.5f),
                                                                   kBoxSize * (y + 0.5f),
                                                                   -halfZ + pitch * (z + 0.5f)));
                    info.m_friction = 0.6f;
                    bodies.push_back(std::make_unique<btRigidBody>(info));
                    world.addRigidBody(bodies.back().get());
                }
        for (int i = 0; i < kBoxWarmSteps; ++i) world.stepSimulation(kStep, 0);
    }

    ~BoxRoom() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    void AddFixed(btBoxShape& shape, const btVector3& at) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
};

// ---- What main() works out before the benchmarks run -----------------------------------------

struct Prepared {
    Plan plan;
    Snapshot heaviest;
    int bombsBroken = 0;
    int propsBroken = 0;
    int reach = 0;
    int people = 0;
    int steps = 0;
    // The engine's world after the last frame of the chain.
    WorldCount atEnd;
    // The frame of the chain that took the most CPU time in the probe (1 = the break's frame),
    // that frame's share of the whole chain's time.
    int costliestFrame = 1;
    double costliestShare = 0.0;
    double chainSeconds = 0.0;
};

Prepared* g_prepared = nullptr;
std::vector<double> g_chainSeconds;
std::vector<double> g_rawSeconds;

// One untimed chain: the frame with the most awake bodies is kept as the raw side's world.
bool Probe(Prepared& p) {
    GameRun run(p.plan);
    if (!run.Fault().empty()) {
        std::fprintf(stderr, "superbomb chain: %s\n", run.Fault().c_str());
        return false;
    }
    p.reach = run.ExpectedReach();
    p.people = run.PeopleInReach();
    uint64_t before = run.Steps();
    double start = ProcessCpuSeconds();
    run.StartChain();
    int best = -1;
    double slowest = -1.0;
    for (int f = 1; f <= kChainFrames; ++f) {
        run.Frame();
        // Frame 1 holds the break of the first bomb: the whole chain goes off in it.
        double now = ProcessCpuSeconds();
        if (now - start > slowest) {
            slowest = now - start;
            p.costliestFrame = f;
        }
        p.chainSeconds += now - start;
        start = now;
        WorldCount c = CountWorld(run.World());
        if (c.awake > best || (c.awake == best && c.manifolds > p.heaviest.count.manifolds)) {
            best = c.awake;
            p.heaviest = TakeSnapshot(run.World(), f);
        }
    }
    if (p.chainSeconds > 0) p.costliestShare = slowest / p.chainSeconds;
    p.steps = static_cast<int>(run.Steps() - before);
    p.atEnd = CountWorld(run.World());
    p.bombsBroken = run.BombsBroken();
    p.propsBroken = run.PropsBroken();
    return true;
}

// ---- Benchmarks ------------------------------------------------------------------------------

// The timed part of an iteration: the first break and the frames after it (a function of its
// own so that profilers can collect this part alone, e.g. callgrind's --toggle-collect).
__attribute__((noinline)) void PlayChain(GameRun& run) {
    run.StartChain();
    for (int f = 0; f < kChainFrames; ++f) run.Frame();
}

// The raw side's timed part.
__attribute__((noinline)) void StepRaw(RawWorld& raw, int steps) {
    for (int i = 0; i < steps; ++i) raw.world.stepSimulation(kStep, 0);
}

// One frame of the chain: frame 1 is the break of the first bomb and the frame after it.
// (The empty asm after the last call keeps it from becoming a jump, which profilers toggling
// collection on this function's entry and exit would not see return.)
__attribute__((noinline)) void HeaviestFrame(GameRun& run, int frame) {
    if (frame == 1) run.StartChain();
    run.Frame();
    asm volatile("" ::: "memory");
}

// One step of the box room.
__attribute__((noinline)) void RawBoxStep(BoxRoom& room) {
    room.world.stepSimulation(kStep, 0);
    asm volatile("" ::: "memory");
}

std::vector<double> g_heaviestSeconds;
std::vector<double> g_boxSeconds;

void BM_HeaviestFrame(benchmark::State& state) {
    const Prepared& p = *g_prepared;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<GameRun>(p.plan);
        if (!run->Fault().empty()) {
            state.SkipWithError(run->Fault().c_str());
            break;
        }
        for (int f = 1; f < p.costliestFrame; ++f) {
            if (f == 1) run->StartChain();
            run->Frame();
        }
        state.ResumeTiming();
        double start = ProcessCpuSeconds();
        HeaviestFrame(*run, p.costliestFrame);
        double seconds = ProcessCpuSeconds() - start;
        state.PauseTiming();
        state.SetIterationTime(seconds);
        g_heaviestSeconds.push_back(seconds);
        run.reset();
        state.ResumeTiming();
    }
    state.SetLabel(p.plan.level.name + " frame " + std::to_string(p.costliestFrame));
    state.counters["frame"] = p.costliestFrame;
}

void BM_RawBoxes(benchmark::State& state) {
    int awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto room = std::make_unique<BoxRoom>();
        state.ResumeTiming();
        double start = ProcessCpuSeconds();
        RawBoxStep(*room);
        double seconds = ProcessCpuSeconds() - start;
        state.PauseTiming();
        state.SetIterationTime(seconds);
        g_boxSeconds.push_back(seconds);
        awake = CountWorld(room->world).awake;
        room.reset();
        state.ResumeTiming();
    }
    state.counters["boxes"] = kBoxColumnsX * kBoxColumnsZ * kBoxLayers;
    state.counters["awake"] = awake;
    double frame = Median(g_heaviestSeconds), box = Median(g_boxSeconds);
    if (frame > 0 && box > 0) state.counters["heaviest_over_boxes"] = frame / box;
}

void BM_SuperBombChain(benchmark::State& state) {
    const Prepared& p = *g_prepared;
    int bombsBroken = 0;
    for (auto _ : state) {
        // The start-up is left out of the automatic CPU column too.
        state.PauseTiming();
        auto run = std::make_unique<GameRun>(p.plan);
        if (!run->Fault().empty()) {
            state.SkipWithError(run->Fault().c_str());
            break;
        }
        state.ResumeTiming();
        double start = ProcessCpuSeconds();
        PlayChain(*run);
        double seconds = ProcessCpuSeconds() - start;
        state.PauseTiming();
        state.SetIterationTime(seconds);
        g_chainSeconds.push_back(seconds);
        bombsBroken = run->BombsBroken();
        WorldCount end = CountWorld(run->World());
        run.reset();
        state.ResumeTiming();
        // Every run is the same run; a different outcome means something is not deterministic.
        if (bombsBroken != p.bombsBroken || end.dynamic != p.atEnd.dynamic ||
            end.awake != p.atEnd.awake) {
            state.SkipWithError("the chain differed from the probe run");
            break;
        }
    }
    state.SetLabel(p.plan.level.name);
    state.counters["bombs"] = p.plan.level.bombs;
    state.counters["bombsBroken"] = bombsBroken;
    state.counters["props"] = p.plan.level.props;
    state.counters["frames"] = kChainFrames;
    state.counters["steps"] = p.steps;
}

void BM_RawPhysics(benchmark::State& state) {
    const Prepared& p = *g_prepared;
    int awakeAtEnd = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawWorld>(p.heaviest);
        state.ResumeTiming();
        double start = ProcessCpuSeconds();
        StepRaw(*raw, p.steps);
        double seconds = ProcessCpuSeconds() - start;
        state.PauseTiming();
        state.SetIterationTime(seconds);
        g_rawSeconds.push_back(seconds);
        awakeAtEnd = CountWorld(raw->world).awake;
        raw.reset();
        state.ResumeTiming();
    }
    state.counters["bodies"] = p.heaviest.count.dynamic;
    state.counters["awake"] = p.heaviest.count.awake;
    state.counters["awakeAtEnd"] = awakeAtEnd;
    state.counters["static"] = p.heaviest.count.fixed;
    state.counters["steps"] = p.steps;
    double chain = Median(g_chainSeconds), raw = Median(g_rawSeconds);
    if (chain > 0 && raw > 0) state.counters["frame_over_raw"] = chain / raw;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // --iterations=N runs each benchmark N times (e.g. 1 under a profiler); --content=DIR plays
    // another content folder.
    int chainIterations = kChainIterations, rawIterations = kRawIterations;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--iterations=", 13) == 0)
            chainIterations = rawIterations = std::max(1, std::atoi(argv[i] + 13));
        if (std::strncmp(argv[i], "--content=", 10) == 0) g_contentDir = argv[i] + 10;
    }
    Log::SetConsoleQuiet(true);
    if (DataDir().empty()) {
        std::fprintf(stderr, "superbomb chain: no temporary data folder\n");
        return 1;
    }
    std::optional<Plan> plan = MakePlan();
    if (!plan) {
        std::fprintf(stderr, "superbomb chain: no level to play (see the log above)\n");
        return 1;
    }
    Prepared prepared;
    prepared.plan = std::move(*plan);
    if (!Probe(prepared)) return 1;
    g_prepared = &prepared;
    const Plan& pl = prepared.plan;
    const WorldCount& c = prepared.heaviest.count;
    std::printf("levels (super bombs/props): %s\n", pl.survey.c_str());
    std::printf("level %s: %d super bombs, %d props, %d rigid bodies with the pieces\n",
                pl.level.name.c_str(), pl.level.bombs, pl.level.props, pl.level.bodies);
    std::printf(
        "chain: the first bomb reaches %d by radius and %d people, %d went off, %d props broken "
        "in %d frames (%d steps)\n",
        prepared.reach, prepared.people, prepared.bombsBroken, prepared.propsBroken, kChainFrames,
        prepared.steps);
    std::printf(
        "heaviest frame %d: %d dynamic bodies (%d awake), %d static objects, %d contact "
        "manifolds, %d joints%s\n",
        prepared.heaviest.frame, c.dynamic, c.awake, c.fixed, c.manifolds, c.constraints,
        static_cast<int>(prepared.heaviest.joints.size()) == c.constraints
            ? " (the ragdolls', copied to the raw world)"
            : " (some not copied to the raw world)");

    std::printf("costliest frame %d: %.0f%% of the chain's CPU time in the probe\n",
                prepared.costliestFrame, 100.0 * prepared.costliestShare);
    std::printf("after the chain: %d dynamic bodies, %d awake in the engine's world\n",
                prepared.atEnd.dynamic, prepared.atEnd.awake);
    if (prepared.heaviest.shapes->unsupported > 0)
        std::printf("raw world: %d shapes of an unknown kind left out\n",
                    prepared.heaviest.shapes->unsupported);
    std::fflush(stdout);

    benchmark::RegisterBenchmark("BM_SuperBombChain", BM_SuperBombChain)
        ->UseManualTime()
        ->Iterations(chainIterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawPhysics", BM_RawPhysics)
        ->UseManualTime()
        ->Iterations(rawIterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HeaviestFrame", BM_HeaviestFrame)
        ->UseManualTime()
        ->Iterations(chainIterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawBoxes", BM_RawBoxes)
        ->UseManualTime()
        ->Iterations(rawIterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    double chain = Median(g_chainSeconds), raw = Median(g_rawSeconds);
    if (chain > 0 && raw > 0)
        std::printf("superbomb chain frame / raw physics ratio: %.2f (%s, %d bodies)\n",
                    chain / raw, pl.level.name.c_str(), c.dynamic);
    double heaviest = Median(g_heaviestSeconds), boxes = Median(g_boxSeconds);
    if (heaviest > 0 && boxes > 0)
        std::printf("heaviest frame / raw 3000-box step ratio: %.2f (%s frame %d)\n",
                    heaviest / boxes, pl.level.name.c_str(), prepared.costliestFrame);
    benchmark::Shutdown();
    g_prepared = nullptr;
    return 0;
}
