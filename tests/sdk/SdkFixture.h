#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TestFolder.h"

// Each test gets an empty data folder of its own (the services read their settings files and
// write their database there) and a headless engine with a fixed 1/60 s frame, made by
// StartEngine once the settings files are written.
class SdkTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Writes a file into the data folder.
    void WriteData(std::string_view name, std::string_view text) const;
    // Makes the engine (replacing any earlier one); headless unless told otherwise.
    Engine& StartEngine(bool headless = true, uint32_t seed = 1);
    // Runs whole frames for at least the given seconds.
    void Run(float seconds);
    // Runs n frames.
    void Frames(int n);

    TestFolder folder{"sdk"};
    std::filesystem::path dataDir = folder.Path();
    std::unique_ptr<LogCapture> logs;
    std::unique_ptr<Engine> engine;
};
