#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

// A folder of the running test's own under the system's temporary folder, named
// rubble-<label>-<process id>-<suite>-<test>: the tests CTest runs side by side and the suites
// of other checkouts on the same machine never share one. It is made empty when the object is
// made and removed with everything in it when the object goes. Make it while a test runs (in a
// fixture's constructor or SetUp, or in the test).
class TestFolder {
public:
    // Makes the folder (emptied if a file of the same name was left behind).
    explicit TestFolder(std::string_view label) : _path(UniquePath(label)) {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path, ec);
    }
    // Removes the folder and its contents.
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder's absolute path.
    const std::filesystem::path& Path() const { return _path; }
    // A path inside the folder.
    std::filesystem::path operator/(const std::filesystem::path& relative) const {
        return _path / relative;
    }

private:
    static std::filesystem::path UniquePath(std::string_view label) {
        std::string name = "rubble-" + std::string(label) + "-" + std::to_string(::getpid());
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string("-") + info->test_suite_name() + "-" + info->name();
        // Parameterised tests name themselves Suite/Test/0.
        for (char& c : name)
            if (c == '/') c = '_';
        return std::filesystem::absolute(std::filesystem::path(::testing::TempDir()) / name);
    }

    std::filesystem::path _path;
};
