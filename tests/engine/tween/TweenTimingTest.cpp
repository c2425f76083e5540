/*
 * Checks when tweens start, step, loop and finish by running an engine frame by frame and
 * comparing the tweened floats with values worked out by hand. Linear builds the tween that the
 * tests of loops, delays and jumps start from. Run turns seconds into frames of 1/32 s, and Note
 * writes callbacks with their game time into the log, so that values and the order of events can
 * both be compared. The last test counts frames instead, with a component that makes its tween
 * inside Update.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

// A linear 0 → 10 tween of a plain number, 1 s per loop.
TweenHandle Linear(float& value, float to = 10.0f, float duration = 1.0f) {
    // Both lambdas keep a reference to value, so the float has to outlive the frames in which the
    // tween runs.
    return Tween::To([&value] { return value; }, [&value](float v) { value = v; }, to, duration)
        .SetEase(Ease::Linear);
}

// At 1.25 s a tween is a quarter into its second loop: Restart gives 2.5 again, Yoyo runs back
// from 10 to 7.5, and Incremental goes on from 10 to 12.5.
struct LoopCase {
    LoopType type;
    float at[5];  // the value at 0.25, 1.25, 1.5, 2.75 and after the end (3 loops)
};

TEST_F(TweenTest, LoopTypesOverThreeLoops) {
    const LoopCase cases[] = {
        {LoopType::Restart, {2.5f, 2.5f, 5.0f, 7.5f, 10.0f}},
        {LoopType::Yoyo, {2.5f, 7.5f, 5.0f, 7.5f, 10.0f}},
        {LoopType::Incremental, {2.5f, 12.5f, 15.0f, 27.5f, 30.0f}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The expected log holds times counted from the engine's start, so each row needs a new
        // engine and an empty log.
        Fresh();
        float value = 0.0f;
        Linear(value).SetLoops(3, c.type).OnStepComplete(Note("step")).OnComplete(Note("done"));
        const float times[] = {0.25f, 1.25f, 1.5f, 2.75f, 3.5f};
        float now = 0.0f;
        for (int i = 0; i < 5; ++i) {
            Run(times[i] - now);
            now = times[i];
            EXPECT_FLOAT_EQ(value, c.at[i]) << "at " << times[i];
        }
        EXPECT_EQ(log, (std::vector<std::string>{At("step", 1.0f), At("step", 2.0f),
                                                 At("step", 3.0f), At("done", 3.0f)}));
    }
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
    float value = 0.0f;
    TweenHandle h = Linear(value).SetLoops(-1, LoopType::Yoyo).OnStepComplete(Note("step"));
    // Ten loops are over after 10 s, so the loop with index 10 is a quarter through.
    Run(10.25f);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(Count("step"), 10);
    EXPECT_EQ(h.CompletedLoops(), 10);
    EXPECT_FLOAT_EQ(value, 2.5f) << "an even loop plays forwards";
    EXPECT_EQ(h.Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTest, DelayComesOnceBeforeTheFirstLoop) {
    float value = 0.0f;
    TweenHandle h =
        Linear(value).SetDelay(0.5f).SetLoops(2).OnStart(Note("start")).OnComplete(Note("done"));
    Run(0.5f - kDt);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(log.empty());
    Run(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{At("start", 0.5f)}));
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f) << "the delay is not part of the elapsed time";
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 2.5f) << "no delay before the second loop";
    Run(1.0f);
    EXPECT_EQ(log.back(), At("done", 2.5f));
    EXPECT_FALSE(h.IsActive()) << "a finished tween kills itself";
}

TEST_F(TweenTest, UnscaledTimeIgnoresTheTimeScale) {
    float scaled = 0.0f, real = 0.0f;
    Linear(scaled);
    Linear(real).SetUpdate(true);
    TweenHandle wait = Tween::DelayedCall(0.5f, Note("real call"), true);
    Tween::DelayedCall(0.5f, Note("game call"));
    Time::SetTimeScale(0.0f);
    // Run counts frames, so at a time scale of 0 it still gives 16 frames of real time while the
    // game clock stands still.
    Run(0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(real, 5.0f);
    EXPECT_EQ(Count("real call"), 1);
    EXPECT_EQ(Count("game call"), 0);
    Time::SetTimeScale(0.5f);
    // At half speed 0.5 s adds 0.25 s of game time, hence 2.5, while the unscaled tween reaches
    // its full second.
    Run(0.5f);
    EXPECT_FLOAT_EQ(scaled, 2.5f);
    EXPECT_FLOAT_EQ(real, 10.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanChange) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Tween::To([&a] { return a; }, [&a](float v) { a = v; }, 1.0f, 1.0f);
    // Applies to tweens made from here on: a keeps OutQuad, 1 - 0.5 * 0.5 = 0.75 at half time,
    // while b gets InQuad, 0.5 * 0.5 = 0.25.
    Tweens::SetDefaultEase(Ease::InQuad);
    Tween::To([&b] { return b; }, [&b](float v) { b = v; }, 1.0f, 1.0f);
    Tween::To([&c] { return c; }, [&c](float v) { c = v; }, 1.0f, 1.0f)
        .SetEase(Ease::OutBack)
        .SetEase(Ease::Unset);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_FLOAT_EQ(c, 0.25f) << "Unset returns to the ease the tween was made with";
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
    float value = 0.0f;
    TweenHandle h = Linear(value).SetDelay(0.25f);
    value = 6.0f;  // changed after the tween was made, before its delay ran out
    // The delay and half of the loop: from 6 to 10 that is 8, where a start read at creation would
    // give 5.
    Run(0.75f);
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenTest, RelativeAndFrom) {
    float rel = 2.0f, from = 0.0f, swapped = 3.0f;
    // Relative adds the target to the start, so this runs from 2 to 6 and not to 4.
    Linear(rel, 4.0f).SetRelative();
    Linear(from).From(6.0f);
    EXPECT_EQ(from, 6.0f) << "From shows the start at once";
    // Without an argument From swaps the ends: the value jumps to 7 and runs back to the 3 it had.
    Linear(swapped, 7.0f).From();
    EXPECT_EQ(swapped, 7.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(rel, 4.0f);
    EXPECT_FLOAT_EQ(from, 8.0f);
    EXPECT_FLOAT_EQ(swapped, 5.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(rel, 6.0f);
    EXPECT_FLOAT_EQ(swapped, 3.0f);
    // Has to exist before the call whose message it should catch.
    LogCapture logs;
    float other = 0.0f;
    Linear(other).From(Vector3(1, 2, 3));
    EXPECT_EQ(other, 0.0f);
    EXPECT_TRUE(logs.Contains("another type"));
}

TEST_F(TweenTest, PauseRestartGoto) {
    float value = 0.0f;
    TweenHandle h = Linear(value).SetAutoKill(false).OnComplete(Note("done"));
    Run(0.25f);
    h.Pause();
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    h.Goto(0.75f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_FALSE(h.IsPlaying()) << "Goto pauses unless asked to play";
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    // Jumping to the end completes the tween and calls OnComplete, as playing to the end does.
    h.Goto(1.0f);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_TRUE(h.IsComplete());
    EXPECT_TRUE(h.IsActive()) << "autoKill off keeps it for a restart";
    h.Restart();
    EXPECT_EQ(value, 0.0f);
    Run(1.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Count("done"), 2);
}

// Makes a tween in its first Update: that tween has seen none of the frame's time yet.
class Starter : public Component {
    RUBBLE_COMPONENT(Starter)

public:
    float value = 0.0f;
    uint64_t doneFrame = 0;

protected:
    void Update() override {
        // Without this check each Update would add another tween on the same value.
        if (Time::frameCount() != 1) return;
        Tween::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f)
            .OnComplete([this] { doneFrame = Time::frameCount(); });
    }
};

RUBBLE_REGISTER_COMPONENT(Starter, Component, [](TypeInfo&) {})

TEST_F(TweenTest, TweensCountFromWhenTheyAreMade) {
    auto* s = GameObject::Create("starter")->AddComponent<Starter>();
    engine->RunFrames(40);
    EXPECT_EQ(s->doneFrame, 1u + 16u) << "made at frame 1, 0.5 s is 16 frames later";

    // A tween made in a callback waits for the next frame's stage.
    float value = 0.0f;
    uint64_t startFrame = 0, doneFrame = 0;
    uint64_t base = Time::frameCount();
    Tween::DelayedCall(0.25f, [&] {
        Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f)
            .OnStart([&] { startFrame = Time::frameCount(); })
            .OnComplete([&] { doneFrame = Time::frameCount(); });
    });
    // The call fires in the eighth frame and its tween takes its first step in the ninth. Its 0.25
    // s are 8 steps, frames base + 9 to base + 16.
    engine->RunFrames(8);
    EXPECT_EQ(startFrame, 0u);
    EXPECT_EQ(value, 0.0f);
    engine->RunFrames(10);
    EXPECT_EQ(startFrame, base + 9);
    EXPECT_EQ(doneFrame, base + 16);
}

}  // namespace
