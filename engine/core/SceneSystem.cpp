/*
 * Owns an engine's scenes, takes them from request to removal, and keeps the table of template
 * prototypes. A queued load waits for a later frame while an immediate one is built within the
 * call; both go through Build and then fire the loaded event. Unloading has two stages:
 * BeginUnload takes the scene off the loaded list and destroys its objects, and FinishUnloads
 * later frees the scene and fires the unloaded event. Prototypes live in a scene of their own
 * outside the loaded list.
 */
#include "engine/core/SceneSystem.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

// Index
//   scenes ........ construction, builders, loads, unloads, the active scene, moves
//   templates ..... the prototype table (files, registered hierarchies, code-made roots)
//   frame steps ... pending loads, finishing unloads

SceneSystem::SceneSystem(Engine& engine) : _engine(engine) {
    // Handles count up from 1: this scene gets 1, the template storage 2 and "Untitled" 3. The
    // first two never enter _loaded, which keeps them out of reach of Unload and of the clearing
    // done by a Single load.
    auto persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, _nextSceneHandle++);
    persistent->_loaded = true;
    _persistent = persistent.get();
    _scenes.push_back(std::move(persistent));
    auto templates = std::make_unique<Scene>("Templates", -1, _nextSceneHandle++);
    _templateScene = templates.get();
    _scenes.push_back(std::move(templates));
    // Objects made before any scene is loaded go to an empty scene, as in a fresh editor.
    _active = Create("Untitled");
}

SceneSystem::~SceneSystem() = default;

void SceneSystem::RegisterBuilder(const std::string& name, SceneManager::Builder builder) {
    _builders[name] = std::move(builder);
}

// The name is checked before it becomes part of a path. A builder comes before a file, as in
// Build, and the error_code overload turns a file system error into false instead of an exception.
bool SceneSystem::Exists(std::string_view name) const {
    if (!SceneManager::IsValidSceneName(name)) return false;
    if (_builders.find(name) != _builders.end()) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(
        _engine.ContentPath("scenes/" + std::string(name) + ".json"), ec);
}

bool SceneSystem::LoadAsync(const std::string& name, LoadSceneMode mode) {
    if (!SceneManager::IsValidSceneName(name)) {
        Log::Error("scene load refused: invalid scene name '" + name + "'");
        return false;
    }
    if (!Exists(name)) {
        Log::Error("scene load refused: no scene named '" + name + "'");
        return false;
    }
    // The frame number makes the load wait: queued in frame 10, it is built once the counter has
    // reached 11.
    _pendingLoads.push_back({name, mode, _engine.FrameClock().FrameCount()});
    return true;
}

Scene* SceneSystem::LoadNow(const std::string& name, LoadSceneMode mode) {
    if (!Exists(name)) {
        Log::Error("scene load refused: no scene named '" + name + "'");
        return nullptr;
    }
    Scene* s = Build(name, mode);
    if (s) _sceneLoaded.Invoke(s, mode);
    return s;
}

bool SceneSystem::Unload(Scene* scene) {
    if (!scene || std::find(_loaded.begin(), _loaded.end(), scene) == _loaded.end()) return false;
    BeginUnload(scene);
    return true;
}

Scene* SceneSystem::Create(const std::string& name) {
    auto owned = std::make_unique<Scene>(name, -1, _nextSceneHandle++);
    Scene* s = owned.get();
    s->_loaded = true;
    _scenes.push_back(std::move(owned));
    _loaded.push_back(s);
    if (!_active) _active = s;
    return s;
}

void SceneSystem::SetActive(Scene* scene) {
    if (scene && scene->IsLoaded()) _active = scene;
}

std::vector<GameObject*> SceneSystem::AllRoots() const {
    std::vector<GameObject*> out;
    for (Scene* s : _loaded)
        for (Transform* t : s->_roots) out.push_back(&t->gameObject());
    for (Transform* t : _persistent->_roots) out.push_back(&t->gameObject());
    return out;
}

void SceneSystem::MoveToScene(GameObject* object, Scene* scene) {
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
    // Each object holds its own scene pointer, so the whole hierarchy is walked, with an explicit
    // stack instead of recursion.
    std::vector<Transform*> stack{&t};
    while (!stack.empty()) {
        Transform* x = stack.back();
        stack.pop_back();
        x->gameObject()._scene = scene;
        for (Transform* c : x->Children()) stack.push_back(c);
    }
}

// The callers fire the loaded event after this returns. File faults do not stop the load: the
// scene then holds whatever could be built, which is nothing when the file cannot be read.
Scene* SceneSystem::Build(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Walks a copy because BeginUnload erases from _loaded. The old scenes stay allocated
        // until FinishUnloads, so old and new exist side by side for a while.
        for (Scene* s : std::vector<Scene*>(_loaded)) BeginUnload(s);
    }
    int buildIndex = -1;
    // The last match wins when a name is listed twice; a scene outside the list keeps -1.
    for (size_t i = 0; i < _buildList.size(); ++i)
        if (_buildList[i] == name) buildIndex = static_cast<int>(i);
    auto owned = std::make_unique<Scene>(name, buildIndex, _nextSceneHandle++);
    Scene* scene = owned.get();
    _scenes.push_back(std::move(owned));
    _loaded.push_back(scene);
    // Set before the contents are built, so objects a builder makes for the active scene land in
    // this one when it takes over.
    if (mode == LoadSceneMode::Single || !_active || _active->_unloading) _active = scene;
    {
        Engine::BuildScope scope(_engine);
        auto builder = _builders.find(name);
        if (builder != _builders.end()) {
            builder->second(*scene);
        } else {
            SceneSerializer::LoadSceneFile(_engine.ContentPath("scenes/" + name + ".json"),
                                           "scene '" + name + "'", *scene);
        }
    }
    scene->_loaded = true;
    // Creation steps wait until the whole hierarchy stands and the scene is marked as loaded.
    _engine.RunCreation(scene->RootObjects());
    return scene;
}

void SceneSystem::BeginUnload(Scene* scene) {
    if (!scene || scene->_unloading || scene == _persistent || scene == _templateScene) return;
    scene->_unloading = true;
    _loaded.erase(std::remove(_loaded.begin(), _loaded.end(), scene), _loaded.end());
    for (Transform* t : scene->_roots) Object::Destroy(&t->gameObject());
    _unloading.push_back(scene);
    // Comes after the erase above, so front() cannot be the scene being unloaded. With none left,
    // _active stays null until another scene is built or FinishUnloads makes one.
    if (_active == scene) _active = _loaded.empty() ? nullptr : _loaded.front();
}

GameObject* SceneSystem::Prototype(const std::string& name) {
    auto it = _templates.find(name);
    // A null entry counts as found: it marks a name whose lookup failed before, and no file is
    // read again.
    if (it != _templates.end()) return it->second;
    if (!Templates::IsValidName(name)) {
        Log::Error("template refused: invalid template name '" + name + "'");
        _templates[name] = nullptr;
        return nullptr;
    }
    std::string label = "template '" + name + "'";
    std::optional<nlohmann::json> doc =
        SceneSerializer::ReadFile(_engine.ContentPath("templates/" + name + ".json"), label);
    // A missing template is remembered, so each user does not log it again.
    _templates[name] = nullptr;
    if (!doc) return nullptr;
    // The null entry is already in place while the file is built, so a template that refers to
    // itself gets null from the inner lookup and logs a fault instead of recursing without end.
    LoadContext ctx(label);
    std::vector<GameObject*> roots =
        SceneSerializer::Build(*doc, _templateScene, nullptr, true, ctx);
    if (roots.empty()) {
        Log::Error(label + ": holds no object");
        return nullptr;
    }
    for (size_t i = 1; i < roots.size(); ++i) {
        Log::Warning(label + ": only the first root object is the template; '" + roots[i]->Name() +
                     "' is ignored");
    }
    roots[0]->_templateName = name;
    _templates[name] = roots[0];
    return roots[0];
}

GameObject* SceneSystem::RegisterTemplate(const std::string& name, GameObject* root) {
    if (!root) return nullptr;
    if (root->transform().Parent()) root->transform().SetParent(nullptr, true);
    Scene* from = root->GetScene();
    if (from && from != _templateScene) {
        auto& roots = from->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &root->transform()), roots.end());
        _templateScene->_roots.push_back(&root->transform());
    }
    _engine.MakePrototype(*root, _templateScene);
    root->_templateName = name;
    // Replaces an earlier entry of that name, including a null left by a failed lookup.
    _templates[name] = root;
    return root;
}

GameObject* SceneSystem::CreatePrototype(const std::string& name) {
    // The object is named after the last segment but kept under the full name: "props/Chair" gives
    // an object named Chair.
    size_t slash = name.rfind('/');
    GameObject* root = GameObject::Create(name.substr(slash == std::string::npos ? 0 : slash + 1),
                                          *_templateScene);
    root->_templateName = name;
    _templates[name] = root;
    return root;
}

void SceneSystem::ProcessPendingLoads() {
    std::vector<PendingLoad> ready;
    uint64_t frame = _engine.FrameClock().FrameCount();
    for (auto it = _pendingLoads.begin(); it != _pendingLoads.end();) {
        if (it->frame < frame) {
            ready.push_back(*it);
            it = _pendingLoads.erase(it);
        } else {
            ++it;
        }
    }
    // The ready loads left the queue before the first is built, because a builder or event handler
    // may call LoadAsync and change _pendingLoads. Such a request carries the current frame and so
    // waits.
    for (PendingLoad& p : ready) {
        Scene* s = Build(p.name, p.mode);
        if (s) _sceneLoaded.Invoke(s, p.mode);
    }
}

void SceneSystem::FinishUnloads() {
    if (_unloading.empty()) return;
    std::vector<Scene*> done;
    // Swapping the list out lets an event handler start further unloads; those wait for the next
    // call.
    done.swap(_unloading);
    for (Scene* s : done) {
        // Objects parented into the scene after the unload began go with it too.
        for (Transform* t : std::vector<Transform*>(s->_roots)) Object::Destroy(&t->gameObject());
        // Objects point at their scene, so the destroy queue is run before the scene is freed
        // below.
        _engine.ProcessDestroyQueue();
        // Copied because the scene no longer exists when the event fires.
        std::string name = s->_name;
        s->_loaded = false;
        _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(),
                                     [s](const auto& p) { return p.get() == s; }),
                      _scenes.end());
        _sceneUnloaded.Invoke(name);
    }
    if (!_active) _active = _loaded.empty() ? Create("Untitled") : _loaded.front();
}
