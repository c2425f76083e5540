#include "engine/core/Templates.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Transform.h"

GameObject* Templates::Prototype(const std::string& name) {
    Engine& e = Engine::Current();
    auto it = e._templates.find(name);
    if (it != e._templates.end()) return it->second;
    if (!IsValidName(name)) {
        Log::Error("template refused: invalid template name '" + name + "'");
        e._templates[name] = nullptr;
        return nullptr;
    }
    std::string label = "template '" + name + "'";
    std::optional<nlohmann::json> doc =
        SceneSerializer::ReadFile(e.ContentPath("templates/" + name + ".json"), label);
    // A missing template is remembered, so each user does not log it again.
    e._templates[name] = nullptr;
    if (!doc) return nullptr;
    LoadContext ctx(label);
    std::vector<GameObject*> roots =
        SceneSerializer::Build(*doc, e._templateScene, nullptr, true, ctx);
    if (roots.empty()) {
        Log::Error(label + ": holds no object");
        return nullptr;
    }
    for (size_t i = 1; i < roots.size(); ++i) {
        Log::Warning(label + ": only the first root object is the template; '" + roots[i]->Name() +
                     "' is ignored");
    }
    roots[0]->_templateName = name;
    e._templates[name] = roots[0];
    return roots[0];
}

GameObject* Templates::Register(const std::string& name, GameObject* root) {
    if (!root) return nullptr;
    Engine& e = Engine::Current();
    if (root->transform().Parent()) root->transform().SetParent(nullptr, true);
    Scene* from = root->GetScene();
    if (from && from != e._templateScene) {
        auto& roots = from->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &root->transform()), roots.end());
        e._templateScene->_roots.push_back(&root->transform());
    }
    std::vector<GameObject*> lost;
    MarkPrototype(*root, e._templateScene, lost);
    // OnDisable runs while the objects still read as live, then they freeze.
    e.OnActivationChanged({}, lost);
    Freeze(*root);
    root->_templateName = name;
    e._templates[name] = root;
    return root;
}

GameObject* Templates::CreatePrototype(const std::string& name) {
    Engine& e = Engine::Current();
    GameObject* root =
        e.NewObject(name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1),
                    e._templateScene, nullptr, true);
    root->_templateName = name;
    e._templates[name] = root;
    return root;
}

bool Templates::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view seg = name.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == ' ' || c == '.';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

void Templates::MarkPrototype(GameObject& go, Scene* storage, std::vector<GameObject*>& lost) {
    if (go.ActiveInHierarchy()) lost.push_back(&go);
    go._scene = storage;
    for (Transform* c : go.transform().Children()) MarkPrototype(c->gameObject(), storage, lost);
}

void Templates::Freeze(GameObject& go) {
    // Prototypes never run: they leave the update lists and read as inactive.
    Engine& e = Engine::Current();
    go._prototype = true;
    go._activeInHierarchy = false;
    for (auto& c : go._components) e.UnregisterComponent(c.get());
    for (Transform* c : go.transform().Children()) Freeze(c->gameObject());
}
