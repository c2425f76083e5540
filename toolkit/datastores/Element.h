#pragma once

#include <functional>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Event.h"

namespace PellmarkTools::Core::DesignPatterns::Datastores {

// An authored data asset of a store, with a stable identifier and a display name. Callbacks
// can wait for its initialization (done by its store).
class Element : public Asset {
public:
    // A new element: a new random identifier (32 lower-case hexadecimal digits as 8-4-4-4-12)
    // drawn from the shared generator, and the name "Unnamed".
    Element();

    // The stable identifier.
    const std::string& Guid() const { return guid; }
    // The display name.
    const std::string& Name() const { return _name; }

    // Runs the callback at once when the element is initialized, otherwise at its
    // initialization.
    void AfterInitialization(std::function<void()> callback);
    // Marks the element initialized and runs the waiting callbacks once, in the order added.
    virtual void Initialize();

    // A new random identifier in the 8-4-4-4-12 form.
    static std::string NewGuid();

    std::string guid;
    std::string _name = "Unnamed";
    bool initialized = false;
    Event<> OnInitialize;
};

}  // namespace PellmarkTools::Core::DesignPatterns::Datastores
