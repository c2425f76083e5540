/*
 * Holds what the SDK tests share, a log capture and an engine with a set frame time, and steps
 * that engine by seconds or frames, which needs StartEngine to have been called first.
 */
#include "tests/sdk/SdkFixture.h"

#include <fstream>

void SdkTest::SetUp() {
    logs = std::make_unique<LogCapture>();
}

void SdkTest::TearDown() {
    engine.reset();
    logs.reset();
}

void SdkTest::WriteData(std::string_view name, std::string_view text) const {
    std::ofstream out(dataDir / std::string(name), std::ios::binary | std::ios::trunc);
    out << text;
}

Engine& SdkTest::StartEngine(bool headless, uint32_t seed) {
    // The old engine is destroyed before the new one is built; assigning alone would construct the
    // second while the first still lives.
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
