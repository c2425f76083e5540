/*
 * Builds and tears down the surroundings of a toolkit test: folders, log capture, engine and
 * toolkit, in that order. Starting is split into making the engine and starting the toolkit, so
 * that a test can put files or stored data in place between the steps.
 */
#include "tests/toolkit/ToolkitFixture.h"

#include <fstream>

#include "toolkit/core/Toolkit.h"

namespace {

void WriteToolkitFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

void ToolkitTest::SetUp() {
    std::filesystem::create_directories(contentDir);
    std::filesystem::create_directories(dataDir);
    log = std::make_unique<LogCapture>();
    if (!deferStart) StartEngine();
}

void ToolkitTest::TearDown() {
    // The engine goes first so that the log capture still exists while it shuts down.
    engine.reset();
    log.reset();
}

void ToolkitTest::StartEngine(float frameTime) {
    MakeEngine(frameTime);
    StartToolkit();
}

void ToolkitTest::MakeEngine(float frameTime) {
    // Without this the new engine would be constructed while the old one is still alive, because
    // the assignment below destroys the old one last.
    engine.reset();
    EngineConfig config;
    config.fixedFrameTime = frameTime;
    config.headless = true;
    config.contentDir = contentDir.string();
    config.dataDir = dataDir.string();
    engine = std::make_unique<Engine>(config);
}

void ToolkitTest::StartToolkit() {
    PellmarkTools::Toolkit::Startup();
}

void ToolkitTest::WriteContent(const std::string& relative, const std::string& text) const {
    WriteToolkitFile(contentDir / relative, text);
}

void ToolkitTest::WriteData(const std::string& relative, const std::string& text) const {
    WriteToolkitFile(dataDir / relative, text);
}
