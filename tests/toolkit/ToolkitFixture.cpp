#include "tests/toolkit/ToolkitFixture.h"

#include <fstream>

#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "toolkit/core/Toolkit.h"

namespace {

std::filesystem::path Fresh(const std::string& kind) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("rubble-toolkit-" + kind) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

void ToolkitTest::SetUp() {
    contentDir = Fresh("content");
    dataDir = Fresh("data");
    DataFolder::SetOverride(dataDir);
    KeyValueStore::ResetShared();
    Screen::Reset();
    log = std::make_unique<LogCapture>();
    if (!deferStart) StartEngine();
}

void ToolkitTest::TearDown() {
    engine.reset();
    log.reset();
    KeyValueStore::ResetShared();
    Screen::Reset();
}

void ToolkitTest::StartEngine(float frameTime) {
    EngineConfig config;
    config.fixedFrameTime = frameTime;
    config.headless = true;
    config.contentDir = contentDir.string();
    engine = std::make_unique<Engine>(config);
    PellmarkTools::Toolkit::Startup();
}

void ToolkitTest::WriteContent(const std::string& relative, const std::string& text) const {
    Write(contentDir / relative, text);
}

void ToolkitTest::WriteData(const std::string& relative, const std::string& text) const {
    Write(dataDir / relative, text);
}
