#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "toolkit/core/RunState.h"
#include "toolkit/core/SingletonAttribute.h"
#include "toolkit/core/SingletonBase.h"
#include "toolkit/core/TypeNames.h"

namespace PellmarkTools::Core::DesignPatterns {

// A component of which the game keeps exactly one live instance, found in the loaded scenes or
// created on first use, reached as T::Instance(). T is the concrete component type; it may
// declare `static constexpr SingletonAttribute kSingletonAttribute{...}` to change the modes.
// Subclasses that override Awake (the creation step) or OnDestroy call the base first.
template <typename T>
class Singleton : public SingletonBase {
public:
    // The registered instance; runs the lookup first when none is registered. May be null
    // (auto-creation off, application quitting, no engine).
    static T* Instance() {
        if (!Engine::HasCurrent()) return nullptr;
        if (!State().instance.Get()) InstantiateInternal(nullptr, nullptr, false);
        return State().instance.Get();
    }
    // The same accessor under its lower-case name.
    static T* instance() { return Instance(); }

    // The lookup: resolves a duplicate candidate against the registered instance, then
    // registers the first T in the loaded scenes, or creates one (on host, or on a new scene
    // object named after T's full type name) when none is found and forceCreate is set or
    // auto-creation is on; finally marks the instance's object to persist when the modes say so.
    static void InstantiateInternal(T* candidate, GameObject* host, bool forceCreate) {
        StaticState& s = State();
        if (s.isQuitting) return;
        constexpr SingletonAttribute attr = Attribute();
        if (T* registered = s.instance.Get()) {
            if (attr.multipleInstance == MultipleInstanceMode::Ignore) {
                if (candidate) DestroyInstance(candidate, attr.destroy);
                return;
            }
            DestroyInstance(registered, attr.destroy);
        }
        // The candidate is not taken directly: it competes in the search like any other copy,
        // and a copy destroyed just above is still found until the end of the frame.
        s.instance = Engine::FindObjectOfType<T>();
        if (!s.instance.Get() && (forceCreate || attr.autoCreate == AutoCreateMode::Enable)) {
            if (!host) host = GameObject::Create(TypeNames::FullName<T>());
            // Registered before it is added, so its own creation step finds itself in place.
            T* created = new T();
            s.instance = created;
            host->AddComponent(std::unique_ptr<Component>(created));
        }
        if (attr.keepAcrossScenes == KeepAcrossScenesMode::Enable) {
            if (T* registered = s.instance.Get())
                SceneManager::DontDestroyOnLoad(&registered->transform().Root().gameObject());
        }
    }

    // Destroys the registered instance's component, or its whole scene object when
    // destroySceneObject is true (at the end of the frame).
    static void Uninstantiate(bool destroySceneObject) {
        if (T* registered = State().instance.Get())
            DestroyInstance(registered,
                            destroySceneObject ? DestroyMode::SceneObject : DestroyMode::Component);
    }

    // True once the application started to quit while an instance of T was live.
    static bool IsQuitting() { return State().isQuitting; }

    // T's modes: its own kSingletonAttribute (or a base's), else the default set.
    static constexpr SingletonAttribute Attribute() {
        if constexpr (requires { T::kSingletonAttribute; }) {
            return T::kSingletonAttribute;
        } else {
            return SingletonAttribute::Default();
        }
    }

    // Stops every later lookup and creation for T.
    void OnApplicationQuit() override { State().isQuitting = true; }

protected:
    // Called once when the registered instance is destroyed.
    virtual void OnUninstantiate() {}

    // Creation step: a component that is not the registered instance runs the lookup as the
    // candidate.
    void Awake() override {
        if (State().instance.Get() != static_cast<T*>(this))
            InstantiateInternal(static_cast<T*>(this), nullptr, false);
    }
    // Destruction step: the registered instance clears the registration.
    void OnDestroy() override {
        if (State().instance.Get() == static_cast<T*>(this)) {
            OnUninstantiate();
            State().instance.Reset();
        }
    }

private:
    // The static state of one T, put back to none at the start of each run.
    struct StaticState {
        Ref<T> instance;
        bool isQuitting = false;

        StaticState() {
            RunState::OnReset([this] {
                instance.Reset();
                isQuitting = false;
            });
        }
    };

    static StaticState& State() {
        static StaticState state;
        return state;
    }

    static void DestroyInstance(T* target, DestroyMode mode) {
        if (mode == DestroyMode::SceneObject)
            Object::Destroy(&target->gameObject());
        else
            Object::Destroy(target);
    }
};

}  // namespace PellmarkTools::Core::DesignPatterns
