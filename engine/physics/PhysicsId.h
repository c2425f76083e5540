#pragma once

#include <cstdint>

// A handle to state the physics world keeps for a body, collider or joint: a slot index and
// the generation of that slot. A handle whose slot was freed (and perhaps reused) no longer
// resolves. The zero value is the empty handle.
struct PhysicsId {
    uint32_t index = 0;
    uint32_t generation = 0;

    // True when the handle was ever given out (it may still be stale).
    bool IsSet() const { return generation != 0; }
    bool operator==(const PhysicsId&) const = default;
};
