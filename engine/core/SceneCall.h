#pragma once

#include <string>

#include "engine/core/MethodArgument.h"
#include "engine/core/Ref.h"

class Component;
class GameObject;
class TypeInfo;
struct MethodInfo;

// One call a scene file binds to an event: a method, registered by name, of an object of the
// same file or of one of its components, with no argument, an argument fixed in the file or
// the event's own argument.
struct SceneCall {
    // The object the file names.
    Ref<GameObject> target;
    // The component type on target whose method is called; empty: the object itself.
    std::string component;
    // The method's registered name.
    std::string method;
    // Pass the event's own argument rather than `argument`.
    bool eventArgument = false;
    // The argument fixed in the file (kind None when there is none).
    MethodArgument argument;
    // The method, found when the file was read (or when the call was set in code).
    const MethodInfo* resolved = nullptr;

    // The object or component the method runs on, or null when it is gone.
    Object* Receiver() const;
    // Looks the method up for the component type (or the object); false when it does not
    // exist, with what is wrong in fault.
    bool Resolve(std::string& fault);
};
