#pragma once

#include "engine/core/Component.h"

namespace PellmarkTools::Core::DesignPatterns {

template <typename M>
class StateMachineComponent;

// One state of a component state machine: a component on the machine's own object. The
// machine calls UpdateState, PhysicsUpdateState and LateFrameUpdateState only while this is its
// current state. Overrides of InitializeState, StartState and EndState call the base.
template <typename M>
class State : public Component {
public:
    // The machine this state belongs to (null before AddState).
    M* Context() const { return context; }
    // True while this is the machine's current state.
    bool Activate() const { return activate; }

    // Called by AddState: remembers the machine.
    virtual void InitializeState(M* _stateMachine) { context = _stateMachine; }
    // This state became the current one.
    virtual void StartState() { activate = true; }
    // Each frame while current.
    virtual void UpdateState() {}
    // Each physics step while current.
    virtual void PhysicsUpdateState() {}
    // After each frame's updates while current.
    virtual void LateFrameUpdateState() {}
    // This state stopped being the current one.
    virtual void EndState() { activate = false; }

    // Switches the machine to this state.
    void EnableState() {
        if (context) context->SwitchToState(this);
    }
    // Switches the machine to no state: whichever state is current ends, this one or another.
    void DisableState() {
        if (context) context->SwitchToState(static_cast<State*>(nullptr));
    }

    M* context = nullptr;
    bool activate = false;
};

}  // namespace PellmarkTools::Core::DesignPatterns
