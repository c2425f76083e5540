#pragma once

#include <cstdint>
#include <memory>

class Object;

// The shared cell that weak handles read; it points at its object until the object is freed.
struct ObjectAnchor {
    Object* object = nullptr;
};

// Base of everything that lives in a scene (game objects and components): an identity that
// weak handles can follow, and deferred destruction.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A number unique to this object within the run.
    uint64_t InstanceId() const { return _instanceId; }
    // The cell weak handles hold; it reads empty once the object is freed.
    const std::shared_ptr<ObjectAnchor>& Anchor() const { return _anchor; }
    // True once Destroy was called on this object (or on an ancestor), before it is freed.
    bool IsDestroyQueued() const { return _destroyQueued; }

    // Queues the object (a game object with its children, or one component) for destruction at
    // the end of the frame. Null is ignored.
    static void Destroy(Object* object);

protected:
    Object();

private:
    friend class Engine;
    friend class GameObject;
    friend class Component;

    std::shared_ptr<ObjectAnchor> _anchor;
    uint64_t _instanceId = 0;
    bool _destroyQueued = false;
};
