#pragma once

#include "engine/core/Component.h"

namespace PellmarkTools::Core::DesignPatterns {

// The non-generic base of every Singleton<T>: one registered component type, so that
// singletons run their creation step before ordinary components (execution order -1000) and
// the toolkit can reach every live singleton when the application quits.
class SingletonBase : public Component {
    RUBBLE_COMPONENT(SingletonBase)

public:
    // Called on every live singleton when the application starts to quit
    // (Toolkit::NotifyApplicationQuit).
    virtual void OnApplicationQuit() {}

protected:
    SingletonBase() = default;
};

}  // namespace PellmarkTools::Core::DesignPatterns
