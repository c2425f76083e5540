/*
 * Checks the toolkit's state machine by letting logging states write each call they receive into
 * one shared journal and comparing that text with the expected order. The fixture builds one
 * object carrying two states and a machine, with no state current, so a test has to make a
 * transition before any state is called. Transitions are driven both from the states and from the
 * machine, and frames are run through the engine. The last test leaves the journal aside and
 * counts the updater's events.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/statemachine/StateMachineComponent.h"
#include "toolkit/statemachine/StateMachineUpdater.h"

namespace StateMachineTests {

using namespace PellmarkTools::Core::DesignPatterns;

// Shared by the tests of this program run, so SetUp empties it. Tests also clear it midway to look
// only at the calls that follow.
std::vector<std::string> journal;

class Machine : public StateMachineComponent<Machine> {
    RUBBLE_COMPONENT(Machine)
};

// Writes every call it receives, with its name.
class Logged : public State<Machine> {
public:
    void StartState() override {
        // The base call stays in each override so that logging adds to the state's own start and
        // end handling instead of replacing it.
        State::StartState();
        journal.push_back(Tag() + " start");
    }
    void UpdateState() override { journal.push_back(Tag() + " update"); }
    void PhysicsUpdateState() override { journal.push_back(Tag() + " physics"); }
    void LateFrameUpdateState() override { journal.push_back(Tag() + " late"); }
    void EndState() override {
        State::EndState();
        journal.push_back(Tag() + " end");
    }

protected:
    virtual std::string Tag() const = 0;
};

class Walking : public Logged {
    RUBBLE_COMPONENT(Walking)
protected:
    std::string Tag() const override { return "walk"; }
};

// Derives from Walking rather than Logged so that a lookup by base type has a subclass it could
// wrongly return.
class Running : public Walking {
    RUBBLE_COMPONENT(Running)
protected:
    std::string Tag() const override { return "run"; }
};

class Idle : public Logged {
    RUBBLE_COMPONENT(Idle)
protected:
    std::string Tag() const override { return "idle"; }
};

RUBBLE_REGISTER_COMPONENT(Machine, Component, [](TypeInfo&) {})
RUBBLE_REGISTER_COMPONENT(Walking, Component, [](TypeInfo&) {})
RUBBLE_REGISTER_COMPONENT(Running, Component, [](TypeInfo&) {})
RUBBLE_REGISTER_COMPONENT(Idle, Component, [](TypeInfo&) {})

class StateMachineTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // A global outlives the fixture object, so entries from an earlier test would otherwise
        // still be here.
        journal.clear();
        GameObject* go = GameObject::Create("Machine");
        running = go->AddComponent<Running>();
        idle = go->AddComponent<Idle>();
        // The machine comes last: at its creation it collects the states already there.
        machine = go->AddComponent<Machine>();
    }

    Machine* machine = nullptr;
    Running* running = nullptr;
    Idle* idle = nullptr;
};

TEST_F(StateMachineTest, CreationCollectsTheObjectsStatesInOrderWithNoCurrentState) {
    ASSERT_EQ(machine->States().size(), 2u);
    EXPECT_EQ(machine->States()[0], running);
    EXPECT_EQ(machine->States()[1], idle);
    EXPECT_EQ(running->Context(), machine);
    EXPECT_EQ(machine->GetCurrentState(), nullptr);
    engine->RunFrames(2);
    EXPECT_TRUE(journal.empty()) << "no state is current, so none is called";
}

TEST_F(StateMachineTest, TransitionsEndTheOldStateBeforeStartingTheNew) {
    // The state is enabled through itself and not through the machine, which works because the
    // machine set itself as its context when it collected it.
    idle->EnableState();
    EXPECT_EQ(journal, (std::vector<std::string>{"idle start"}));
    journal.clear();
    idle->EnableState();  // already current: neither end nor start
    EXPECT_TRUE(journal.empty());

    machine->SwitchToState(running);
    EXPECT_EQ(journal, (std::vector<std::string>{"idle end", "run start"}));
    EXPECT_FALSE(idle->Activate());
    EXPECT_TRUE(running->Activate());

    journal.clear();
    idle->DisableState();  // not current, but it still ends whichever state is
    EXPECT_EQ(journal, (std::vector<std::string>{"run end"}));
    EXPECT_EQ(machine->GetCurrentState(), nullptr);
}

TEST_F(StateMachineTest, TypeLookupsMatchTheExactRunTimeTypeOnly) {
    EXPECT_EQ(machine->GetState<Running>(), running);
    EXPECT_EQ(machine->GetState<Walking>(), nullptr) << "a subclass does not match its base";
    // No state has exactly this type, so nothing is started; the journal stays empty and the
    // current state stays null.
    machine->SwitchToState<Walking>();
    EXPECT_EQ(machine->GetCurrentState(), nullptr);
    EXPECT_TRUE(journal.empty());
    machine->SwitchToState<Idle>();
    EXPECT_EQ(machine->GetCurrentState(), idle);
}

TEST_F(StateMachineTest, OnlyTheCurrentStateReceivesTheFrameCalls) {
    idle->EnableState();
    journal.clear();
    engine->Tick();
    // rfind with position 0 can only match at the very start, so a result of 0 means the line
    // begins with "idle". A "run update" entry would give npos and fail.
    for (const std::string& line : journal) EXPECT_EQ(line.rfind("idle", 0), 0u) << line;
    EXPECT_NE(std::find(journal.begin(), journal.end(), "idle update"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "idle late"), journal.end());
}

TEST_F(StateMachineTest, RemovingTheCurrentStateKeepsItCurrentUntilTheNextTransition) {
    running->EnableState();
    // Only the list shrinks, from two states to one. The removed state is neither ended nor
    // replaced as the current one.
    machine->RemoveState(running);
    EXPECT_EQ(machine->States().size(), 1u);
    EXPECT_EQ(machine->GetCurrentState(), running);
    // The switch must still end running although the list no longer holds it.
    machine->SwitchToState(idle);
    EXPECT_FALSE(running->Activate());
}

TEST_F(StateMachineTest, TheUpdaterExistsAtStartAndRebroadcastsTheFrameCalls) {
    auto* updater = Helpers::StateMachineUpdater::Instance();
    ASSERT_NE(updater, nullptr);
    int updates = 0, physics = 0, late = 0;
    // The counters are locals captured by reference, so no frame may run after this test body
    // returns.
    updater->OnUpdate.Subscribe([&] { ++updates; });
    updater->OnPhysicsUpdate.Subscribe([&] { ++physics; });
    updater->OnLateFrameUpdate.Subscribe([&] { ++late; });
    engine->RunFrames(3);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(late, 3);
    // Three frames give exactly three updates and late updates, but the number of physics steps is
    // left open apart from being above zero.
    EXPECT_GT(physics, 0);
}

}  // namespace StateMachineTests
