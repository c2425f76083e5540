#pragma once

#include <cstdint>
#include <string>

#include "engine/core/FieldTraits.h"
#include "toolkit/core/SingletonAsset.h"

namespace PellmarkTools::Core::BuildHelpers {

// The store the build is made for.
enum class Platforms : int32_t { iOS = 0, Android = 1 };
// The audience of the build: makers' development builds, user-acquisition tests, soft launch and
// launch. The advertisement wrapper derives its debug flags from it.
enum class BuildTypes : int32_t { Development = 0, UA = 1, SoftLaunch = 2, Launch = 3 };

// The build's platform, build type and version numbers: an asset singleton loaded at start-up
// from the resource "BuildHelpersSetting" (content/data/settings/BuildHelpersSetting.json, fields
// "platform", "buildType", "versionNumber", "buildNumber"; enumerations by member name).
class BuildSetting : public DesignPatterns::SingletonAsset<BuildSetting> {
public:
    // The resource name of the asset.
    static constexpr const char* kResourceName = "BuildHelpersSetting";
    // The prefix of the build-type compile symbols the makers' tooling defines.
    static constexpr const char* SymbolPrefix = "PELLMARKBUILD_";

    Platforms Platform() const { return platform; }
    BuildTypes BuildType() const { return buildType; }
    const std::string& VersionNumber() const { return versionNumber; }
    const std::string& BuildNumber() const { return buildNumber; }

    // The asset's fields, for loading.
    static void Reflect(StructFields<BuildSetting>& fields);

private:
    Platforms platform = Platforms::iOS;
    BuildTypes buildType = BuildTypes::Development;
    std::string versionNumber = "0.0.0";
    std::string buildNumber = "0";
};

}  // namespace PellmarkTools::Core::BuildHelpers
