#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "toolkit/events/BaseEventBusAction.h"

namespace PellmarkTools::Core::DesignPatterns {

// Holds exactly one instance of each bus event class, created on first use and kept until the
// hub goes.
class EventBusHub {
public:
    // The instance of event class E, created and registered on first use.
    template <typename E>
    E& Get() {
        auto it = eventBusActions.find(std::type_index(typeid(E)));
        if (it != eventBusActions.end()) return static_cast<E&>(*it->second);
        return Bind<E>();
    }
    // Creates and registers an instance of E; when E is already registered, logs the error
    // "EventBusAction already registered for type <name>" and returns the registered one.
    template <typename E>
    E& Bind() {
        static_assert(std::is_base_of_v<Helpers::BaseEventBusAction, E>,
                      "bus events derive from EventBusAction");
        return static_cast<E&>(Bind(typeid(E), [] { return std::make_unique<E>(); }));
    }
    // The non-generic form of Bind: the event class by its type identity and how to make it.
    Helpers::BaseEventBusAction& Bind(
        const std::type_info& eventBusActionType,
        const std::function<std::unique_ptr<Helpers::BaseEventBusAction>()>& create);

    // Every registered event, by class.
    std::map<std::type_index, std::unique_ptr<Helpers::BaseEventBusAction>> eventBusActions;
};

}  // namespace PellmarkTools::Core::DesignPatterns
