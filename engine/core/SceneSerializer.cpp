/*
 * Turns JSON documents into object hierarchies and back. Loading parses a file, refuses excessive
 * nesting, builds the entries of the objects list depth first, and only then resolves references,
 * since an entry may point at an object that comes later. Saving makes two passes over the same
 * roots, first numbering the objects and then writing them. A LoadContext or SaveContext travels
 * through the recursion and carries the ids; on loading it also holds the path and field that
 * faults are logged with.
 */
#include "engine/core/SceneSerializer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace {

using json = nlohmann::json;

// Each key is optional. Reading starts from the current local value, so an object made from a
// template keeps its placement for the keys its entry leaves out.
void ReadPlacement(const json& o, GameObject& go, LoadContext& ctx) {
    Transform& t = go.transform();
    if (o.contains("position")) {
        ctx.FieldName() = "position";
        Vector3 p = t.LocalPosition();
        FieldTraits<Vector3>::Read(p, o["position"], ctx);
        t.SetLocalPosition(p);
    }
    if (o.contains("rotation")) {
        ctx.FieldName() = "rotation";
        Quaternion q = t.LocalRotation();
        FieldTraits<Quaternion>::Read(q, o["rotation"], ctx);
        t.SetLocalRotation(q);
    }
    if (o.contains("scale")) {
        ctx.FieldName() = "scale";
        Vector3 s = t.LocalScale();
        FieldTraits<Vector3>::Read(s, o["scale"], ctx);
        t.SetLocalScale(s);
    }
    // A field name left set would show up in the next fault, even one about a different key.
    ctx.FieldName().clear();
}

void ReadComponents(const json& list, GameObject& go, LoadContext& ctx) {
    if (!list.is_array()) {
        ctx.Fault("'components' must be a list");
        return;
    }
    for (const json& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Fault("a component needs a \"type\" name");
            continue;
        }
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeInfo::Find(typeName);
        if (!type) {
            ctx.Fault("unknown component type '" + typeName + "'");
            continue;
        }
        Component* c = nullptr;
        // The object already has its Transform, so an entry of that type fills the existing one
        // instead of adding another.
        if (type == &Transform::StaticType()) {
            c = &go.transform();
        } else {
            c = go.AddComponent(*type);
            if (!c) {
                ctx.Fault("component type '" + typeName + "' cannot be created");
                continue;
            }
        }
        // Keys come in alphabetical order, not file order, because the json type keeps its members
        // sorted. A bad key is logged and the loop goes on, so the other fields are still set.
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& key = it.key();
            // The keys "type" and "enabled" are handled here and never reach FindField, so a
            // component field with either name could not be loaded.
            if (key == "type") continue;
            if (key == "enabled") {
                if (it->is_boolean())
                    c->SetEnabled(it->get<bool>());
                else
                    ctx.Fault("'enabled' must be a bool");
                continue;
            }
            ctx.FieldName() = typeName + "." + key;
            const FieldInfo* f = type->FindField(key);
            if (!f)
                ctx.Fault("unknown field");
            else
                f->read(c, *it, ctx);
            ctx.FieldName().clear();
        }
    }
}

// Deeper hierarchies are not built: nobody authors them, and each level costs stack.
constexpr int kMaxObjectDepth = 64;
// Deeper documents are refused whole: printing or copying a value recurses once per level.
constexpr int kMaxJsonDepth = 256;

// The nesting depth of a document, counted without recursion.
int JsonDepth(const json& doc) {
    int deepest = 0;
    // The document itself is level 1, so in {"objects": [{"name": "A"}]} the list is level 2, the
    // entry 3 and the text 4. The stack holds pointers because copying a deep value would itself
    // recurse.
    std::vector<std::pair<const json*, int>> pending{{&doc, 1}};
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (deepest > kMaxJsonDepth) break;
        if (value->is_structured())
            for (const json& child : *value) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

// Returns null when the entry yields no object; its children are then skipped too, while its
// siblings still load. Once the object exists, bad keys are only logged and it is kept. scene must
// not be null when parent is, because Create then takes it by reference. depth is 1 for the
// entries of the objects list.
GameObject* BuildObject(const json& o, Scene* scene, Transform* parent, bool prototype,
                        LoadContext& ctx, int depth) {
    std::string parentPath = ctx.ObjectPath();
    if (!o.is_object()) {
        ctx.Fault("an object entry must be a JSON object");
        return nullptr;
    }
    std::string name = "GameObject";
    if (o.contains("name")) {
        if (o["name"].is_string())
            name = o["name"].get<std::string>();
        else
            ctx.Fault("'name' must be a text");
    }
    // Under Root, an entry named Child gets the path Root/Child. Every exit below puts parentPath
    // back, so faults in the next sibling do not carry this name.
    ctx.ObjectPath() = parentPath.empty() ? name : parentPath + "/" + name;

    GameObject* go = nullptr;
    // Looking up the prototype can load that template's own file first, which enters this function
    // again with a separate LoadContext. The keys read further down are then applied on top of the
    // new instance.
    if (o.contains("template")) {
        if (!o["template"].is_string()) {
            ctx.Fault("'template' must be a template name");
        } else if (GameObject* proto = Templates::Prototype(o["template"].get<std::string>())) {
            go = GameObject::Instantiate(*proto, parent);
            // Instantiate put it in the active scene; it belongs to the scene being built.
            if (go && !parent && scene) SceneManager::MoveGameObjectToScene(go, scene);
            if (go && o.contains("name")) go->SetName(name);
        } else {
            ctx.Fault("unknown template '" + o["template"].get<std::string>() + "'");
        }
        if (!go) {
            ctx.ObjectPath() = parentPath;
            return nullptr;
        }
    } else {
        if (parent)
            go = GameObject::Create(name, parent);
        else
            go = GameObject::Create(name, *scene);
    }

    // A misspelled key such as "postion" is logged here instead of being silently ignored. A key
    // newly supported below must be listed too, or each use of it counts as a fault.
    static const char* kKnown[] = {"id",         "name",     "tag",      "layer",
                                   "active",     "position", "rotation", "scale",
                                   "components", "children", "template"};
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known = false;
        for (const char* k : kKnown) known = known || it.key() == k;
        if (!known) ctx.Fault("unknown key '" + it.key() + "'");
    }
    if (o.contains("id")) {
        if (o["id"].is_number_integer())
            ctx.RegisterId(o["id"].get<int>(), go);
        else
            ctx.Fault("'id' must be an integer");
    }
    if (o.contains("tag")) {
        if (o["tag"].is_string())
            go->SetTag(o["tag"].get<std::string>());
        else
            ctx.Fault("'tag' must be a text");
    }
    if (o.contains("layer")) {
        if (o["layer"].is_number_integer() && o["layer"].get<int>() >= 0 &&
            o["layer"].get<int>() <= 31)
            go->SetLayer(o["layer"].get<int>());
        else
            ctx.Fault("'layer' must be an integer in 0-31");
    }
    ReadPlacement(o, *go, ctx);
    if (o.contains("components")) ReadComponents(o["components"], *go, ctx);
    // With the limit at 64, an object at depth 64 is kept but its children are dropped with a
    // single fault. An empty list at that depth is no fault.
    if (o.contains("children")) {
        if (!o["children"].is_array()) {
            ctx.Fault("'children' must be a list");
        } else if (depth >= kMaxObjectDepth && !o["children"].empty()) {
            ctx.Fault("children nested deeper than " + std::to_string(kMaxObjectDepth) +
                      " levels are not built");
        } else {
            for (const json& c : o["children"])
                BuildObject(c, scene, &go->transform(), prototype, ctx, depth + 1);
        }
    }
    // Deactivated last, so that children are built under an object that is still active.
    if (o.contains("active")) {
        if (o["active"].is_boolean())
            go->SetActive(o["active"].get<bool>());
        else
            ctx.Fault("'active' must be a bool");
    }
    ctx.ObjectPath() = parentPath;
    return go;
}

// Tag "Untagged", layer 0 and the active and enabled states are left out when they have these
// usual values; loading does not touch what an absent key stands for. IdOf gives -1 for an object
// without an id, so AssignIds must have covered the hierarchy first.
json SaveObject(const GameObject& go, SaveContext& ctx) {
    json o = json::object();
    o["id"] = ctx.IdOf(&go);
    o["name"] = go.Name();
    if (go.Tag() != "Untagged") o["tag"] = go.Tag();
    if (go.Layer() != 0) o["layer"] = go.Layer();
    if (!go.ActiveSelf()) o["active"] = false;
    const Transform& t = go.transform();
    FieldTraits<Vector3>::Write(t.LocalPosition(), o["position"], ctx);
    FieldTraits<Quaternion>::Write(t.LocalRotation(), o["rotation"], ctx);
    FieldTraits<Vector3>::Write(t.LocalScale(), o["scale"], ctx);
    json comps = json::array();
    for (const auto& c : go.Components()) {
        // The Transform is already written above as position, rotation and scale.
        if (c.get() == &t) continue;
        json cj = json::object();
        cj["type"] = c->GetType().Name();
        if (!c->Enabled()) cj["enabled"] = false;
        c->GetType().ForEachField([&](const FieldInfo& f) { f.write(c.get(), cj[f.name], ctx); });
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) o["components"] = std::move(comps);
    json kids = json::array();
    for (Transform* child : t.Children()) kids.push_back(SaveObject(child->gameObject(), ctx));
    if (!kids.empty()) o["children"] = std::move(kids);
    return o;
}

// Numbers parents before their children: a root A with child B, followed by a root C, get 1, 2 and
// 3.
void AssignIds(const GameObject& go, SaveContext& ctx) {
    ctx.Assign(&go);
    for (Transform* child : go.transform().Children()) AssignIds(child->gameObject(), ctx);
}

}  // namespace

std::optional<json> SceneSerializer::ReadFile(const std::string& path, const std::string& label) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(label + ": cannot open file " + path);
        return std::nullopt;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    // The last argument turns parse exceptions off, so a syntax error comes back as a discarded
    // value.
    json doc = json::parse(buf.str(), nullptr, false);
    if (doc.is_discarded()) {
        Log::Error(label + ": malformed JSON in " + path);
        return std::nullopt;
    }
    if (JsonDepth(doc) > kMaxJsonDepth) {
        Log::Error(label + ": " + path + " nests deeper than " + std::to_string(kMaxJsonDepth) +
                   " levels; not loaded");
        return std::nullopt;
    }
    return doc;
}

std::vector<GameObject*> SceneSerializer::Build(const json& doc, Scene* scene, Transform* parent,
                                                bool prototype, LoadContext& ctx) {
    std::vector<GameObject*> roots;
    Engine::BuildScope scope(Engine::Current());
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.Fault("the document needs an \"objects\" list");
        return roots;
    }
    for (const json& o : doc["objects"])
        if (GameObject* go = BuildObject(o, scene, parent, prototype, ctx, 1)) roots.push_back(go);
    // Runs once after the last root, when the ids of the whole document are known, so a reference
    // may point forward or into another root.
    ctx.ResolveAll();
    return roots;
}

// A result of -1 means nothing was built; with one or more faults the scene still holds whatever
// could be built.
int SceneSerializer::LoadSceneFile(const std::string& path, const std::string& label,
                                   Scene& scene) {
    std::optional<json> doc = ReadFile(path, label);
    if (!doc) return -1;
    LoadContext ctx(label);
    Build(*doc, &scene, nullptr, false, ctx);
    return ctx.FaultCount();
}

json SceneSerializer::Save(const std::vector<const GameObject*>& roots) {
    SaveContext ctx;
    // Every root is numbered before the first is written, so a field in the first root can look up
    // an object in the last.
    for (const GameObject* r : roots) AssignIds(*r, ctx);
    json doc = json::object();
    json list = json::array();
    for (const GameObject* r : roots) list.push_back(SaveObject(*r, ctx));
    doc["objects"] = std::move(list);
    return doc;
}

bool SceneSerializer::WriteFile(const std::string& path, const json& doc) {
    std::error_code ec;
    std::filesystem::path p(path);
    // A bare file name has no parent folder to create. ec keeps the call from throwing; a folder
    // that could not be made shows up as a failed open below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("cannot write file " + path);
        return false;
    }
    out << doc.dump(1, '\t') << '\n';
    return static_cast<bool>(out);
}
