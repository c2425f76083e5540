#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/LoadSceneMode.h"

class GameObject;
class Scene;

// Scenes known by name and build index, loaded additively on a later frame, unloaded in the
// background. Scene files live under the content folder ("scenes/<name>.json"); scenes can
// also be made by code (a builder registered by name).
class SceneManager {
public:
    // Builds the objects of a code-made scene into the scene being loaded.
    using Builder = std::function<void(Scene& scene)>;

    // Runs after a scene finishes loading, with the scene and the load mode.
    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    // Runs after a scene has been unloaded, with its name.
    static Event<const std::string&>& sceneUnloaded();

    // Sets the build list: scene names in build-index order.
    static void SetBuildList(std::vector<std::string> names);
    // The build list.
    static const std::vector<std::string>& BuildList();
    // Registers a code-made scene (replacing a file of that name).
    static void RegisterBuilder(const std::string& name, Builder builder);
    // True when a scene of that name can be loaded (a builder or a file).
    static bool Exists(std::string_view name);

    // Requests a load; the scene is built and its creation steps run on a later frame, then
    // sceneLoaded fires. Returns false (with a log line) for unknown or invalid names.
    static bool LoadSceneAsync(const std::string& name,
                               LoadSceneMode mode = LoadSceneMode::Additive);
    // Loads the build list's scene at that index; false when out of range.
    static bool LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive);
    // Builds a scene now and runs its creation steps (for the first scene and for tests).
    static Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Starts unloading the loaded scene with that build index; its objects go at the end of
    // the frame. Returns false when no loaded scene has that index.
    static bool UnloadSceneAsync(int buildIndex);
    // Starts unloading that scene.
    static bool UnloadSceneAsync(Scene* scene);
    // Creates an empty loaded scene made in code.
    static Scene* CreateScene(const std::string& name);

    // The scene new objects go to.
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    // The loaded scene with that name (the first one), or null.
    static Scene* GetSceneByName(std::string_view name);
    // The loaded scene with that build index, or null.
    static Scene* GetSceneByBuildIndex(int buildIndex);
    // Every loaded scene, in load order (the persistent scene is not included).
    static std::vector<Scene*> LoadedScenes();
    // Number of loaded scenes.
    static int SceneCount();
    // Moves a root object (with its children) into another scene.
    static void MoveGameObjectToScene(GameObject* object, Scene* scene);
    // Moves a root object into the persistent scene, which no load or unload removes.
    static void DontDestroyOnLoad(GameObject* object);
    // True for a name that is safe as a file name under the content folder.
    static bool IsValidSceneName(std::string_view name);
};
