#pragma once

#include <string>

#include "engine/core/FieldTraits.h"

namespace PellmarkTools::Core::BuildHelpers {

// The plain shape in which build settings are handed to the makers' tooling: every value as
// text ("Android", "Launch", "1.4.0", "112").
struct BuildSettingJSON {
    std::string Platform;
    std::string BuildType;
    std::string VersionNumber = "0.0.0";
    std::string BuildNumber = "0";

    // The record's fields, under their own names.
    static void Reflect(StructFields<BuildSettingJSON>& fields) {
        fields.Field("Platform", &BuildSettingJSON::Platform)
            .Field("BuildType", &BuildSettingJSON::BuildType)
            .Field("VersionNumber", &BuildSettingJSON::VersionNumber)
            .Field("BuildNumber", &BuildSettingJSON::BuildNumber);
    }
};

}  // namespace PellmarkTools::Core::BuildHelpers
