/*
 * Holds the parts of a component that need its game object or the engine. Enabling goes through
 * the engine so that the hooks stay paired, and routines are handed to the engine's scheduler with
 * this component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

Component::~Component() = default;

const TypeInfo& Component::GetType() const {
    return StaticType();
}

const TypeInfo& Component::StaticType() {
    static TypeInfo& info = TypeInfo::Register("Component", nullptr, nullptr);
    return info;
}

Transform& Component::transform() const {
    return _gameObject->transform();
}

void Component::SetEnabled(bool enabled) {
    if (_isTransform || _enabled == enabled) return;
    _enabled = enabled;
    // Not live yet, so just the flag changes; the engine reads it on activation and calls OnEnable
    // then.
    if (!_awoken || !_gameObject->ActiveInHierarchy()) return;
    Engine& e = Engine::Current();
    if (enabled)
        e.CallEnable(LifecycleKey{}, this);
    else
        e.CallDisable(LifecycleKey{}, this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Routines belong to live objects: an inactive object would stop them at once anyway.
    if (!_gameObject->ActiveInHierarchy() || IsDestroyQueued()) {
        // The caller gets an empty handle, which StopRoutine ignores.
        Log::Warning("routine not started: object '" + Name() + "' is inactive");
        return {};
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (!handle) return;
    Engine::Current().Routines().Stop(handle.id);
    // Emptied so that a second stop through the same handle does nothing.
    handle = {};
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAllOf(this);
}
