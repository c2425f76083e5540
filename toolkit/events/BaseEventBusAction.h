#pragma once

namespace PellmarkTools::Core::DesignPatterns::Helpers {

// The empty base of every event class of the event bus; the hub keeps one instance per class.
class BaseEventBusAction {
public:
    virtual ~BaseEventBusAction() = default;
};

}  // namespace PellmarkTools::Core::DesignPatterns::Helpers
