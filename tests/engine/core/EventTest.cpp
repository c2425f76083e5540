/*
 * Checks the order in which an event calls its handlers, what happens when handlers are added or
 * removed during a call, and how subscriptions end. A handler goes away by object and method, by
 * the id from Subscribe, or when its component is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

struct Listener {
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Must be set whenever victim or addLate is, since OnFire goes through it without a check.
    Event<>* event = nullptr;
    Listener* victim = nullptr;
    bool addLate = false;

    void OnFire() {
        log->push_back(name);
        if (victim) event->Unsubscribe(victim, &Listener::OnFire);
        if (addLate) {
            // Cleared first so that OnLate is subscribed once, not again on every later call.
            addLate = false;
            event->Subscribe(this, &Listener::OnLate);
        }
    }
    void OnLate() { log->push_back(name + " late"); }
};

TEST(EventTest, HandlersRunInOrderAndChangesDuringACallAreSafe) {
    Event<> ev;
    std::vector<std::string> log;
    Listener a{&log, "a", &ev}, b{&log, "b", &ev}, c{&log, "c", &ev};
    ev.Subscribe(&a, &Listener::OnFire);
    ev.Subscribe(&b, &Listener::OnFire);
    ev.Subscribe(&c, &Listener::OnFire);
    a.victim = &c;     // a removes c, which was still to come
    b.addLate = true;  // b adds a handler, which waits for the next call
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    log.clear();
    a.victim = nullptr;
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b late"}));
    ev.Unsubscribe(&b, &Listener::OnFire);
    ev.Unsubscribe(&b, &Listener::OnFire);  // absent: ignored
    log.clear();
    ev.Invoke();
    // Unsubscribing matches the method as well as the object, so b's OnLate stays.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b late"}));
}

TEST(EventTest, FreeHandlersTakeArgumentsAndUnsubscribeById) {
    Event<int, const std::string&> ev;
    int sum = 0;
    uint64_t id = ev.Subscribe(
        [&sum](int v, const std::string& s) { sum += v + static_cast<int>(s.size()); });
    ev.Subscribe([&sum](int v, const std::string&) { sum += 100 * v; });
    ev.Invoke(2, "abc");
    // The first handler adds 2 + 3 for the length of "abc", the second 100 * 2.
    EXPECT_EQ(sum, 205);
    ev.Unsubscribe(id);
    ev.Invoke(1, "");
    // Only the second handler is left and adds 100.
    EXPECT_EQ(sum, 305);
}

class Subscriber : public Component {
    RUBBLE_COMPONENT(Subscriber)

public:
    int calls = 0;
    void OnFire() { ++calls; }
};

RUBBLE_REGISTER_COMPONENT(Subscriber, Component, [](TypeInfo&) {})

TEST_F(CoreTest, HandlersOfDestroyedComponentsAreDropped) {
    Event<> ev;
    auto* s = GameObject::Create("s")->AddComponent<Subscriber>();
    ev.Subscribe(s, &Subscriber::OnFire);
    ev.Invoke();
    EXPECT_EQ(s->calls, 1);
    Object::Destroy(&s->gameObject());
    // The component is really freed in this tick, not in Destroy.
    engine->Tick();
    ev.Invoke();  // would touch freed memory if the handler were kept
    EXPECT_EQ(ev.Count(), 0u);
}

}  // namespace
