/*
 * Ties an object's lifetime to its anchor, which is emptied on destruction, and passes Destroy
 * requests to the engine unless already queued.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : _anchor(std::make_shared<ObjectAnchor>()), _instanceId(g_nextInstanceId++) {
    _anchor->object = this;
}

Object::~Object() {
    _anchor->object = nullptr;
}

void Object::Destroy(Object* object) {
    if (!object || object->_destroyQueued) return;
    Engine::Current().QueueDestroy(LifecycleKey{}, object);
}
