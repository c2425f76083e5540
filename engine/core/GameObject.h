#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

class Scene;
class Transform;
class TypeInfo;

// A named object in a scene: a transform, a tag, a layer (0-31), an active flag and
// components. Owned by the engine; destroyed with Object::Destroy (end of frame).
class GameObject final : public Object {
public:
    ~GameObject() override;

    // Creates an active object in the active scene (or under parent, in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Creates an active root object in the given scene (scene builders use this).
    static GameObject* Create(std::string name, Scene& scene);
    // Clones the object and its children under parent with the original's local placement;
    // references inside the clone point to the cloned objects. The clone's creation steps run
    // now when it is active.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Clones the object at a world position and rotation, under parent when given.
    static GameObject* Instantiate(const GameObject& original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    // Clones a component's object and returns the clone's matching component.
    template <typename T>
    static T* Instantiate(const T& original, Transform* parent = nullptr) {
        GameObject* go = Instantiate(original.gameObject(), parent);
        return go ? go->template GetComponent<T>() : nullptr;
    }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    // True when the object's tag is the given one.
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    // Sets the layer; values outside 0-31 are clamped with a warning.
    void SetLayer(int layer);
    // The object's own active flag.
    bool ActiveSelf() const { return _activeSelf; }
    // True when this object and all its ancestors are active.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activates or deactivates the object; OnEnable / OnDisable run on the affected components.
    void SetActive(bool active);
    // The scene the object belongs to.
    Scene* GetScene() const { return _scene; }
    // The transform (always present).
    Transform& transform() const { return *_transform; }
    // The template name when this object is the root of a loaded template, else empty.
    const std::string& TemplateName() const { return _templateName; }

    // Adds a component of type T; when the object is live its Awake and OnEnable run now.
    template <typename T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
    }
    // Adds a component made elsewhere (for example from a TypeInfo); returns it.
    Component* AddComponent(std::unique_ptr<Component> component);
    // Adds a component of the named registered type; null (with a log line) when unknown.
    Component* AddComponent(const TypeInfo& type);
    // The first component of type T (or derived), or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Every component of type T (or derived), in order.
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // The first component of type T on this object or its nearest ancestor that has one.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->ParentObject())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // The first component of type T on this object or a descendant (hierarchy order).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<T*> all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // Every component of type T on this object and its descendants in hierarchy order
    // (depth first, parents before children); inactive objects only when asked.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(includeInactive, [&out](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        });
        return out;
    }
    // Every component of the object, in order (the transform first).
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneSystem;
    friend class SceneSerializer;

    GameObject() = default;
    static GameObject* CloneWithoutCreation(const GameObject& original, Transform* parent);
    GameObject* ParentObject() const;
    void CollectInChildren(bool includeInactive, const std::function<void(Component*)>& fn) const;
    // Recomputes the hierarchy activity of this subtree; collects objects that changed.
    void RefreshActive(bool parentActive, std::vector<GameObject*>& became,
                       std::vector<GameObject*>& lost);

    std::string _name;
    std::string _tag = "Untagged";
    std::string _templateName;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _prototype = false;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    size_t _ownerIndex = 0;
};
