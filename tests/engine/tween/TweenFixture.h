#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenHandle.h"

// A fresh engine per test with a frame of 1/32 s, so frame times add up exactly.
class TweenTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 32.0f;

    void SetUp() override {
        EngineConfig cfg;
        cfg.fixedFrameTime = kDt;
        cfg.headless = true;
        cfg.seed = 7;
        engine = std::make_unique<Engine>(cfg);
    }
    void TearDown() override { engine.reset(); }
    // A new engine and an empty log, for the next row of a table.
    void Fresh() {
        engine.reset();
        SetUp();
        log.clear();
    }

    // Runs frames until the game clock has advanced by the seconds.
    void Run(float seconds) { engine->RunFrames(static_cast<int>(seconds / kDt + 0.5f)); }
    // Notes an event with the game time it happened at.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(Time::time())); };
    }
    // How Note writes an event at a time.
    static std::string At(const std::string& what, float time) {
        return what + "@" + std::to_string(time);
    }
    // The number of notes that start with the text.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& l : log)
            if (l.rfind(what + "@", 0) == 0) ++n;
        return n;
    }

    std::unique_ptr<Engine> engine;
    std::vector<std::string> log;
};
