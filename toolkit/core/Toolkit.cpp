/*
 * Starts a run by resetting static state and then filling it, and passes the quit notice to
 * singletons, doing nothing when no engine is current.
 */
#include "toolkit/core/Toolkit.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "toolkit/core/RunState.h"
#include "toolkit/core/SingletonAssetBase.h"
#include "toolkit/core/SingletonAutoInitializeBase.h"
#include "toolkit/core/SingletonBase.h"
#include "toolkit/menus/transitions/Transition.h"

namespace PellmarkTools {

void Toolkit::Startup() {
    assert(Engine::HasCurrent() && "Toolkit::Startup needs an engine");
    // The reset has to come first, because its callbacks clear the asset and service instances
    // that the steps below register.
    Core::RunState::ResetAll();
    Menus::Transitions::Transition::RegisterLoader();
    Core::DesignPatterns::SingletonAssetBase::OnBeforeSceneLoad();
    Core::DesignPatterns::SingletonAutoInitializeBase::OnBeforeSceneLoad();
}

void Toolkit::NotifyApplicationQuit() {
    if (!Engine::HasCurrent()) return;
    for (auto* singleton : Engine::FindObjectsOfType<Core::DesignPatterns::SingletonBase>(true))
        singleton->OnApplicationQuit();
}

}  // namespace PellmarkTools
