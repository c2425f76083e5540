/*
 * Plays tween presets on real objects and compares the transform after a counted number of frames.
 * Each frame lasts 0.1 seconds and the tweens last 1 second, so ten frames cover one tween and the
 * tests run a frame or more past that point before checking an end value.
 */
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/tween_presets/TweenLocalMoveX.h"
#include "toolkit/tween_presets/TweenScale.h"
#include "toolkit/tween_presets/TweenSequence.h"

namespace TweenPresetTests {

using namespace PellmarkTools::TweenAnimations;

// Tenth-of-a-second frames keep the timings exact.
class TweenPresetTest : public ToolkitTest {
protected:
    // Set in the constructor because the base SetUp reads it; otherwise that SetUp would already
    // start an engine with the default frame time.
    TweenPresetTest() { deferStart = true; }
    void SetUp() override {
        ToolkitTest::SetUp();
        StartEngine(0.1f);
    }
};

TEST_F(TweenPresetTest, BackwardsJumpsToTheEndValueAndTweensToTheStart) {
    GameObject* go = GameObject::Create("Box");
    auto* scale = go->AddComponent<TweenScale>();
    scale->startScale = {1, 1, 1};
    scale->endScale = {2, 2, 2};
    scale->duration = 1.0f;
    scale->PlayBackwards();
    EXPECT_EQ(go->transform().LocalScale(), (Vector3{2, 2, 2}));
    // Five frames are 0.5 of 1 second, so the scale should be about midway between 2 and 1.
    engine->RunFrames(5);
    EXPECT_NEAR(go->transform().LocalScale().x, 1.5f, 0.06f);
    // Eleven frames in total make 1.1 seconds, one frame beyond the duration, so the exact start
    // value is expected.
    engine->RunFrames(6);
    EXPECT_EQ(go->transform().LocalScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenPresetTest, PlayingAgainKillsTheRunningTweenAndCreationCanPlay) {
    GameObject* go = GameObject::Create("Slide");
    // Inactive while the component is added, so its fields can be filled in before its creation
    // reads playWhenCreated.
    go->SetActive(false);
    auto* move = go->AddComponent<TweenLocalMoveX>();
    move->startX = 0.0f;
    move->endX = 10.0f;
    move->duration = 1.0f;
    move->playWhenCreated = true;
    go->SetActive(true);  // created now: plays forward from the start value
    engine->RunFrames(5);
    EXPECT_NEAR(go->transform().LocalPosition().x, 5.0f, 0.6f);
    move->endX = -10.0f;
    move->Play(true, false);  // from where it is, towards the new end
    // Again 1.1 seconds, counted from the second Play, which covers the whole new tween.
    engine->RunFrames(11);
    EXPECT_FLOAT_EQ(go->transform().LocalPosition().x, -10.0f) << "only the new tween moved it";
    // Passing true is expected to put the position back to startX.
    move->Stop(true);
    EXPECT_FLOAT_EQ(go->transform().LocalPosition().x, 0.0f);
}

TEST_F(TweenPresetTest, ASequenceCallsItsCallbackAfterTheAnimationAndThePause) {
    GameObject* go = GameObject::Create("Seq");
    auto* scale = go->AddComponent<TweenScale>();
    scale->startScale = {0, 0, 0};
    scale->endScale = {1, 1, 1};
    scale->duration = 1.0f;
    auto* sequence = go->AddComponent<TweenSequence>();
    sequence->sequenceParts.resize(4);
    sequence->sequenceParts[0].animation = scale;
    sequence->sequenceParts[1].addMethod = SequencePart::AddMethod::AppendInterval;
    sequence->sequenceParts[1].intervalDuration = 0.5f;
    sequence->sequenceParts[2].addMethod = SequencePart::AddMethod::AppendCallback;
    // Left without an animation on purpose: the log counts parts from 1, so index 3 is reported as
    // part 4, and the remaining parts must still play.
    sequence->sequenceParts[3].addMethod = SequencePart::AddMethod::Insert;  // no animation
    int called = 0;
    sequence->sequenceParts[2].callback.Subscribe([&] { ++called; });
    sequence->Play();
    EXPECT_TRUE(log->Contains("part 4 needs an animation"));
    // The callback is due at 1.0 + 0.5 = 1.5 seconds. Fourteen frames reach 1.4 and must not call
    // it; two more reach 1.6 and must have called it once.
    engine->RunFrames(14);
    EXPECT_EQ(called, 0);
    engine->RunFrames(2);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(go->transform().LocalScale(), (Vector3{1, 1, 1}));
    sequence->SetToStartValue();
    EXPECT_EQ(go->transform().LocalScale(), (Vector3{0, 0, 0}));
}

}  // namespace TweenPresetTests
