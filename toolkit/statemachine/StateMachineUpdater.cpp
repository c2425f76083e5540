/*
 * Turns each engine callback into one event: Update raises OnUpdate, FixedUpdate raises
 * OnPhysicsUpdate and LateUpdate raises OnLateFrameUpdate. The component adds no state beyond
 * those events.
 */
#include "toolkit/statemachine/StateMachineUpdater.h"

#include "engine/core/TypeInfo.h"

namespace PellmarkTools::Core::DesignPatterns::Helpers {

RUBBLE_REGISTER_COMPONENT(StateMachineUpdater, SingletonAutoInitializeBase,
                          [](TypeInfo& t) { t.Order(-1100); })

void StateMachineUpdater::Update() {
    OnUpdate.Invoke();
}

void StateMachineUpdater::FixedUpdate() {
    OnPhysicsUpdate.Invoke();
}

void StateMachineUpdater::LateUpdate() {
    OnLateFrameUpdate.Invoke();
}

}  // namespace PellmarkTools::Core::DesignPatterns::Helpers
