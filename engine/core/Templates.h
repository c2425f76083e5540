#pragma once

#include <string>
#include <string_view>

class GameObject;

// Templates: object hierarchies kept aside (never live) to be cloned with Instantiate.
// A template is a file "templates/<name>.json" under the content folder, or one registered
// from code. Prototypes are owned by the engine and live until it shuts down; the engine's
// SceneSystem keeps the table and these calls forward to it.
class Templates {
public:
    // The prototype root of the named template, loading it on first use; null (with a log
    // line) when it does not exist or cannot be read.
    static GameObject* Prototype(const std::string& name);
    // Keeps an object hierarchy as the named template: the object moves out of its scene,
    // becomes a prototype and is never live. Returns the prototype root.
    static GameObject* Register(const std::string& name, GameObject* root);
    // Makes an empty prototype root that code can fill, kept under the given name.
    static GameObject* CreatePrototype(const std::string& name);
    // True when the name is safe as a path under the content folder ("props/Chair").
    static bool IsValidName(std::string_view name);
};
