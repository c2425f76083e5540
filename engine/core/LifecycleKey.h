#pragma once

// The key to the engine's object-lifecycle steps (creating objects, registering, enabling and
// queueing components for destruction, activation changes). Only the object types that drive
// those steps can make one, so they reach exactly the Engine functions that take it and nothing
// else of the engine's insides.
class LifecycleKey {
    LifecycleKey() = default;
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Transform;
};
