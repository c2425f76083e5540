#pragma once

#include "engine/core/Ref.h"
#include "toolkit/core/RunState.h"
#include "toolkit/core/SingletonAutoInitializeBase.h"

namespace PellmarkTools::Core::DesignPatterns {

// A service component the toolkit creates itself, once, before the first scene loads
// (SingletonAutoInitializeBase::OnBeforeSceneLoad), living for the whole run on a persistent
// scene object. T::Instance() never creates anything. Subclasses that override Awake call the
// base first.
template <typename T>
class SingletonAutoInitialize : public SingletonAutoInitializeBase {
public:
    // The registered instance, or null before start-up.
    static T* Instance() { return State().instance.Get(); }
    // The same accessor under its lower-case name.
    static T* instance() { return Instance(); }

protected:
    // Creation step: this component becomes the instance (a later one simply replaces it).
    void Awake() override { State().instance = static_cast<T*>(this); }

private:
    struct StaticState {
        Ref<T> instance;

        StaticState() {
            RunState::OnReset([this] { instance.Reset(); });
        }
    };

    static StaticState& State() {
        static StaticState state;
        return state;
    }
};

}  // namespace PellmarkTools::Core::DesignPatterns
