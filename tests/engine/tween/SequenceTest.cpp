/*
 * Plays sequences frame by frame and checks when their steps, callbacks and loops take effect. The
 * steps are linear tweens on the fixture's floats, so a value shows how far its step has got,
 * while the log keeps the callbacks in order. A nested tween gives up its own clock to the
 * sequence, and the timeline can be edited only until the sequence starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

class SequenceTest : public TweenTest {
protected:
    // A linear tween of a, b or c to `to` over `duration`.
    TweenHandle To(float& v, float to, float duration) {
        // The getter reads v when the step begins, not here: in LoopsRestartAndYoyo the step to 3
        // is built while a is 0, yet runs from 1.
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, to, duration)
            .SetEase(Ease::Linear);
    }
    float a = 0.0f, b = 0.0f, c = 0.0f;
};

TEST_F(SequenceTest, CallbackAfterAnIntervalFiresOnTime) {
    TweenHandle s = Tween::Sequence()
                        .Append(To(a, 1.0f, 1.0f))
                        .AppendInterval(0.5f)
                        .AppendCallback(Note("call"))
                        .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    // Stops one frame short of the end, to show that the callback does not come early.
    Run(1.5f - kDt);
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(log.empty());
    Run(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{At("call", 1.5f), At("done", 1.5f)}));
    Run(1.0f);
    EXPECT_EQ(Count("call"), 1);
}

TEST_F(SequenceTest, InsertJoinAndPrepend) {
    // a: 0.5 .. 1.5 (after the prepended pause), b joins a, c inserted at 0.75 for 1 s.
    TweenHandle s = Tween::Sequence()
                        .Append(To(a, 1.0f, 1.0f))
                        .Join(To(b, 2.0f, 0.5f))
                        .PrependInterval(0.5f)
                        .Insert(0.75f, To(c, 4.0f, 1.0f))
                        .InsertCallback(0.6f, Note("inserted"));
    // The prepended pause moves a and b, which were there already. Insert comes after it, so c
    // keeps its time: 0.75 + 1 = 1.75, later than a's end at 1.5.
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    Run(0.5f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    Run(0.25f);
    // At 0.75 s both have run for 0.25 s: a is a quarter of the way to 1, b half of the way to 2.
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(Count("inserted"), 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_FLOAT_EQ(c, 2.0f);
    Run(0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 4.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensRunOnlyWithTheirSequence) {
    TweenHandle inner = To(a, 1.0f, 1.0f).OnComplete(Note("inner done"));
    TweenHandle s = Tween::Sequence().AppendInterval(1.0f).Append(inner).SetDelay(0.5f);
    // The delay of 0.5 s and the interval of 1 s put the inner tween's start at 1.5 s.
    Run(1.5f);
    EXPECT_EQ(a, 0.0f) << "the sequence drives it, not the manager";
    EXPECT_TRUE(inner.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    {
        LogCapture logs;
        // The call is refused with a message, and the tween still reaches its end half a second
        // later.
        inner.Pause();
        EXPECT_TRUE(logs.Contains("control the sequence"));
    }
    Run(0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(Count("inner done"), 1);
    EXPECT_FALSE(inner.IsActive()) << "killed with its sequence";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, LoopsRestartAndYoyo) {
    // Two steps on the same value: 0 → 1, then 1 → 3; a callback between them.
    auto build = [this] {
        return Tween::Sequence()
            .Append(To(a, 1.0f, 1.0f))
            .AppendCallback(Note("mid"))
            .Append(To(a, 3.0f, 1.0f))
            .OnStepComplete(Note("loop"));
    };
    build().SetLoops(2, LoopType::Restart);
    Run(2.5f);
    EXPECT_FLOAT_EQ(a, 0.5f) << "the second loop starts again from the first step's start";
    Run(1.0f);
    EXPECT_FLOAT_EQ(a, 2.0f);
    EXPECT_EQ(Count("mid"), 2);
    EXPECT_EQ(Count("loop"), 1);
    Run(1.0f);
    EXPECT_EQ(a, 3.0f);
    EXPECT_EQ(Count("loop"), 2);

    Fresh();
    // The restarted loops left a at 3, and the first step must start from 0 again.
    a = 0.0f;
    build().SetLoops(2, LoopType::Yoyo);
    Run(2.5f);
    // At 2.5 s the way back is at 1.5 on the timeline, halfway between 1 and 3.
    EXPECT_FLOAT_EQ(a, 2.0f) << "back through the second step";
    Run(1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(Count("mid"), 2) << "passed once each way";
    Run(1.0f);
    EXPECT_EQ(a, 0.0f);
}

TEST_F(SequenceTest, TimelineIsFixedOnceStarted) {
    TweenHandle s = Tween::Sequence().Append(To(a, 1.0f, 1.0f));
    TweenHandle late = To(b, 1.0f, 1.0f);
    Run(0.25f);
    LogCapture logs;
    s.Append(late).AppendInterval(1.0f);
    // Append and AppendInterval are refused one by one, each with its own message.
    EXPECT_EQ(logs.Count("has started"), 2);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(b, 0.25f) << "the refused tween runs on its own";
    TweenHandle other = Tween::Sequence();
    // This sequence has not started, but the tween has been running on its own, which rules it out
    // as well.
    other.Append(late);
    EXPECT_TRUE(logs.Contains("a tween that has started"));
    To(c, 1.0f, 1.0f).Append(late);
    EXPECT_TRUE(logs.Contains("needs a sequence"));
}

TEST_F(SequenceTest, EndlessTweenPlaysOneLoopInside) {
    LogCapture logs;
    // An endless step would leave the sequence without a length, so it counts as a single loop of
    // 1 s.
    TweenHandle s = Tween::Sequence().Append(To(a, 1.0f, 1.0f).SetLoops(-1));
    EXPECT_TRUE(logs.Contains("endless"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
}

}  // namespace
