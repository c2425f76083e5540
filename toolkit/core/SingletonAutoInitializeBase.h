#pragma once

#include "engine/core/Component.h"

namespace PellmarkTools::Core::DesignPatterns {

// The non-generic base of every SingletonAutoInitialize<T>: the marker the start-up creation
// looks for. Its types run their creation step very early (execution order -1100).
class SingletonAutoInitializeBase : public Component {
    RUBBLE_COMPONENT(SingletonAutoInitializeBase)

public:
    // The start-up creation: for every concrete registered component type deriving from this
    // base, in registration order, creates a scene object named after the type's full name,
    // adds the component (which registers itself) and makes the object persist across scene
    // loads. Runs once per run, before the first scene loads (Toolkit::Startup).
    static void OnBeforeSceneLoad();

protected:
    SingletonAutoInitializeBase() = default;
};

}  // namespace PellmarkTools::Core::DesignPatterns
