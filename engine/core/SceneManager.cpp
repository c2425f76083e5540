#include "engine/core/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Engine::Current()._sceneLoaded;
}

Event<const std::string&>& SceneManager::sceneUnloaded() {
    return Engine::Current()._sceneUnloaded;
}

void SceneManager::SetBuildList(std::vector<std::string> names) {
    Engine::Current()._buildList = std::move(names);
}

const std::vector<std::string>& SceneManager::BuildList() {
    return Engine::Current()._buildList;
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    Engine::Current()._builders[name] = std::move(builder);
}

bool SceneManager::Exists(std::string_view name) {
    if (!IsValidSceneName(name)) return false;
    Engine& e = Engine::Current();
    if (e._builders.find(name) != e._builders.end()) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(e.ContentPath("scenes/" + std::string(name) + ".json"),
                                            ec);
}

bool SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!IsValidSceneName(name)) {
        Log::Error("scene load refused: invalid scene name '" + name + "'");
        return false;
    }
    if (!Exists(name)) {
        Log::Error("scene load refused: no scene named '" + name + "'");
        return false;
    }
    Engine& e = Engine::Current();
    e._pendingLoads.push_back({name, mode, e.FrameClock().FrameCount()});
    return true;
}

bool SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const auto& list = BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("scene load refused: no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadSceneAsync(list[static_cast<size_t>(buildIndex)], mode);
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    if (!IsValidSceneName(name) || !Exists(name)) {
        Log::Error("scene load refused: no scene named '" + name + "'");
        return nullptr;
    }
    Engine& e = Engine::Current();
    Scene* s = e.BuildScene(name, mode);
    if (s) e._sceneLoaded.Invoke(s, mode);
    return s;
}

bool SceneManager::UnloadSceneAsync(int buildIndex) {
    Scene* s = GetSceneByBuildIndex(buildIndex);
    if (!s) {
        Log::Warning("scene unload ignored: no loaded scene at build index " +
                     std::to_string(buildIndex));
        return false;
    }
    Engine::Current().BeginUnload(s);
    return true;
}

bool SceneManager::UnloadSceneAsync(Scene* scene) {
    Engine& e = Engine::Current();
    if (!scene || std::find(e._loaded.begin(), e._loaded.end(), scene) == e._loaded.end())
        return false;
    e.BeginUnload(scene);
    return true;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    Engine& e = Engine::Current();
    auto owned = std::make_unique<Scene>(name, -1, e._nextSceneHandle++);
    Scene* s = owned.get();
    s->_loaded = true;
    e._scenes.push_back(std::move(owned));
    e._loaded.push_back(s);
    if (!e._active) e._active = s;
    return s;
}

Scene* SceneManager::GetActiveScene() {
    return Engine::Current()._active;
}

void SceneManager::SetActiveScene(Scene* scene) {
    if (scene && scene->IsLoaded()) Engine::Current()._active = scene;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* s : Engine::Current()._loaded)
        if (s->Name() == name) return s;
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    if (buildIndex < 0) return nullptr;
    for (Scene* s : Engine::Current()._loaded)
        if (s->BuildIndex() == buildIndex) return s;
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    return Engine::Current()._loaded;
}

int SceneManager::SceneCount() {
    return static_cast<int>(Engine::Current()._loaded.size());
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
    if (!object || !scene) return;
    Transform& t = object->transform();
    if (t.Parent()) {
        Log::Warning("only root objects move between scenes: '" + object->Name() + "'");
        return;
    }
    Scene* from = object->GetScene();
    if (from == scene) return;
    if (from) {
        auto& roots = from->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &t), roots.end());
    }
    scene->_roots.push_back(&t);
    std::vector<Transform*> stack{&t};
    while (!stack.empty()) {
        Transform* x = stack.back();
        stack.pop_back();
        x->gameObject()._scene = scene;
        for (Transform* c : x->Children()) stack.push_back(c);
    }
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (object && object->transform().Parent()) {
        Log::Warning("DontDestroyOnLoad works on root objects only: '" + object->Name() + "'");
        return;
    }
    MoveGameObjectToScene(object, Engine::Current()._persistent);
}

bool SceneManager::IsValidSceneName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == ' ';
        if (!ok) return false;
    }
    return true;
}
