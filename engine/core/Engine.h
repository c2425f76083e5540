#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifecycleKey.h"
#include "engine/core/LoadSceneMode.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

class Component;
class Object;
class Scene;
class SceneSystem;
class Transform;

// The engine of one run: it owns every object, scene, routine and module and runs the frame
// loop. Exactly one is current at a time (tests make one per test).
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; asserts that one exists.
    static Engine& Current();
    // True while an engine exists.
    static bool HasCurrent();

    // Runs one frame in the engine's frame order.
    void Tick();
    // Runs n frames.
    void RunFrames(int n);
    // Runs frames until at least the given seconds of game time have passed.
    void RunSeconds(float seconds);
    // The configuration the engine was made with.
    const EngineConfig& Config() const { return _config; }
    // A path under the content folder (the relative part is not checked here).
    std::string ContentPath(std::string_view relative) const;
    // Tells every live component that the application gained or lost focus.
    void SetApplicationFocus(bool focused);

    // The module of type T, created on first use; owned by the engine.
    template <typename T>
    T& Module() {
        auto key = std::type_index(typeid(T));
        auto it = _moduleIndex.find(key);
        if (it != _moduleIndex.end()) return *static_cast<T*>(it->second);
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        AddModule(key, std::move(owned));
        return *raw;
    }
    // The module of type T if it was created, else null.
    template <typename T>
    T* FindModule() const {
        auto it = _moduleIndex.find(std::type_index(typeid(T)));
        return it == _moduleIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The first component of type T in the loaded scenes (hierarchy order), or null.
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false) {
        std::vector<T*> all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // Every component of type T in the loaded scenes, scene by scene in hierarchy order.
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* root : Current().AllRoots())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    // The first active object with the tag, or null.
    static GameObject* FindWithTag(const std::string& tag);
    // Every active object with the tag, in hierarchy order.
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    // The first active object with the name, or null.
    static GameObject* Find(const std::string& name);

    // The roots of every loaded scene and of the persistent scene, in order.
    std::vector<GameObject*> AllRoots() const;
    // The scenes, loads, builders and templates (what SceneManager and Templates forward to).
    SceneSystem& Scenes() { return *_scenes; }
    // Number of objects alive (prototypes included).
    size_t ObjectCount() const { return _objects.size(); }
    // The routine scheduler.
    RoutineScheduler& Routines() { return _routines; }
    // The frame clock (what Time reads).
    Clock& FrameClock() { return _clock; }

    // State of type T that the engine owns for its run (the shared store, the asset table, a
    // registry): made on first use, destroyed with the engine after its modules and objects,
    // newest first. T must be default-constructible.
    template <typename T>
    T& Owned() {
        auto key = std::type_index(typeid(T));
        if (void* found = FindOwned(key)) return *static_cast<T*>(found);
        auto owned = std::make_shared<T>();
        T* raw = owned.get();
        AddOwned(key, std::move(owned));
        return *raw;
    }

    // While one lives, new objects wait for their creation steps (Awake, OnEnable) until the
    // whole tree is built; the builder then calls RunCreation.
    struct BuildScope {
        explicit BuildScope(Engine& e) : engine(e) { ++engine._buildDepth; }
        ~BuildScope() { --engine._buildDepth; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
        Engine& engine;
    };
    // Runs the creation steps of the built trees (nothing inside a BuildScope).
    void RunCreation(const std::vector<GameObject*>& roots);
    // Destroys every queued object now (OnDisable, OnDestroy, then the memory).
    void ProcessDestroyQueue();
    // Turns a live hierarchy into a prototype kept in the storage scene: what was live gets
    // OnDisable, then the objects leave the update lists and read as inactive for good.
    void MakePrototype(GameObject& root, Scene* storage);

    // The object types' lifecycle steps; only they hold the key (LifecycleKey.h).
    // Makes an object in the scene, under the parent (or a root when null); owned by the engine.
    GameObject* NewObject(LifecycleKey, std::string name, Scene* scene, Transform* parent,
                          bool prototype) {
        return NewObject(std::move(name), scene, parent, prototype);
    }
    // Adds a component just attached to its object to the update lists.
    void RegisterComponent(LifecycleKey, Component* c) { RegisterComponent(c); }
    // Runs the creation steps of components added to a live object.
    void ActivateComponents(LifecycleKey, std::vector<Component*> components) {
        ActivateComponents(std::move(components));
    }
    // OnEnable / OnDisable of a component whose enabled flag changed on a live object.
    void CallEnable(LifecycleKey, Component* c) { CallEnable(c); }
    void CallDisable(LifecycleKey, Component* c) { CallDisable(c); }
    // Queues an object (with its children) or a component for the end of the frame.
    void QueueDestroy(LifecycleKey, Object* object) { QueueDestroy(object); }
    // Runs the enable and disable steps of the objects whose active state changed.
    void OnActivationChanged(LifecycleKey, const std::vector<GameObject*>& became,
                             const std::vector<GameObject*>& lost) {
        OnActivationChanged(became, lost);
    }
    // True inside a BuildScope (creation steps wait for the whole tree).
    bool Building() const { return _buildDepth > 0; }

private:
    void AddModule(std::type_index key, std::unique_ptr<EngineModule> module);
    void* FindOwned(std::type_index key) const;
    void AddOwned(std::type_index key, std::shared_ptr<void> state);
    void RunModules(void (EngineModule::*stage)());
    GameObject* NewObject(std::string name, Scene* scene, Transform* parent, bool prototype);
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueDestroy(Object* object);
    void FreeObject(GameObject* go);
    void ActivateComponents(std::vector<Component*> components);
    void CallEnable(Component* c);
    void CallDisable(Component* c);
    void QueueStart(Component* c);
    void RunPendingStarts();
    void RunBehaviours(void (Component::*hook)());
    void OnActivationChanged(const std::vector<GameObject*>& became,
                             const std::vector<GameObject*>& lost);

    static Engine* s_current;

    EngineConfig _config;
    // Objects.
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _behaviours;
    bool _behavioursSorted = true;
    std::vector<Component*> _pendingStarts;
    std::vector<Object*> _destroyQueue;
    uint64_t _componentSequence = 0;
    int _buildDepth = 0;
    // Scenes (destroyed after the modules, objects and owned state, as members go in reverse).
    std::unique_ptr<SceneSystem> _scenes;
    Clock _clock;
    // Modules and routines.
    RoutineScheduler _routines;
    std::vector<std::unique_ptr<EngineModule>> _modules;
    std::map<std::type_index, EngineModule*> _moduleIndex;
    // Owned state.
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _owned;
};
