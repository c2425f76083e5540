/*
 * Pins down the engine's lifecycle rules by running whole frames and comparing the journal with
 * the expected call order. Recorder components write their hooks and StageProbe writes the module
 * stages into the same journal, so the two interleave just as they do in the frame. Several tests
 * clear the journal between phases, so that a comparison covers only what happened since. The
 * later tests check component queries, transform and Euler conventions and scaled time through
 * returned values instead.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineModule.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Writes the module stages into the journal, to check where they fall in the frame.
class StageProbe : public EngineModule {
public:
    void Input() override { Journal().push_back("m.Input"); }
    // Called once for each fixed step, not once a frame: the first test sees it in its second
    // frame but not in its first.
    void PhysicsStep(float) override { Journal().push_back("m.PhysicsStep"); }
    void Tweens() override { Journal().push_back("m.Tweens"); }
    void Render() override { Journal().push_back("m.Render"); }
    void EndFrame() override { Journal().push_back("m.EndFrame"); }
};

TEST_F(CoreTest, FrameRunsStagesInOrderAndStartPrecedesFirstUpdate) {
    // Asking for the module by type puts it into the engine, so this comes before the first Tick;
    // otherwise the m. entries would be missing.
    engine->Module<StageProbe>();
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable"}));
    Journal().clear();
    engine->Tick();
    // A 1/60 s frame holds no full 0.02 s physics step yet.
    EXPECT_EQ(Journal(), (Lines{"m.Input", "a.Start", "a.Update", "m.Tweens", "a.LateUpdate",
                                "m.Render", "m.EndFrame"}));
    Journal().clear();
    // Two frames make 0.0333 s, which holds one 0.02 s step and leaves 0.0133 s over. Start does
    // not come again.
    engine->Tick();
    EXPECT_EQ(Journal(), (Lines{"m.Input", "a.FixedUpdate", "m.PhysicsStep", "a.Update", "m.Tweens",
                                "a.LateUpdate", "m.Render", "m.EndFrame"}));
}

TEST_F(CoreTest, CreationStepsFollowExecutionOrderThenHierarchy) {
    GameObject* root = GameObject::Create("root");
    // Inactive while it is built, so that all three components are in place before a creation step
    // runs. On an active object each would awake as it is added, and the order would just be that
    // of the AddComponent calls.
    root->SetActive(false);
    GameObject* child = GameObject::Create("child", &root->transform());
    root->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    child->AddComponent<EarlyRecorder>();
    EXPECT_TRUE(Journal().empty()) << "an inactive object runs no creation step";
    root->SetActive(true);
    // Entries carry the object's name, not the component's: the first child pair is
    // EarlyRecorder's, at order -1000 although added last. The two Recorders share an order, so
    // the parent goes before the child. Each component gets Awake and OnEnable together before the
    // next one awakes.
    EXPECT_EQ(Journal(), (Lines{"child.Awake", "child.OnEnable", "root.Awake", "root.OnEnable",
                                "child.Awake", "child.OnEnable"}));
}

TEST_F(CoreTest, InactiveComponentAwakesOnlyWhenObjectFirstBecomesActive) {
    GameObject* go = GameObject::Create("p");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    // These 0.05 s use up two physics steps and leave 0.01 s. The frame after activation brings
    // that to 0.0267 s, hence the one FixedUpdate expected below.
    engine->RunFrames(3);
    EXPECT_TRUE(Journal().empty());
    // Awake belongs to the first activation, OnEnable and OnDisable to every switch, and Start
    // waits for the next frame.
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    engine->Tick();
    EXPECT_EQ(Calls("p."), (Lines{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.Start",
                                  "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    Journal().clear();
    // The 0.0067 s left over and the coming frame make 0.0233 s, so a physics step does fall due;
    // FixedUpdate is missing because the component is disabled.
    r->SetEnabled(false);
    engine->Tick();
    EXPECT_EQ(Journal(), (Lines{"p.OnDisable"})) << "a disabled component gets no updates";
}

TEST_F(CoreTest, DestructionIsDeferredToFrameEndAndTakesChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    root->AddComponent<Recorder>();
    Recorder* cr = child->AddComponent<Recorder>();
    // Gets Start and the first updates out of the way, so that the journal below holds the
    // teardown alone.
    engine->Tick();
    // A Ref tests false once its target is destroyed, so these can be asked after the Tick, when
    // the raw pointers must no longer be used.
    Ref<GameObject> rootRef(root), childRef(child);
    Ref<Recorder> compRef(cr);
    Journal().clear();
    Object::Destroy(root);
    EXPECT_TRUE(rootRef) << "still there until the end of the frame";
    EXPECT_TRUE(child->IsDestroyQueued());
    engine->Tick();
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(Journal(),
              (Lines{"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}))
        << "queued objects get no more updates";
    EXPECT_EQ(engine->ObjectCount(), 0u);
}

TEST_F(CoreTest, ComponentsAddedAndRemovedAtRunTime) {
    GameObject* go = GameObject::Create("g");
    engine->Tick();
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), r);
    // Only the component goes; its object stays and is queried again after the Tick.
    Object::Destroy(r);
    engine->Tick();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Calls("g."), (Lines{"g.Awake", "g.OnEnable", "g.OnDisable", "g.OnDestroy"}))
        << "destroyed in its first frame: no Start, no Update";
}

TEST_F(CoreTest, ComponentQueriesFollowHierarchyOrder) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    GameObject* c = GameObject::Create("c", &b->transform());
    GameObject* d = GameObject::Create("d", &a->transform());
    auto* ra = a->AddComponent<Recorder>();
    auto* rc = c->AddComponent<Recorder>();
    auto* rd = d->AddComponent<EarlyRecorder>();
    // Switched off after its component awoke: rd stays attached but drops out of the queries that
    // do not ask for inactive objects.
    d->SetActive(false);
    // The search starts at the object itself: c finds its own component, while b has none and goes
    // up to a.
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), rc);
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), ra);
    // Depth first: c, two levels down, comes before d, one level down. Passing true adds the
    // inactive d, whose EarlyRecorder counts as a Recorder by inheritance.
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{ra, rc}));
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{ra, rc, rd}));
    c->SetTag("Level");
    EXPECT_EQ(Engine::FindWithTag("Level"), c);
    EXPECT_EQ(Engine::FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(a->transform().Find("b/c"), &c->transform());
}

TEST_F(CoreTest, TransformsComposeAndSetParentKeepsOrDropsWorldPlacement) {
    GameObject* p = GameObject::Create("p");
    p->transform().SetPosition({1, 2, 3});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c");
    c->transform().SetPosition({1, 2, 5});
    // Passing true keeps the world placement: the offset (0,0,2) from the parent shrinks to length
    // 1 under its scale of 2.
    c->transform().SetParent(&p->transform(), true);
    Vector3 w = c->transform().Position();
    EXPECT_NEAR(w.x, 1, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(w.z, 5, 1e-4);
    // +Z of the child maps onto the parent's local -X: positive yaw turns +Z towards +X.
    EXPECT_NEAR(c->transform().LocalPosition().x, -1, 1e-4);
    GameObject* d = GameObject::Create("d");
    d->transform().SetLocalPosition({0, 0, 1});
    // Passing false keeps the local numbers: (0,0,1) is scaled to (0,0,2), yawed to (2,0,0) and
    // moved by the parent's (1,2,3) to (3,2,3).
    d->transform().SetParent(&p->transform(), false);
    Vector3 dw = d->transform().Position();
    EXPECT_NEAR(dw.x, 3, 1e-4) << "local (0,0,1) scaled by 2 and yawed 90 degrees lands at +X";
    EXPECT_NEAR(dw.z, 3, 1e-4);
}

TEST(MathConventions, EulerAnglesApplyZThenXThenYAndReadBackInRange) {
    struct Case {
        Vector3 euler;
        Vector3 forward;
    };
    // The last case settles the order: pitch first gives (0, -0.5, 0.866), and yaw then swings the
    // Z part to +X. Yaw first would give (1,0,0), which a pitch about X leaves unchanged.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},           {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},  // positive pitch looks down
        {{0, 0, 90}, {0, 0, 1}},   // roll leaves forward alone
        {{30, 90, 0}, {0.866f, -0.5f, 0}},
    };
    for (const Case& c : cases) {
        Vector3 f = Quaternion::Euler(c.euler) * Vector3::Forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-3) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_NEAR(f.y, c.forward.y, 1e-3);
        EXPECT_NEAR(f.z, c.forward.z, 1e-3);
    }
    // Angles read back between 0 and 360: -30 becomes 330, 370 becomes 10 and -10 becomes 350.
    Vector3 back = Quaternion::Euler(-30, 370, -10).EulerAngles();
    EXPECT_NEAR(back.x, 330, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
    EXPECT_NEAR(back.z, 350, 1e-3);
    Vector3 right = Quaternion::Euler(0, 0, 90) * Vector3::Right();
    EXPECT_NEAR(right.y, 1, 1e-4) << "roll applies first, about Z";
}

TEST_F(CoreTest, TimeScaleSlowsGameTimeButNotRealTime) {
    Time::SetTimeScale(0.5f);
    // Sixty frames of 1/60 s are one real second and half a second of game time; the frame count
    // ignores the scale.
    engine->RunFrames(60);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-3);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-3);
    EXPECT_EQ(Time::frameCount(), 60u);
}

}  // namespace
