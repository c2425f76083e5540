#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// A temporary folder of the bench process's own (<tmp>/rubble-<label>-XXXXXX), removed with
// everything in it when the object goes. Path() is empty when the folder could not be made.
class BenchFolder {
public:
    // Makes the folder under the system's temporary folder.
    explicit BenchFolder(std::string_view label) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("rubble-" + std::string(label) + "-XXXXXX"))
                .string();
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    // Removes the folder and its contents.
    ~BenchFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // The folder's path; empty when it could not be made.
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};
