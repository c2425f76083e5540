/*
 * Registers the build enumerations and the settings asset, and maps the asset's field names to its
 * members for loading.
 */
#include "toolkit/core/BuildSetting.h"

#include "engine/core/EnumRegistry.h"

namespace PellmarkTools::Core::BuildHelpers {

namespace {

// Names follow the enum values in order, so "Launch", the fourth, stands for 3.
[[maybe_unused]] const bool kEnumsRegistered =
    EnumRegistry::RegisterSequential<Platforms>({"iOS", "Android"}) &&
    EnumRegistry::RegisterSequential<BuildTypes>({"Development", "UA", "SoftLaunch", "Launch"});

}  // namespace

// As a static member it can take pointers to the private fields. The strings must match the keys
// in the settings file.
void BuildSetting::Reflect(StructFields<BuildSetting>& fields) {
    fields.Field("platform", &BuildSetting::platform)
        .Field("buildType", &BuildSetting::buildType)
        .Field("versionNumber", &BuildSetting::versionNumber)
        .Field("buildNumber", &BuildSetting::buildNumber);
}

}  // namespace PellmarkTools::Core::BuildHelpers

PELLMARK_REGISTER_SINGLETON_ASSET(PellmarkTools::Core::BuildHelpers::BuildSetting,
                                  PellmarkTools::Core::BuildHelpers::BuildSetting::kResourceName,
                                  BuildSetting)
