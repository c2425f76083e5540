#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/LoadSceneMode.h"
#include "engine/core/SceneManager.h"

class Engine;
class GameObject;
class Scene;

// The scenes of one engine: every scene it made (the loaded ones, the persistent scene and the
// template storage), the build list, the code builders, the loads waiting for their frame and
// the unloads finishing at the end of it, and the template table. Owned by the engine;
// SceneManager and Templates are its static front doors. It drives the engine's object steps
// (creation, destruction, turning objects into prototypes) only through Engine's public API.
class SceneSystem {
public:
    // Makes the persistent scene, the template storage and an empty "Untitled" scene.
    explicit SceneSystem(Engine& engine);
    ~SceneSystem();
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    // Fires after a scene finishes loading, with the scene and the load mode.
    Event<Scene*, LoadSceneMode>& SceneLoaded() { return _sceneLoaded; }
    // Fires after a scene has been unloaded, with its name.
    Event<const std::string&>& SceneUnloaded() { return _sceneUnloaded; }

    // Sets the build list: scene names in build-index order.
    void SetBuildList(std::vector<std::string> names) { _buildList = std::move(names); }
    // The build list.
    const std::vector<std::string>& BuildList() const { return _buildList; }
    // Registers a code-made scene (replacing a file of that name).
    void RegisterBuilder(const std::string& name, SceneManager::Builder builder);
    // True when a scene of that name can be loaded (a builder or a file).
    bool Exists(std::string_view name) const;

    // Queues a load for the next frame's load step; false (with a log line) for an unknown or
    // invalid name.
    bool LoadAsync(const std::string& name, LoadSceneMode mode);
    // Builds a scene now, runs its creation steps and fires SceneLoaded; null (with a log
    // line) for an unknown or invalid name.
    Scene* LoadNow(const std::string& name, LoadSceneMode mode);
    // Starts unloading a loaded scene; false when it is not loaded.
    bool Unload(Scene* scene);
    // Creates an empty loaded scene made in code; the scene system owns it.
    Scene* Create(const std::string& name);

    // The scene new objects go to.
    Scene* Active() const { return _active; }
    // Makes a loaded scene the active one (others are ignored).
    void SetActive(Scene* scene);
    // Every loaded scene, in load order (the persistent scene is not included).
    const std::vector<Scene*>& Loaded() const { return _loaded; }
    // The scene no load or unload removes.
    Scene* Persistent() const { return _persistent; }
    // The scene that holds the prototypes; never loaded.
    Scene* TemplateStorage() const { return _templateScene; }
    // The roots of every loaded scene and of the persistent scene, in order.
    std::vector<GameObject*> AllRoots() const;
    // Moves a root object (with its children) into another scene.
    void MoveToScene(GameObject* object, Scene* scene);

    // The prototype root of the named template, loading "templates/<name>.json" on first use;
    // null (with a log line, once) when it does not exist or cannot be read.
    GameObject* Prototype(const std::string& name);
    // Keeps a hierarchy as the named template: it leaves its scene and becomes a prototype.
    GameObject* RegisterTemplate(const std::string& name, GameObject* root);
    // Makes an empty prototype root kept under the name.
    GameObject* CreatePrototype(const std::string& name);

    // Builds the loads whose frame has passed (the engine's load step).
    void ProcessPendingLoads();
    // Destroys what is left of the scenes being unloaded and forgets them (end of frame).
    void FinishUnloads();
    // Forgets the template table (the engine has freed the prototypes at shutdown).
    void ForgetTemplates() { _templates.clear(); }

private:
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        uint64_t frame;
    };

    Scene* Build(const std::string& name, LoadSceneMode mode);
    void BeginUnload(Scene* scene);

    Engine& _engine;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<Scene*> _loaded;
    Scene* _active = nullptr;
    Scene* _persistent = nullptr;
    Scene* _templateScene = nullptr;
    std::vector<PendingLoad> _pendingLoads;
    std::vector<Scene*> _unloading;
    int _nextSceneHandle = 1;
    std::vector<std::string> _buildList;
    std::map<std::string, SceneManager::Builder, std::less<>> _builders;
    std::map<std::string, GameObject*, std::less<>> _templates;
    Event<Scene*, LoadSceneMode> _sceneLoaded;
    Event<const std::string&> _sceneUnloaded;
};
