/*
 * Binds a call's stored names to live things: Resolve turns the method name into a registry entry
 * once, while Receiver looks up the object or component afresh on each call.
 */
#include "engine/core/SceneCall.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeInfo.h"

Object* SceneCall::Receiver() const {
    GameObject* go = target.GetLive();
    if (!go) return nullptr;
    if (component.empty()) return go;
    const TypeInfo* type = TypeInfo::Find(component);
    if (!type) return nullptr;
    // The first match in component order wins, and components already queued for destruction are
    // passed over.
    for (const auto& c : go->Components())
        if (!c->IsDestroyQueued() && c->GetType().IsA(*type)) return c.get();
    return nullptr;
}

bool SceneCall::Resolve(std::string& fault) {
    // Cleared first so a failed lookup cannot leave an earlier method in place.
    resolved = nullptr;
    if (component.empty()) {
        resolved = MethodRegistry::FindGameObject(method);
        if (!resolved) fault = "unknown method '" + method + "' of a game object";
        return resolved != nullptr;
    }
    const TypeInfo* type = TypeInfo::Find(component);
    if (!type) {
        fault = "unknown component type '" + component + "'";
        return false;
    }
    resolved = MethodRegistry::Find(*type, method);
    if (!resolved) fault = "unknown method '" + method + "' of '" + component + "'";
    return resolved != nullptr;
}
