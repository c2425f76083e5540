#pragma once

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "toolkit/statemachine/State.h"

namespace PellmarkTools::Core::DesignPatterns {

// A state machine that is a component: its states are State<M> components on the same object,
// and it forwards the frame, physics-step and late-frame calls to its current state only. M is
// the concrete machine type deriving from StateMachineComponent<M>; register it (and its states)
// with RUBBLE_COMPONENT / RUBBLE_REGISTER_COMPONENT like any component. Overrides of Awake,
// Update, FixedUpdate and LateUpdate call the base.
template <typename M>
class StateMachineComponent : public Component {
public:
    using StateType = State<M>;

    // Every state known to the machine, in the order added.
    const std::vector<StateType*>& States() const { return states; }
    // The current state, or null.
    StateType* GetCurrentState() const { return state; }

    // Appends a state and initializes it with this machine.
    void AddState(StateType* _state) {
        if (!_state) return;
        states.push_back(_state);
        _state->InitializeState(static_cast<M*>(this));
    }
    // Removes the first occurrence of the state; the current state is not changed, even when it
    // is the one removed.
    void RemoveState(StateType* _state) {
        auto it = std::find(states.begin(), states.end(), _state);
        if (it != states.end()) states.erase(it);
    }
    // The first state whose run-time type is exactly _type (a subclass does not match), or null.
    StateType* GetState(const std::type_info& _type) const {
        for (StateType* s : states)
            if (s && typeid(*s) == _type) return s;
        return nullptr;
    }
    // The first state of exactly type S, or null.
    template <typename S>
    S* GetState() const {
        return static_cast<S*>(GetState(typeid(S)));
    }
    // Switches to the first state of exactly that type; nothing when there is none.
    void SwitchToState(const std::type_info& _type) {
        if (StateType* s = GetState(_type)) SwitchToState(s);
    }
    // Switches to the first state of exactly type S; nothing when there is none.
    template <typename S>
    void SwitchToState() {
        SwitchToState(typeid(S));
    }
    // Ends the current state and starts next (null: no state). Switching to the current state
    // does nothing.
    void SwitchToState(StateType* next) {
        if (next == state) return;
        if (state) state->EndState();
        state = next;
        if (next) next->StartState();
    }

    std::vector<StateType*> states;
    StateType* state = nullptr;

protected:
    // Creation step: every State<M> on this object, in component order, becomes a state.
    void Awake() override {
        for (StateType* s : gameObject().template GetComponents<StateType>()) AddState(s);
    }
    void Update() override {
        if (state) state->UpdateState();
    }
    void FixedUpdate() override {
        if (state) state->PhysicsUpdateState();
    }
    void LateUpdate() override {
        if (state) state->LateFrameUpdateState();
    }
};

}  // namespace PellmarkTools::Core::DesignPatterns
