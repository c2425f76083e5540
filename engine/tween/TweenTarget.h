#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// What a tween animates, as far as the tween library cares: an identity for kill-by-target
// and, when known, a way to tell that the target is gone. Engine objects (game objects and
// components) are followed through their weak anchor and read as gone once destroyed (queued
// or freed); shared assets (materials) read as gone once their last owner lets go; any other
// pointer is a plain identity that never goes away. Two targets match when their identities
// are the same address.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    // An engine object; null gives no target.
    TweenTarget(const Object* object);
    TweenTarget(const Object& object) : TweenTarget(&object) {}
    // The object a weak handle follows (no target when the handle is empty).
    template <typename T>
    TweenTarget(const Ref<T>& ref) : TweenTarget(static_cast<const Object*>(ref.Get())) {}
    // A shared asset: the identity is the asset's address; gone once the asset is freed.
    template <typename T>
    TweenTarget(const std::shared_ptr<T>& asset)
        : _id(asset.get()),
          _owner(std::static_pointer_cast<const void>(asset)),
          _owned(asset != nullptr) {}
    // Any other address, used only as an identity.
    TweenTarget(const void* id) : _id(id) {}

    // The identity (null when there is no target).
    const void* Id() const { return _id; }
    // True when a target was given.
    bool HasTarget() const { return _id != nullptr; }
    // False once an engine object target is destroyed or a shared asset target freed.
    bool IsAlive() const;
    // True when both name the same target.
    bool Matches(const TweenTarget& other) const { return _id != nullptr && _id == other._id; }

private:
    const void* _id = nullptr;
    std::shared_ptr<ObjectAnchor> _anchor;
    std::weak_ptr<const void> _owner;
    bool _owned = false;
};
