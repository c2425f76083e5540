#pragma once

#include <string>

namespace PellmarkTools::Core::Save {

// Where a directory of a save file is taken from.
enum class DirectoryMode { RelativeToDataFolder = 0, FullPath = 1 };

// The place of one save file: a directory (inside the data folder, or a full path), a file name
// and an extension without the dot.
struct FileConfiguration {
    DirectoryMode directoryMode = DirectoryMode::RelativeToDataFolder;
    std::string directory;
    std::string fileName = "mySave";
    std::string fileExtension = "save";

    // The file's full path: the directory (the data folder joined with `directory`, or
    // `directory` itself), then fileName "." fileExtension. Relative names that would leave the
    // data folder ("..", absolute parts) give "" with a log line.
    std::string GetFilePath() const;
};

}  // namespace PellmarkTools::Core::Save
