/*
 * Checks an event hub that keeps one event object per event class, reached by type. The tests add
 * free functions and member functions as handlers, invoke the event and compare what was recorded.
 * Both the event objects and the list of calls outlive a single test, so tests clear the list
 * before use and empty an event that others may share.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "toolkit/events/EventBus.h"

namespace EventBusTests {

using namespace PellmarkTools::Core::DesignPatterns;

struct Pinged : EventBusAction<> {};
struct Scored : EventBusAction<int> {};
// Reserved for the first test, which needs its Bind to be the first use of this class; a Get
// elsewhere could make that check depend on test order.
struct Unbound : EventBusAction<> {};
// Keeps its throwing handler after its test ends, so it is a separate class that the other tests
// do not invoke.
struct Failing : EventBusAction<> {};

std::vector<std::string> calls;
void PingA() {
    calls.push_back("a");
}
void PingB() {
    calls.push_back("b");
}
void Score(int points) {
    calls.push_back("score " + std::to_string(points));
}

struct Listener {
    int total = 0;
    void OnScored(int points) { total += points; }
};

TEST(EventBusTest, OneInstancePerEventClassAndRebindingLogsAndKeepsIt) {
    LogCapture log;
    Pinged& first = EventBus::Get<Pinged>();
    EXPECT_EQ(&first, &EventBus::Get<Pinged>());
    EXPECT_EQ(&first, &EventBus::eventBusHub().Bind<Pinged>());
    EXPECT_TRUE(log.Contains("EventBusAction already registered for type EventBusTests.Pinged"));
    // A class seen for the first time through Bind is not an error.
    log.Clear();
    Unbound& bound = EventBus::eventBusHub().Bind<Unbound>();
    EXPECT_EQ(&bound, &EventBus::Get<Unbound>());
    EXPECT_FALSE(log.Contains("already registered"));
}

TEST(EventBusTest, HandlersRunInOrderOncePerAdditionAndRemovalTakesTheLastAddition) {
    calls.clear();
    Pinged& ping = EventBus::Get<Pinged>();
    // The event object is shared through the hub, so handlers left by another test would run here
    // too.
    ping.RemoveAllListener();
    ping.Invoke();  // no handlers: nothing happens
    EXPECT_TRUE(calls.empty());

    ping.AddListener(&PingA);
    ping.AddListener(&PingB);
    ping.AddListener(&PingA);
    ping.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    calls.clear();
    ping.RemoveListener(&PingA);  // the later "a" goes, the first stays
    ping.RemoveListener(&PingB);
    ping.RemoveListener(&PingB);  // no longer there: nothing changes
    ping.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

    calls.clear();
    ping.RemoveAllListener();
    ping.Invoke();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(&ping, &EventBus::Get<Pinged>()) << "emptied events stay registered";
}

TEST(EventBusTest, ArgumentEventsReachFunctionsAndMembers) {
    calls.clear();
    Listener listener;
    Scored& scored = EventBus::Get<Scored>();
    scored.AddListener(&Score);
    scored.AddListener(&listener, &Listener::OnScored);
    scored.AddListener(&listener, &Listener::OnScored);
    // The member was added twice and so runs twice, 5 + 5 = 10, while Score was added once and
    // records one call.
    scored.Invoke(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"score 5"}));
    EXPECT_EQ(listener.total, 10);
    scored.RemoveListener(&listener, &Listener::OnScored);
    // One of the two additions is left, so the total grows by 1 once, from 10 to 11.
    scored.Invoke(1);
    EXPECT_EQ(listener.total, 11);
    // The event stays registered but listener is a local, so a handler left here would point to a
    // dead object.
    scored.RemoveAllListener();
}

TEST(EventBusTest, AFailingHandlerStopsTheRestAndReachesTheCaller) {
    calls.clear();
    Failing& failing = EventBus::Get<Failing>();
    failing.AddListener(&PingA);
    // The plus turns the lambda into a plain function pointer, the same kind of handler as PingA.
    failing.AddListener(+[] { throw std::runtime_error("handler failed"); });
    failing.AddListener(&PingB);
    EXPECT_THROW(failing.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

}  // namespace EventBusTests
