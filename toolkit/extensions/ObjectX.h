#pragma once

#include "engine/core/Object.h"

namespace PellmarkTools::Core::Extensions {

// Helpers on engine objects.
class ObjectX {
public:
    // Requests the object's destruction (it takes effect at the end of the frame; forceImmediate
    // changes nothing at run time) and returns null, so callers clear their reference in the
    // same statement: `_row = ObjectX::SafeDestroy(_row);`.
    template <typename T>
    static T* SafeDestroy(T* object, bool forceImmediate = false) {
        (void)forceImmediate;
        if (object) Object::Destroy(object);
        return nullptr;
    }
};

}  // namespace PellmarkTools::Core::Extensions
