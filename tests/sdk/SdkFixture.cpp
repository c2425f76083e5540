#include "tests/sdk/SdkFixture.h"

#include <fstream>

#include "engine/platform/Screen.h"

void SdkTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    dataDir = std::filesystem::path(::testing::TempDir()) / ("rubble-sdk-" + name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Screen::Reset();
    logs = std::make_unique<LogCapture>();
}

void SdkTest::TearDown() {
    engine.reset();
    logs.reset();
    Screen::Reset();
}

void SdkTest::WriteData(std::string_view name, std::string_view text) const {
    std::ofstream out(dataDir / std::string(name), std::ios::binary | std::ios::trunc);
    out << text;
}

Engine& SdkTest::StartEngine(bool headless, uint32_t seed) {
    engine.reset();
    EngineConfig cfg;
    cfg.fixedFrameTime = kFrame;
    cfg.headless = headless;
    cfg.seed = seed;
    cfg.contentDir = (dataDir / "content").string();
    cfg.dataDir = dataDir.string();
    engine = std::make_unique<Engine>(cfg);
    return *engine;
}

void SdkTest::Run(float seconds) {
    engine->RunSeconds(seconds);
}

void SdkTest::Frames(int n) {
    engine->RunFrames(n);
}
