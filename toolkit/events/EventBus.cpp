#include "toolkit/events/EventBus.h"

namespace PellmarkTools::Core::DesignPatterns {

EventBusHub& EventBus::eventBusHub() {
    // The bus is process-wide by design: its events outlive engines and scenes.
    static EventBusHub hub;
    return hub;
}

}  // namespace PellmarkTools::Core::DesignPatterns
