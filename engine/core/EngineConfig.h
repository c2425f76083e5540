#pragma once

#include <cstdint>
#include <string>

// How an engine runs. Zero values mean the defaults.
struct EngineConfig {
    // Seconds per frame for a fixed clock (headless and tests); 0 uses the real clock.
    float fixedFrameTime = 0.0f;
    // The seed of the shared random generator.
    uint32_t seed = 0;
    // No window, GPU or audio device.
    bool headless = false;
    // The content folder (scenes, templates, data); empty: the build's content folder.
    std::string contentDir;
    // The data folder (the store, saved files) of this engine; empty: DataFolder's own choice.
    std::string dataDir;
};
