#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class GameObject;
class Transform;
class TypeInfo;
struct Collision;

// Declares the reflection hooks of a component type; put it first in the class body and
// register the type in its source file with RUBBLE_REGISTER_COMPONENT.
#define RUBBLE_COMPONENT(Type)                 \
public:                                        \
    static const TypeInfo& StaticType();       \
    const TypeInfo& GetType() const override { \
        return StaticType();                   \
    }                                          \
                                               \
private:

// Base of every behaviour attached to a game object. The engine calls the lifecycle hooks:
// Awake and OnEnable when the object is created active (or first becomes active), Start once
// before the first Update, FixedUpdate every physics step, Update and LateUpdate every frame,
// OnDisable and OnDestroy on the way out. Components are owned by their game object.
class Component : public Object {
public:
    ~Component() override;

    // The type description (name, fields, execution order).
    virtual const TypeInfo& GetType() const;
    static const TypeInfo& StaticType();

    // The object this component is attached to.
    GameObject& gameObject() const { return *_gameObject; }
    // The object's transform.
    Transform& transform() const;
    // The component's own enabled flag.
    bool Enabled() const { return _enabled; }
    // Enables or disables the component; OnEnable / OnDisable follow when the object is live.
    void SetEnabled(bool enabled);
    // True when the component is enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // True once Start has run.
    bool HasStarted() const { return _started; }
    // The object's name (a shortcut).
    const std::string& Name() const;

    // Starts a routine owned by this component; it runs up to its first wait right now.
    RoutineHandle StartRoutine(Routine routine);
    // Stops the routine; empty or finished handles are ignored.
    void StopRoutine(RoutineHandle& handle);
    // Stops every routine this component started.
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics contact callback: runs on the components of both bodies when they start touching.
    virtual void OnCollisionEnter(const Collision& collision) {}
    // Focus callback: true when the application gains focus, false when it loses it.
    virtual void OnApplicationFocus(bool focused) {}

private:
    friend class Engine;
    friend class GameObject;
    friend class TypeInfo;
    friend class Transform;

    GameObject* _gameObject = nullptr;
    uint64_t _sequence = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _startQueued = false;
    bool _isTransform = false;
};
