#include "toolkit/save/FileConfiguration.h"

#include <filesystem>

#include "engine/platform/DataFolder.h"

namespace PellmarkTools::Core::Save {

std::string FileConfiguration::GetFilePath() const {
    const std::string file = fileName + "." + fileExtension;
    if (directoryMode == DirectoryMode::FullPath)
        return (std::filesystem::path(directory) / file).string();
    // A store name or folder never reaches outside the data folder.
    const std::string relative = directory.empty() ? file : directory + "/" + file;
    return DataFolder::Resolve(relative).string();
}

}  // namespace PellmarkTools::Core::Save
