/*
 * Looks up or creates the single stored instance of an event class, keyed by its run-time type.
 */
#include "toolkit/events/EventBusHub.h"

#include "engine/core/Log.h"
#include "toolkit/core/TypeNames.h"

namespace PellmarkTools::Core::DesignPatterns {

Helpers::BaseEventBusAction& EventBusHub::Bind(
    const std::type_info& eventBusActionType,
    const std::function<std::unique_ptr<Helpers::BaseEventBusAction>()>& create) {
    // create runs only when the type is absent, so a second Bind keeps the existing instance and
    // its listeners.
    auto it = eventBusActions.find(std::type_index(eventBusActionType));
    if (it != eventBusActions.end()) {
        Log::Error("EventBusAction already registered for type " +
                   TypeNames::FullName(eventBusActionType));
        return *it->second;
    }
    // The map owns the instance through a unique_ptr, so the returned reference stays valid while
    // other events are added.
    auto inserted = eventBusActions.emplace(std::type_index(eventBusActionType), create()).first;
    return *inserted->second;
}

}  // namespace PellmarkTools::Core::DesignPatterns
