/*
 * Copies a component's own registered fields from another component, field by field, and reports
 * whether the types matched.
 */
#include "toolkit/extensions/ComponentX.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/TypeInfo.h"

namespace PellmarkTools::Core::Extensions {

bool ComponentX::CopyOwnFields(Component& component, const Component& other) {
    const TypeInfo& type = component.GetType();
    // Compares the type descriptors by address, so a base and a derived component do not match.
    if (&type != &other.GetType()) return false;
    CloneContext ctx;
    for (const FieldInfo& field : type.OwnFields()) {
        try {
            field.copy(&component, &other, ctx);
        } catch (const std::exception&) {
            // One field that cannot be copied does not stop the others.
            Log::Error("GetCopyOf error");
        }
    }
    // True means the types matched; a field whose copy failed has only been logged.
    return true;
}

}  // namespace PellmarkTools::Core::Extensions
