#pragma once

#include "toolkit/events/EventBusAction.h"
#include "toolkit/events/EventBusHub.h"

namespace PellmarkTools::Core::DesignPatterns {

// The process-wide, type-keyed event bus: one hub, one instance per event class.
//   struct CoinsChanged : EventBusAction<int> {};
//   EventBus::Get<CoinsChanged>().AddListener(&OnCoins);
//   EventBus::Get<CoinsChanged>().Invoke(120);
class EventBus {
public:
    // The hub's instance of event class E, created and registered on first use.
    template <typename E>
    static E& Get() {
        return eventBusHub().Get<E>();
    }
    // The one hub of the process, created at the first use of the bus.
    static EventBusHub& eventBusHub();
};

}  // namespace PellmarkTools::Core::DesignPatterns
