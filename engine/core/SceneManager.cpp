/*
 * Static front for the scene system of the current engine, which is fetched anew on each call, so
 * no scene state is kept here. Most methods forward directly. What is decided here is the
 * translation of build indices to names or loaded scenes, the lookups over the loaded list, the
 * rule that only root objects can be made persistent, and the form of a valid scene name.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Transform.h"

namespace {

SceneSystem& Scenes() {
    return Engine::Current().Scenes();
}

}  // namespace

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Scenes().SceneLoaded();
}

Event<const std::string&>& SceneManager::sceneUnloaded() {
    return Scenes().SceneUnloaded();
}

void SceneManager::SetBuildList(std::vector<std::string> names) {
    Scenes().SetBuildList(std::move(names));
}

const std::vector<std::string>& SceneManager::BuildList() {
    return Scenes().BuildList();
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    Scenes().RegisterBuilder(name, std::move(builder));
}

bool SceneManager::Exists(std::string_view name) {
    return Scenes().Exists(name);
}

bool SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Scenes().LoadAsync(name, mode);
}

bool SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const auto& list = BuildList();
    // The negative test comes first because the index is later cast to an unsigned type. With
    // three names in the list, 0 to 2 pass and 3 is refused; an empty list refuses every index.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("scene load refused: no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadSceneAsync(list[static_cast<size_t>(buildIndex)], mode);
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    return Scenes().LoadNow(name, mode);
}

bool SceneManager::UnloadSceneAsync(int buildIndex) {
    // The index is matched against loaded scenes, not the build list, so a listed scene that is
    // not loaded gives a warning and false.
    Scene* s = GetSceneByBuildIndex(buildIndex);
    if (!s) {
        Log::Warning("scene unload ignored: no loaded scene at build index " +
                     std::to_string(buildIndex));
        return false;
    }
    return Scenes().Unload(s);
}

bool SceneManager::UnloadSceneAsync(Scene* scene) {
    return Scenes().Unload(scene);
}

Scene* SceneManager::CreateScene(const std::string& name) {
    return Scenes().Create(name);
}

Scene* SceneManager::GetActiveScene() {
    return Scenes().Active();
}

void SceneManager::SetActiveScene(Scene* scene) {
    Scenes().SetActive(scene);
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* s : Scenes().Loaded())
        if (s->Name() == name) return s;
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    // Scenes made in code carry index -1, so without this test a request for -1 would return the
    // first of them.
    if (buildIndex < 0) return nullptr;
    for (Scene* s : Scenes().Loaded())
        if (s->BuildIndex() == buildIndex) return s;
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    return Scenes().Loaded();
}

int SceneManager::SceneCount() {
    return static_cast<int>(Scenes().Loaded().size());
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
    Scenes().MoveToScene(object, scene);
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    // A child is refused rather than detached from its parent, and stays in its scene.
    if (object && object->transform().Parent()) {
        Log::Warning("DontDestroyOnLoad works on root objects only: '" + object->Name() + "'");
        return;
    }
    Scenes().MoveToScene(object, Scenes().Persistent());
}

bool SceneManager::IsValidSceneName(std::string_view name) {
    // The limit counts bytes: 1 to 128 are accepted.
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        // Plain ASCII ranges keep the result independent of the locale. "Level 1-b" passes, while
        // "../x" fails at its first dot, so a name cannot lead to another folder.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == ' ';
        if (!ok) return false;
    }
    return true;
}
