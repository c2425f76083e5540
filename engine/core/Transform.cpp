/*
 * Keeps the parent and child links and the local placement of objects, and derives world placement
 * from them on demand. Setters given world values first convert them to local ones. A change of
 * placement ends in MarkDirty, which flags the whole subtree and stamps it with a new version; the
 * matrix is rebuilt only when next read. SetParent also keeps the scene's root list and the
 * objects' scene pointers in step with the links, then passes activation changes to the engine.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(Transform, Component, [](TypeInfo&) {})

namespace {
// Shared by all transforms, so a later change anywhere gets a higher number than an earlier one.
uint64_t g_transformVersion = 1;
}

Transform::Transform() {
    _isTransform = true;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf also accepts the transform itself, so self-parenting is refused here too. A cycle
    // would make the loops that climb the parents endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot parent '" + Name() + "' under its own descendant");
        return;
    }
    // World values are computed through _parent, so they must be read before the links change.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();

    GameObject& go = gameObject();
    Scene* oldScene = go._scene;
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (oldScene) {
        auto& roots = oldScene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    _parent = parent;
    // With a null parent the object stays in its present scene and joins the end of that scene's
    // roots.
    Scene* newScene = parent ? parent->gameObject()._scene : oldScene;
    if (parent) {
        parent->_children.push_back(this);
    } else if (newScene) {
        newScene->_roots.push_back(this);
    }
    if (newScene != oldScene) {
        // The whole subtree moves with its root.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()._scene = newScene;
            for (Transform* c : t->_children) stack.push_back(c);
        }
    }

    if (worldPositionStays) {
        if (parent) {
            Quaternion inv = Quaternion::Inverse(parent->Rotation());
            // Undoes the parent's rotation: world = parent * local, so local = inverse(parent) *
            // world.
            _localRotation = (inv * worldRot).Normalized();
            _localPosition = parent->InverseTransformPoint(worldPos);
            Vector3 ps = parent->LossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's
            // scale is almost zero, the world value is kept instead of dividing.
            auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
            _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y),
                           div(worldScale.z, ps.z)};
        } else {
            _localRotation = worldRot;
            _localPosition = worldPos;
            _localScale = worldScale;
        }
    }
    // Needed even when the local values are kept, because the new parent gives them a different
    // world placement.
    MarkDirty();

    // A root has no parent to switch it off, so it counts as having an active one.
    bool parentActive = parent ? parent->gameObject().ActiveInHierarchy() : true;
    std::vector<GameObject*> became, lost;
    go.RefreshActive(parentActive, became, lost);
    if (!became.empty() || !lost.empty())
        Engine::Current().OnActivationChanged(LifecycleKey{}, became, lost);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (_parent)
        list = &_parent->_children;
    else if (gameObject()._scene)
        list = &gameObject()._scene->_roots;
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = nullptr;
    if (_parent)
        list = &_parent->_children;
    else if (gameObject()._scene)
        list = &gameObject()._scene->_roots;
    if (!list) return;
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
    // The clamp follows the removal, so the size no longer counts this transform. In A B C, moving
    // A to index 2 or to 9 gives B C A, and a negative index puts it first.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->gameObject().Name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name, so a failed branch does not end the search: for "A/B", a
        // second child A is tried when the first has no B.
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent erases each child from _children, so the loop walks a copy.
    std::vector<Transform*> kids = _children;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

Vector3 Transform::Position() const {
    return LocalToWorldMatrix().Translation();
}

void Transform::SetPosition(const Vector3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

Quaternion Transform::Rotation() const {
    Quaternion q = _localRotation;
    // Each ancestor multiplies on the left, so the local rotation applies first and the root's
    // last.
    for (const Transform* t = _parent; t; t = t->_parent) q = t->_localRotation * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    _localRotation =
        _parent ? (Quaternion::Inverse(_parent->Rotation()) * q).Normalized() : q.Normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    // Multiplies axis by axis and ignores rotations between levels, so it is exact only while the
    // axes stay aligned.
    for (const Transform* t = _parent; t; t = t->_parent) s = Vector3::Scale(s, t->_localScale);
    return s;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - Position();
    // A target within a millionth of a metre gives no usable direction, so the rotation is left
    // alone.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    // The recursion refreshes dirty ancestors before this matrix uses them.
    if (_worldDirty) {
        Matrix4 local = Matrix4::TRS(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

uint64_t Transform::Version() const {
    return _version;
}

void Transform::MarkDirty() {
    MarkDirtyWith(++g_transformVersion);
}

void Transform::MarkDirtyWith(uint64_t version) {
    _worldDirty = true;
    _version = version;
    // Children that are already dirty are still visited, since their version must advance as well.
    for (Transform* c : _children) c->MarkDirtyWith(version);
}
