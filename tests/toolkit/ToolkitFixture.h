#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TestFolder.h"

// A fresh headless engine per test with its own content and data folders (both empty at the
// start, removed at the end; the engine's store lives in the data folder), and the toolkit
// started. Tests that need resources or SDK settings write them before calling StartEngine;
// tests that seed the store make the engine first (MakeEngine, then StartToolkit).
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the engine (frame time in seconds) and starts the toolkit; SetUp calls it unless a
    // derived fixture sets deferStart in its constructor (to write files first).
    void StartEngine(float frameTime = 1.0f / 60.0f);
    // Replaces the engine with a new one (frame time in seconds) on the test's folders, without
    // starting the toolkit.
    void MakeEngine(float frameTime = 1.0f / 60.0f);
    // Starts the toolkit on the current engine (what the game does at launch).
    void StartToolkit();
    // Writes a file under the content folder (relative path).
    void WriteContent(const std::string& relative, const std::string& text) const;
    // Writes a file under the data folder (relative path).
    void WriteData(const std::string& relative, const std::string& text) const;

    TestFolder folder{"toolkit"};
    std::filesystem::path contentDir = folder / "content";
    std::filesystem::path dataDir = folder / "data";
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LogCapture> log;
    bool deferStart = false;
};
