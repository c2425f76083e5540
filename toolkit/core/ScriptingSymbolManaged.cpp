/*
 * Registers the symbol asset as a singleton under its resource name.
 */
#include "toolkit/core/ScriptingSymbolManaged.h"

PELLMARK_REGISTER_SINGLETON_ASSET(
    PellmarkTools::Core::BuildHelpers::ScriptingSymbolManaged,
    PellmarkTools::Core::BuildHelpers::ScriptingSymbolManaged::kResourceName,
    ScriptingSymbolManaged)
