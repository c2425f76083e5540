#pragma once

#include "engine/core/Event.h"
#include "toolkit/core/SingletonAutoInitialize.h"

namespace PellmarkTools::Core::DesignPatterns::Helpers {

// Re-broadcasts the engine's frame, physics-step and late-frame calls as plain events, for code
// that is not a component. Created by the toolkit at every start.
class StateMachineUpdater : public SingletonAutoInitialize<StateMachineUpdater> {
    RUBBLE_COMPONENT(StateMachineUpdater)

public:
    // Raised every frame.
    Event<> OnUpdate;
    // Raised every physics step.
    Event<> OnPhysicsUpdate;
    // Raised after each frame's updates.
    Event<> OnLateFrameUpdate;

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
};

}  // namespace PellmarkTools::Core::DesignPatterns::Helpers
