#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "tests/support/TestFolder.h"

// A headless engine at 0.1 s frames (exact in binary sums of two) with a small rig:
// Rig / Hips / Spine / Head, and an animator on Rig.
class AnimTest : public ::testing::Test {
protected:
    using Controller = AnimatorController;
    using Mode = AnimatorController::ConditionMode;
    using Type = AnimatorController::ParameterType;

    void SetUp() override {
        EngineConfig cfg;
        cfg.fixedFrameTime = 0.1f;
        cfg.headless = true;
        cfg.contentDir = folder.Path().string();
        engine = std::make_unique<Engine>(cfg);
        rig = GameObject::Create("Rig");
        hips = &GameObject::Create("Hips", &rig->transform())->transform();
        Transform* spine = &GameObject::Create("Spine", hips)->transform();
        head = &GameObject::Create("Head", spine)->transform();
        animator = rig->AddComponent<Animator>();
    }
    void TearDown() override { engine.reset(); }

    // A clip holding one pose: the hips at height y, the head turned by yaw degrees.
    static std::shared_ptr<AnimationClip> Pose(float y, float yaw) {
        auto clip = std::make_shared<AnimationClip>();
        clip->AddPositionKey("Hips", 0.0f, {0, y, 0});
        clip->AddRotationKey("Hips/Spine/Head", 0.0f, Quaternion::Euler(0, yaw, 0));
        return clip;
    }
    // A clip that raises the hips from 0 to 2 m over 1 s.
    static std::shared_ptr<AnimationClip> Rise(bool loop) {
        auto clip = std::make_shared<AnimationClip>();
        clip->AddPositionKey("Hips", 0.0f, {0, 0, 0});
        clip->AddPositionKey("Hips", 1.0f, {0, 2, 0});
        clip->SetLoop(loop);
        return clip;
    }
    static Controller::State State(std::string name, std::shared_ptr<AnimationClip> clip) {
        Controller::State s;
        s.name = std::move(name);
        s.clip = std::move(clip);
        return s;
    }
    static Controller::Parameter Param(std::string name, Type type) {
        Controller::Parameter p;
        p.name = std::move(name);
        p.type = type;
        return p;
    }
    static Controller::Transition Link(std::string from, std::string to,
                                       std::vector<Controller::Condition> conditions,
                                       float duration = 0.0f) {
        Controller::Transition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.conditions = std::move(conditions);
        t.duration = duration;
        return t;
    }

    // The head's yaw in degrees, signed.
    float HeadYaw() const { return Mathf::SignedAngle(head->LocalEulerAngles().y); }

    // The engine's content folder (asset files a test writes).
    TestFolder folder{"anim"};
    std::unique_ptr<Engine> engine;
    GameObject* rig = nullptr;
    Transform* hips = nullptr;
    Transform* head = nullptr;
    Animator* animator = nullptr;
};
