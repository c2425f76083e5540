/*
 * Builds, clones and switches on or off the objects of a scene tree. Creation goes through the
 * current Engine, which makes the object in a scene. Cloning takes two passes: the tree is copied
 * first while a CloneContext records each original with its copy, then component fields are
 * copied, and creation steps run last. Activity has two flags, an object's own setting and the
 * result of combining it with its ancestors; changes to the second are gathered over the subtree
 * and given to the Engine in one call.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

GameObject::~GameObject() = default;

// A parent decides both the scene and the prototype flag, so anything created below a prototype is
// one too; without a parent the active scene is used.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& e = Engine::Current();
    Scene* scene = parent ? parent->gameObject().GetScene() : SceneManager::GetActiveScene();
    bool prototype = parent && parent->gameObject()._prototype;
    return e.NewObject(LifecycleKey{}, std::move(name), scene, parent, prototype);
}

GameObject* GameObject::Create(std::string name, Scene& scene) {
    Engine& e = Engine::Current();
    return e.NewObject(LifecycleKey{}, std::move(name), &scene, nullptr,
                       &scene == e.Scenes().TemplateStorage());
}

namespace {

// Copies one object and then its children, depth first. Fields are left alone here: pairs collects
// each new component with its source for CloneWithoutCreation to fill in later.
GameObject* CloneTree(const GameObject& src, Transform* parent, CloneContext& ctx,
                      std::vector<std::pair<Component*, const Component*>>& pairs) {
    GameObject* dst = GameObject::Create(src.Name(), parent);
    dst->SetTag(src.Tag());
    dst->SetLayer(src.Layer());
    if (!src.ActiveSelf()) dst->SetActive(false);
    Transform& dt = dst->transform();
    const Transform& st = src.transform();
    dt.SetLocalPosition(st.LocalPosition());
    dt.SetLocalRotation(st.LocalRotation());
    dt.SetLocalScale(st.LocalScale());
    ctx.Map(&src, dst);
    ctx.Map(&st, &dt);
    for (const auto& c : src.Components()) {
        // Create has already given dst its transform, and its values were copied above.
        if (c.get() == &st) continue;
        std::unique_ptr<Component> copy = c->GetType().Create();
        if (!copy) {
            Log::Error("cannot clone component '" + c->GetType().Name() + "' of '" + src.Name() +
                       "'");
            // The clone goes on without this component, which gets neither a mapping nor a pair.
            continue;
        }
        copy->SetEnabled(c->Enabled());
        Component* raw = dst->AddComponent(std::move(copy));
        ctx.Map(c.get(), raw);
        pairs.emplace_back(raw, c.get());
    }
    for (Transform* child : st.Children()) CloneTree(child->gameObject(), &dt, ctx, pairs);
    return dst;
}

}  // namespace

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* root = CloneWithoutCreation(original, parent);
    // A clone placed under a prototype parent is itself a prototype and gets no creation steps.
    if (!root->_prototype) Engine::Current().RunCreation({root});
    return root;
}

GameObject* GameObject::Instantiate(const GameObject& original, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent) {
    GameObject* root = CloneWithoutCreation(original, parent);
    // Placed before the creation steps run, so Awake sees the final placement.
    root->transform().SetPositionAndRotation(position, rotation);
    if (!root->_prototype) Engine::Current().RunCreation({root});
    return root;
}

GameObject* GameObject::CloneWithoutCreation(const GameObject& original, Transform* parent) {
    // AddComponent does not activate components while the engine is building. The scope ends on
    // return, before Instantiate calls RunCreation.
    Engine::BuildScope scope(Engine::Current());
    CloneContext ctx;
    std::vector<std::pair<Component*, const Component*>> pairs;
    GameObject* root = CloneTree(original, parent, ctx, pairs);
    // Fields are copied once every clone exists, so references can be remapped.
    for (auto& [dst, src] : pairs)
        src->GetType().ForEachField([&](const FieldInfo& f) { f.copy(dst, src, ctx); });
    // A template's clone keeps the template's name, like an authored instance.
    if (!original._prototype) root->SetName(original.Name() + "(Clone)");
    return root;
}

// Out-of-range layers are clamped with a warning: -3 becomes 0 and 40 becomes 31.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer " + std::to_string(layer) + " of '" + _name + "' is outside 0-31");
        layer = layer < 0 ? 0 : 31;
    }
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A root has no parent to hold it back, so only its own flag counts.
    bool parentActive = true;
    if (GameObject* p = ParentObject()) parentActive = p->_activeInHierarchy;
    std::vector<GameObject*> became, lost;
    RefreshActive(parentActive, became, lost);
    Engine::Current().OnActivationChanged(LifecycleKey{}, became, lost);
}

// Takes ownership; the returned pointer stays valid when the list grows, since only the owning
// pointers move. The owner is set before the engine sees the component.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    assert(component);
    Component* raw = component.get();
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    Engine& e = Engine::Current();
    e.RegisterComponent(LifecycleKey{}, raw);
    if (_activeInHierarchy && !e.Building()) e.ActivateComponents(LifecycleKey{}, {raw});
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.Create();
    if (!c) {
        Log::Error("component type '" + type.Name() + "' cannot be created");
        return nullptr;
    }
    return AddComponent(std::move(c));
}

GameObject* GameObject::ParentObject() const {
    Transform* p = _transform ? _transform->Parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}

void GameObject::CollectInChildren(bool includeInactive,
                                   const std::function<void(Component*)>& fn) const {
    // RefreshActive never marks a prototype active, so prototypes are exempt here. Otherwise an
    // inactive object hides its whole subtree, whatever its children's own flags say.
    if (!includeInactive && !_activeInHierarchy && !_prototype) return;
    for (const auto& c : _components) fn(c.get());
    for (Transform* child : _transform->Children())
        child->gameObject().CollectInChildren(includeInactive, fn);
}

void GameObject::RefreshActive(bool parentActive, std::vector<GameObject*>& became,
                               std::vector<GameObject*>& lost) {
    bool now = parentActive && _activeSelf && !_prototype;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        (now ? became : lost).push_back(this);
    }
    // Children receive this object's result, not parentActive. Switching off a parent puts an
    // active child in lost but keeps its own flag, so switching the parent on again brings it
    // back.
    for (Transform* child : _transform->Children())
        child->gameObject().RefreshActive(now, became, lost);
}
