/*
 * Checks the life of singleton components: how an instance is found or created, what happens to
 * duplicates, and when it goes away. Small services with different attribute modes are registered
 * with the engine, and tests place them in code-built scenes or reach them through Instance().
 * Destruction is queued and takes effect at the end of a frame, so the tests tick before they look
 * at what is left. Static counters record creation and uninstantiation per type and have to be
 * cleared between tests.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LoadSceneMode.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeInfo.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/core/Singleton.h"
#include "toolkit/core/SingletonAutoInitialize.h"
#include "toolkit/core/Toolkit.h"

namespace SingletonTests {

using namespace PellmarkTools::Core::DesignPatterns;

// Counts calls of every kind, per type.
struct Counts {
    int awake = 0;
    int uninstantiate = 0;
};

// Default modes: keep across scenes, ignore duplicates, auto-create, destroy the component.
class DefaultService : public Singleton<DefaultService> {
    RUBBLE_COMPONENT(DefaultService)

public:
    static inline Counts counts;

protected:
    // The base step runs first because it settles whether this copy is a duplicate and queues its
    // destruction. The count then rises for duplicates as well, while the "Owned" child is made
    // only for a copy that stays.
    void Awake() override {
        Singleton::Awake();
        ++counts.awake;
        // Something the instance sets up, to check that it survives a duplicate.
        if (!IsDestroyQueued()) GameObject::Create("Owned", &transform());
    }
    void OnUninstantiate() override { ++counts.uninstantiate; }
};

// Replace duplicates, destroy whole objects, never auto-create, do not persist.
class ReplacingService : public Singleton<ReplacingService> {
    RUBBLE_COMPONENT(ReplacingService)

public:
    // Declared in the class itself, which hides any attribute of the same name in a base and so
    // selects the modes for this type.
    static constexpr SingletonAttribute kSingletonAttribute{
        KeepAcrossScenesMode::Disable, MultipleInstanceMode::Replace, AutoCreateMode::Disable,
        DestroyMode::SceneObject};
    static inline Counts counts;

protected:
    void OnUninstantiate() override { ++counts.uninstantiate; }
};

// Inherits its modes from its base: ignore duplicates, destroy their whole object.
class ObjectDestroyingBase : public Singleton<ObjectDestroyingBase> {
    RUBBLE_COMPONENT(ObjectDestroyingBase)

public:
    static constexpr SingletonAttribute kSingletonAttribute{
        KeepAcrossScenesMode::Enable, MultipleInstanceMode::Ignore, AutoCreateMode::Enable,
        DestroyMode::SceneObject};
};

// Looks a singleton up from its creation step, before the singletons of its scene run theirs.
class EarlyReader : public Component {
    RUBBLE_COMPONENT(EarlyReader)

public:
    static inline DefaultService* seen = nullptr;

protected:
    void Awake() override { seen = DefaultService::Instance(); }
};

// Needs no scene and no first access: startup creates its instance.
class AutoService : public SingletonAutoInitialize<AutoService> {
    RUBBLE_COMPONENT(AutoService)
};

// Stands between the auto-initialize template and the concrete service. Its protected constructor
// and its abstract registration keep it from being created as a component of its own.
class AbstractAutoService : public SingletonAutoInitialize<AbstractAutoService> {
    RUBBLE_COMPONENT(AbstractAutoService)

protected:
    AbstractAutoService() = default;
};

class ConcreteAutoService : public AbstractAutoService {
    RUBBLE_COMPONENT(ConcreteAutoService)
};

// The registered base is the non-template SingletonBase, since the engine's type table needs one
// common parent for the singleton types. EarlyReader gets order -2000, below the singletons'
// -1000, and lower orders run first.
RUBBLE_REGISTER_COMPONENT(DefaultService, SingletonBase, [](TypeInfo&) {})
RUBBLE_REGISTER_COMPONENT(ReplacingService, SingletonBase, [](TypeInfo&) {})
RUBBLE_REGISTER_COMPONENT(ObjectDestroyingBase, SingletonBase, [](TypeInfo&) {})
RUBBLE_REGISTER_COMPONENT(EarlyReader, Component, [](TypeInfo& t) { t.Order(-2000); })
RUBBLE_REGISTER_COMPONENT(AutoService, SingletonAutoInitializeBase, [](TypeInfo&) {})
RUBBLE_REGISTER_ABSTRACT_COMPONENT(AbstractAutoService, SingletonAutoInitializeBase,
                                   [](TypeInfo&) {})
RUBBLE_REGISTER_COMPONENT(ConcreteAutoService, AbstractAutoService, [](TypeInfo&) {})

class SingletonTest : public ToolkitTest {
protected:
    // Cleared before the base SetUp, so that whatever startup does is counted for this test. The
    // pointer in seen would otherwise still refer to an object of an earlier test.
    void SetUp() override {
        DefaultService::counts = {};
        ReplacingService::counts = {};
        EarlyReader::seen = nullptr;
        ToolkitTest::SetUp();
    }

    // Registers a code-made scene whose roots each carry the components the makers add.
    template <typename... C>
    void SceneOf(const std::string& name, const std::vector<std::string>& roots) {
        // The builder runs when the scene loads, after this function has returned, so roots is
        // captured by value. The fold expression adds one component of each listed type to every
        // root.
        SceneManager::RegisterBuilder(name, [roots](Scene& scene) {
            for (const std::string& root : roots) {
                GameObject* go = GameObject::Create(root, scene);
                (go->AddComponent<C>(), ...);
            }
        });
    }

    // Looks at root objects across all scenes, the persistent one included, and does not descend
    // into children.
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (GameObject* root : Engine::Current().AllRoots())
            if (root->Name() == name) ++n;
        return n;
    }
};

TEST_F(SingletonTest, TwoCopiesInOneSceneKeepTheFirstAndDestroyTheOtherComponent) {
    // Both roots are built before the load returns, so A and B compete within one scene and the
    // first in build order wins.
    SceneOf<DefaultService>("Two", {"A", "B"});
    Scene* scene = SceneManager::LoadSceneNow("Two");
    ASSERT_NE(scene, nullptr);
    engine->Tick();

    DefaultService* registered = DefaultService::Instance();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->gameObject().Name(), "A");
    EXPECT_EQ(Engine::FindObjectsOfType<DefaultService>().size(), 1u);
    // The duplicate lost only its component under the Component destroy mode.
    EXPECT_NE(Engine::Find("B"), nullptr);
    // The instance persists: its object moved out of the scene.
    EXPECT_EQ(registered->gameObject().GetScene()->Name(), "DontDestroyOnLoad");
}

TEST_F(SingletonTest, ACopyFoundBySearchIsRegisteredBeforeItsOwnCreationStep) {
    SceneManager::RegisterBuilder("Early", [](Scene& scene) {
        // The reader sits between the two copies, but its order makes its creation step run first.
        // At that moment neither A nor B has registered, so Instance() has to search the scene and
        // settles on A.
        GameObject::Create("A", scene)->AddComponent<DefaultService>();
        GameObject::Create("Reader", scene)->AddComponent<EarlyReader>();
        GameObject::Create("B", scene)->AddComponent<DefaultService>();
    });
    SceneManager::LoadSceneNow("Early");
    engine->Tick();

    ASSERT_NE(EarlyReader::seen, nullptr);
    EXPECT_EQ(EarlyReader::seen->gameObject().Name(), "A");
    EXPECT_EQ(DefaultService::Instance(), EarlyReader::seen);
    // Both copies ran their creation step, yet A, registered early by the search, was not taken
    // for a duplicate of itself.
    EXPECT_EQ(DefaultService::counts.awake, 2);
    EXPECT_EQ(Engine::FindObjectsOfType<DefaultService>().size(), 1u);
}

TEST_F(SingletonTest, DuplicateUnderSceneObjectModeDestroysItsWholeObject) {
    SceneOf<ObjectDestroyingBase>("Objects", {"A", "B"});
    SceneManager::LoadSceneNow("Objects");
    engine->Tick();

    ASSERT_NE(ObjectDestroyingBase::Instance(), nullptr);
    EXPECT_EQ(ObjectDestroyingBase::Instance()->gameObject().Name(), "A");
    // Unlike the component mode, where B stays as an object without its service, this mode removes
    // B altogether.
    EXPECT_EQ(Engine::Find("B"), nullptr);
}

TEST_F(SingletonTest, ANewSceneWithAnotherCopyLeavesTheFirstInstanceAndItsWorkIntact) {
    SceneOf<DefaultService>("First", {"Service"});
    SceneOf<DefaultService>("Second", {"Newcomer"});
    SceneManager::LoadSceneNow("First");
    engine->Tick();
    DefaultService* first = DefaultService::Instance();
    ASSERT_NE(first, nullptr);

    // Single mode replaces the First scene. The instance outlives it because its object was moved
    // to the persistent scene.
    ASSERT_TRUE(SceneManager::LoadSceneAsync("Second", LoadSceneMode::Single));
    engine->RunFrames(3);

    EXPECT_EQ(DefaultService::Instance(), first);
    EXPECT_NE(first->transform().Find("Owned"), nullptr);
    EXPECT_EQ(Engine::FindObjectsOfType<DefaultService>().size(), 1u);
    GameObject* newcomer = Engine::Find("Newcomer");
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->GetComponent<DefaultService>(), nullptr);
    // Its creation step saw the queued destruction and skipped the child.
    EXPECT_EQ(newcomer->transform().Find("Owned"), nullptr);
    // Discarding the newcomer does not count as uninstantiating the service, so the hook stays
    // silent.
    EXPECT_EQ(DefaultService::counts.uninstantiate, 0);
}

TEST_F(SingletonTest, AccessInAnEmptySceneCreatesOneObjectNamedAfterTheFullTypeName) {
    DefaultService* a = DefaultService::Instance();
    // The lower-case accessor must lead to the same instance and not create a second one.
    DefaultService* b = DefaultService::instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->gameObject().Name(), "SingletonTests.DefaultService");
    EXPECT_EQ(CountNamed("SingletonTests.DefaultService"), 1);
    // Its own creation step found itself registered.
    EXPECT_EQ(DefaultService::counts.awake, 1);
}

TEST_F(SingletonTest, DestroyedInstanceIsUninstantiatedOnceAndReplacedAtTheNextAccess) {
    DefaultService* first = DefaultService::Instance();
    ASSERT_NE(first, nullptr);
    // Saved now because first may not be dereferenced after the tick, and a new object could even
    // reuse its address; the id tells the two apart.
    uint64_t firstId = first->InstanceId();
    DefaultService::Uninstantiate(true);
    // Destruction takes effect at the end of the frame.
    EXPECT_EQ(DefaultService::Instance(), first);
    engine->Tick();
    EXPECT_EQ(DefaultService::counts.uninstantiate, 1);

    DefaultService* second = DefaultService::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->InstanceId(), firstId);
    EXPECT_EQ(CountNamed("SingletonTests.DefaultService"), 1);
    // Creating the replacement does not run the hook a second time for the old instance.
    EXPECT_EQ(DefaultService::counts.uninstantiate, 1);
}

TEST_F(SingletonTest, NothingIsCreatedWhileTheApplicationQuits) {
    DefaultService* live = DefaultService::Instance();
    PellmarkTools::Toolkit::NotifyApplicationQuit();
    EXPECT_TRUE(DefaultService::IsQuitting());
    // Quitting blocks creation, not access: an instance that is still alive is returned as before.
    EXPECT_EQ(DefaultService::Instance(), live);

    DefaultService::Uninstantiate(true);
    engine->Tick();
    // With the instance gone and the quit flag set, auto-creation is refused and callers get null,
    // so code that runs during shutdown has to check for it.
    EXPECT_EQ(DefaultService::Instance(), nullptr);
    EXPECT_EQ(CountNamed("SingletonTests.DefaultService"), 0);
}

TEST_F(SingletonTest, ReplaceModeHandsOverToTheNewcomerWithoutAutoCreationOrPersistence) {
    // No instance and no auto-creation: nothing.
    EXPECT_EQ(ReplacingService::Instance(), nullptr);
    // The search confirms that the access above left no hidden instance behind.
    EXPECT_EQ(Engine::FindObjectOfType<ReplacingService>(), nullptr);

    auto* old = GameObject::Create("Old")->AddComponent<ReplacingService>();
    EXPECT_EQ(ReplacingService::Instance(), old);
    EXPECT_NE(old->gameObject().GetScene()->Name(), "DontDestroyOnLoad");

    auto* fresh = GameObject::Create("Fresh")->AddComponent<ReplacingService>();
    // Fresh takes over while Old is merely queued for destruction; the tick carries that out, and
    // under the SceneObject mode the whole object goes.
    engine->Tick();
    EXPECT_EQ(Engine::Find("Old"), nullptr);
    // Here the hook does run, since the displaced copy was the registered instance and not a
    // rejected duplicate.
    EXPECT_EQ(ReplacingService::counts.uninstantiate, 1);
    EXPECT_EQ(ReplacingService::Instance(), fresh);
}

TEST_F(SingletonTest, StartupGivesEachConcreteAutoInitializedTypeOnePersistentInstance) {
    ASSERT_NE(AutoService::Instance(), nullptr);
    ASSERT_NE(ConcreteAutoService::Instance(), nullptr);
    EXPECT_EQ(CountNamed("SingletonTests.AutoService"), 1);
    EXPECT_EQ(CountNamed("SingletonTests.ConcreteAutoService"), 1);
    // The abstract type is passed over at startup, while the class derived from it gets an
    // instance under its own name.
    EXPECT_EQ(CountNamed("SingletonTests.AbstractAutoService"), 0);
    EXPECT_EQ(AutoService::Instance()->gameObject().GetScene()->Name(), "DontDestroyOnLoad");
    // Their creation steps run before the singletons' and before ordinary components'.
    EXPECT_EQ(AutoService::StaticType().ExecutionOrder(), -1100);
    // The order is a property of the registered type, taken from the singleton base rather than
    // set in the registrations above.
    EXPECT_EQ(DefaultService::StaticType().ExecutionOrder(), -1000);
}

}  // namespace SingletonTests
