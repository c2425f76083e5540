// The rubble program: for now it runs the engine's demo scene headless and reports it.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

int main(int argc, char** argv) {
    EngineConfig config;
    config.fixedFrameTime = 1.0f / 60.0f;
    config.headless = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) config.seed = static_cast<uint32_t>(std::stoul(argv[++i]));
    }
    Engine engine(config);
    GameObject* root = GameObject::Create("Demo");
    for (int i = 0; i < 3; ++i) GameObject::Create("Box " + std::to_string(i), &root->transform());
    engine.RunFrames(120);
    std::printf("demo: %llu frames, %.2f s of game time, %zu objects\n",
                static_cast<unsigned long long>(Time::frameCount()), Time::time(), engine.ObjectCount());
    return 0;
}
