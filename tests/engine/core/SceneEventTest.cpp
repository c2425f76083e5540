/*
 * Tests events whose handlers are written in scene documents: calls bound by target id, component
 * type and method name, with a fixed argument or the event's own. Each test describes its calls in
 * JSON, mostly through `Call` and `Board`, turns them into live objects with `Load`, raises an
 * event and compares the shared journal, where the test component records the calls it receives.
 * The journal is cleared before an event is raised, so earlier lines stay out of the comparison.
 * Calls that cannot be bound are checked through the fault count and the captured log.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSerializer.h"
#include "tests/engine/core/CoreFixture.h"

namespace SceneEventTests {

// Raises its events when told to and writes every bound call it receives to the journal.
class Switchboard : public Component {
    RUBBLE_COMPONENT(Switchboard)

public:
    SceneEvent<> pressed;
    SceneEvent<bool> toggled;
    SceneEvent<float> moved;

    void Ping() { Journal().push_back(gameObject().Name() + ".Ping"); }
    void Flag(bool v) {
        Journal().push_back(gameObject().Name() + ".Flag " + (v ? "true" : "false"));
    }
    void Count(int n) { Journal().push_back(gameObject().Name() + ".Count " + std::to_string(n)); }
    // std::to_string prints six decimals, so 2.5 is recorded as "2.500000" and the expected lines
    // must be spelled that way.
    void Scale(float f) {
        Journal().push_back(gameObject().Name() + ".Scale " + std::to_string(f));
    }
    void Say(const std::string& s) { Journal().push_back(gameObject().Name() + ".Say " + s); }
    // A null object is recorded as "none", so a lost reference shows up as a wrong line in the
    // journal.
    void Point(GameObject* go) {
        Journal().push_back(gameObject().Name() + ".Point " + (go ? go->Name() : "none"));
    }
    // Writes no line of its own; its effect shows in which later calls are missing.
    void Destroy() { Object::Destroy(&gameObject()); }
};

RUBBLE_REGISTER_COMPONENT(Switchboard, Component, [](TypeInfo& t) {
    // These strings are the keys under which a document lists the calls of each event, and the
    // names that fault messages use.
    t.Field("pressed", &Switchboard::pressed)
        .Field("toggled", &Switchboard::toggled)
        .Field("moved", &Switchboard::moved);
})

RUBBLE_REGISTER_METHODS(Switchboard, [](MethodTable<Switchboard>& m) {
    // A bound call finds its method by these strings, not by the C++ name: "DestroySelf" runs
    // `Destroy`. Changing one here means changing the documents below as well.
    m.Method("Ping", &Switchboard::Ping)
        .Method("Flag", &Switchboard::Flag)
        .Method("Count", &Switchboard::Count)
        .Method("Scale", &Switchboard::Scale)
        .Method("Say", &Switchboard::Say)
        .Method("Point", &Switchboard::Point)
        .Method("DestroySelf", &Switchboard::Destroy);
})

using Lines = std::vector<std::string>;

class SceneEventTest : public CoreTest {
protected:
    // Builds a document into a new scene; returns its roots and the faults in `faults`.
    std::vector<GameObject*> Load(const nlohmann::json& doc, int& faults) {
        // The counter gives each load within a test its own scene name, "Bound1", then "Bound2",
        // so several documents can be loaded side by side.
        Scene* scene = SceneManager::CreateScene("Bound" + std::to_string(++_scenes));
        LoadContext ctx("bound.json");
        auto roots = SceneSerializer::Build(doc, scene, nullptr, false, ctx);
        ctx.ResolveAll();
        // Read after ResolveAll, so that faults found while references are resolved are counted
        // too.
        faults = ctx.FaultCount();
        return roots;
    }
    // A board (id 1) whose events call the receiver (id 2) and the lamp (id 3).
    static nlohmann::json Board(const nlohmann::json& pressed,
                                const nlohmann::json& toggled = nullptr,
                                const nlohmann::json& moved = nullptr) {
        nlohmann::json board = {{"type", "Switchboard"}, {"pressed", pressed}};
        // A null parameter leaves the key out, so the document says nothing about that event.
        if (!toggled.is_null()) board["toggled"] = toggled;
        if (!moved.is_null()) board["moved"] = moved;
        return {{"objects",
                 {{{"id", 1}, {"name", "Board"}, {"components", {board}}},
                  {{"id", 2}, {"name", "Receiver"}, {"components", {{{"type", "Switchboard"}}}}},
                  {{"id", 3}, {"name", "Lamp"}}}}};
    }
    // Aims at the receiver's Switchboard by default. A null `component` leaves that key out, which
    // addresses a method of the object itself.
    static nlohmann::json Call(const char* method, nlohmann::json extra = nlohmann::json::object(),
                               int target = 2, const char* component = "Switchboard") {
        nlohmann::json c = {{"target", {{"ref", target}}}, {"method", method}};
        if (component) c["component"] = component;
        // Adds the argument keys, if there are some: `{{"argument", 7}}` adds "argument": 7, while
        // `{}` has no items and adds nothing.
        for (auto& [k, v] : extra.items()) c[k] = v;
        return c;
    }
    int _scenes = 0;
};

TEST_F(SceneEventTest, EachArgumentFormRunsInListOrder) {
    // Starts at -1 so that the check for 0 cannot pass unless `Load` has set it.
    int faults = -1;
    using L = nlohmann::json;
    auto roots = Load(
        Board(
            L::array({Call("Ping"), Call("Flag", {{"argument", true}}),
                      Call("Count", {{"argument", 7}}), Call("Scale", {{"argument", 2.5}}),
                      Call("Say", {{"argument", "hello"}}),
                      Call("Point", {{"argument", {{"ref", 3}}}}),
                      Call("SetActive", {{"argument", false}}, 3, nullptr)}),
            L::array({Call("Flag", {{"eventArgument", true}})}),
            L::array({Call("Scale", {{"eventArgument", true}}), Call("Count", {{"argument", 1}})})),
        faults);
    ASSERT_EQ(faults, 0);
    auto* board = roots[0]->GetComponent<Switchboard>();
    int codeCalls = 0;
    board->pressed.Subscribe([&] { ++codeCalls; });
    Journal().clear();
    board->pressed.Invoke();
    // Six lines for seven calls: SetActive goes to the lamp, which writes no journal, so its
    // effect is checked on the object itself.
    EXPECT_EQ(Journal(),
              (Lines{"Receiver.Ping", "Receiver.Flag true", "Receiver.Count 7",
                     "Receiver.Scale 2.500000", "Receiver.Say hello", "Receiver.Point Lamp"}));
    EXPECT_FALSE(roots[2]->ActiveSelf()) << "the object's own method ran";
    EXPECT_EQ(codeCalls, 1) << "code handlers run after the bound calls";

    Journal().clear();
    // With "eventArgument" the method gets the value given to Invoke, so false and 0.25 arrive
    // here. Count has a fixed argument and receives 1 whatever the event carries.
    board->toggled.Invoke(false);
    board->moved.Invoke(0.25f);
    EXPECT_EQ(Journal(),
              (Lines{"Receiver.Flag false", "Receiver.Scale 0.250000", "Receiver.Count 1"}));
}

TEST_F(SceneEventTest, DestroyedTargetsAreSkipped) {
    int faults = -1;
    auto roots =
        Load(Board(nlohmann::json::array({Call("DestroySelf"), Call("Ping"), Call("Ping", {}, 1)})),
             faults);
    ASSERT_EQ(faults, 0);
    auto* board = roots[0]->GetComponent<Switchboard>();
    Journal().clear();
    board->pressed.Invoke();
    // The receiver queued itself for destruction: its later call is skipped, the board's runs.
    EXPECT_EQ(Journal(), (Lines{"Board.Ping"}));
    // Lets the queued destruction take effect, so the second Invoke meets a receiver that is gone
    // and not just marked. DestroySelf is then skipped as well.
    engine->Tick();
    Journal().clear();
    board->pressed.Invoke();
    EXPECT_EQ(Journal(), (Lines{"Board.Ping"}));
}

TEST_F(SceneEventTest, BadCallsAreOneFaultEachAndTheRestLoads) {
    struct Case {
        nlohmann::json call;
        const char* fault;
    };
    // Each text is a part of the expected log line, and "call 1" counts from one. 1.5 is refused
    // for an integer, not rounded. The eventArgument case fails because `pressed` carries no
    // value, and the last call is written by hand because `Call` always adds a target.
    const Case cases[] = {
        {Call("Fly"), "call 1: unknown method 'Fly' of 'Switchboard'"},
        {Call("Ping", {}, 2, "Nope"), "call 1: unknown component type 'Nope'"},
        {Call("Flag", {{"argument", "yes"}}),
         "call 1: the method takes a bool, the file gives a text"},
        {Call("Count", {{"argument", 1.5}}),
         "the method takes an integer, the file gives a number"},
        {Call("Flag"), "the method takes a bool, the file gives none"},
        {Call("Flag", {{"eventArgument", true}}),
         "the method takes a bool, the event gives no argument"},
        {Call("Ping", {}, 3), "object 'Lamp' has no Switchboard"},
        {{{"method", "Ping"}}, "call 1: expected {\"target\": {\"ref\": id}, \"method\": name}"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        int faults = 0;
        auto roots = Load(Board(nlohmann::json::array({c.call, Call("Ping")})), faults);
        EXPECT_EQ(faults, 1) << c.fault;
        EXPECT_TRUE(log.Contains(c.fault)) << c.fault;
        EXPECT_TRUE(log.Contains("bound.json: Board field 'Switchboard.pressed'")) << c.fault;
        Journal().clear();
        roots[0]->GetComponent<Switchboard>()->pressed.Invoke();
        // The bad call stands first in the list, so this also shows that a fault does not end the
        // reading of the calls after it.
        EXPECT_EQ(Journal().back(), "Receiver.Ping") << "the good call still loads";
    }
}

TEST_F(SceneEventTest, SavedCallsLoadBackAndClonesCallTheirOwnCopies) {
    int faults = -1;
    // Both the target and the object argument of the second call point at the panel's child, so
    // saving and cloning must carry over two kinds of reference.
    nlohmann::json doc = {
        {"objects",
         {{{"id", 1},
           {"name", "Panel"},
           {"components",
            {{{"type", "Switchboard"},
              {"pressed",
               nlohmann::json::array({Call("Say", {{"argument", "copy"}}, 2),
                                      Call("Point", {{"argument", {{"ref", 2}}}}, 2)})}}}},
           {"children",
            {{{"id", 2}, {"name", "Inner"}, {"components", {{{"type", "Switchboard"}}}}}}}}}}};
    auto roots = Load(doc, faults);
    ASSERT_EQ(faults, 0);
    nlohmann::json saved = SceneSerializer::Save({roots[0]});
    const nlohmann::json& calls = saved["objects"][0]["components"][0]["pressed"];
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["method"], "Say");
    EXPECT_EQ(calls[0]["argument"], "copy");
    // Compares the two ids with each other and not with 2, since saving may number the objects
    // differently.
    EXPECT_EQ(calls[1]["argument"]["ref"], calls[1]["target"]["ref"]);

    auto again = Load(saved, faults);
    ASSERT_EQ(faults, 0);
    Journal().clear();
    again[0]->GetComponent<Switchboard>()->pressed.Invoke();
    EXPECT_EQ(Journal(), (Lines{"Inner.Say copy", "Inner.Point Inner"}));

    GameObject* clone = GameObject::Instantiate(*roots[0]);
    // The new name tells the copy from the original: a call still bound to the original child
    // would be recorded under "Inner".
    clone->transform().GetChild(0)->gameObject().SetName("Cloned");
    Journal().clear();
    clone->GetComponent<Switchboard>()->pressed.Invoke();
    EXPECT_EQ(Journal(), (Lines{"Cloned.Say copy", "Cloned.Point Cloned"}));
}

}  // namespace SceneEventTests
