#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "tests/support/TestFolder.h"

// The shared journal test components write their calls to.
std::vector<std::string>& Journal();

// Records every lifecycle call as "<object>.<Hook>" in the journal.
class Recorder : public Component {
    RUBBLE_COMPONENT(Recorder)

public:
    int value = 0;
    float speed = 1.5f;
    std::string label;
    Ref<GameObject> target;
    Ref<Recorder> peer;
    std::vector<int> numbers;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { Journal().push_back(gameObject().Name() + "." + hook); }
};

// A recorder that runs its creation steps early (execution order -1000).
class EarlyRecorder : public Recorder {
    RUBBLE_COMPONENT(EarlyRecorder)
};

// Each test gets a fresh engine with a fixed 1/60 s frame and an empty journal.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        EngineConfig cfg;
        cfg.fixedFrameTime = 1.0f / 60.0f;
        cfg.headless = true;
        cfg.contentDir = folder.Path().string();
        engine = std::make_unique<Engine>(cfg);
    }
    void TearDown() override { engine.reset(); }

    // Journal entries that start with the prefix, in order.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& j : Journal())
            if (j.rfind(prefix, 0) == 0) out.push_back(j);
        return out;
    }

    // The engine's content folder (scene and template files a test writes).
    TestFolder folder{"core"};
    std::unique_ptr<Engine> engine;
};
