#pragma once

#include "engine/core/FieldTraits.h"
#include "toolkit/core/SingletonAsset.h"

namespace PellmarkTools::Core::BuildHelpers {

// The asset singleton in which the makers' tooling keeps the compile symbols it manages; it has
// no fields of its own at run time. Loaded from the resource "ScriptingSymbolManaged".
class ScriptingSymbolManaged : public DesignPatterns::SingletonAsset<ScriptingSymbolManaged> {
public:
    // The resource name of the asset.
    static constexpr const char* kResourceName = "ScriptingSymbolManaged";

    // No fields.
    static void Reflect(StructFields<ScriptingSymbolManaged>&) {}
};

}  // namespace PellmarkTools::Core::BuildHelpers
