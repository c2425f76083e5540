/*
 * Checks how running tweens are stopped, finished, paused and found, from outside and from within
 * their own callbacks. Most tests move a box and count the notes its callbacks leave in the log,
 * so both a missing and a repeated callback show up. Lookups go by target address or by id, and a
 * tween ends by itself when its target is destroyed. The last tests cover lookup order after
 * retargeting and the capacity warning.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenFixture.h"

namespace {

class TweenControlTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        go = GameObject::Create("box");
    }
    // A linear move of the box to x = 10 over 1 s that notes its callbacks.
    TweenHandle Move() {
        // Setting a callback again replaces the note made here, as the tests that pass their own
        // OnUpdate or OnComplete rely on.
        return TransformTween::MoveX(go->transform(), 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnStart(Note("start"))
            .OnUpdate(Note("update"))
            .OnComplete(Note("complete"))
            .OnKill(Note("kill"));
    }
    // Reads through go, so it must not be called once the box has been destroyed.
    float X() const { return go->transform().Position().x; }

    GameObject* go = nullptr;
};

TEST_F(TweenControlTest, CompleteAndKillByTarget) {
    TweenHandle h = Move();
    Run(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(&go->transform()));
    EXPECT_FALSE(Tweens::IsTweening(go)) << "the object is not the transform";
    // Returns how many tweens it reached. The value jumps to the end, and both the complete and
    // the kill callback run.
    EXPECT_EQ(Tweens::CompleteAndKill(&go->transform()), 1);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_EQ(Count("kill"), 1);
    EXPECT_FALSE(Tweens::IsTweening(&go->transform()));
    EXPECT_FALSE(h.IsActive());
    Run(0.5f);
    EXPECT_EQ(Count("complete"), 1) << "nothing more once killed";
    EXPECT_EQ(Tweens::CompleteAndKill(&go->transform()), 0);
}

TEST_F(TweenControlTest, KillWithoutCompleteLeavesTheValue) {
    TweenHandle h = Move();
    Run(0.25f);
    // Kill stops the tween where it is, a quarter of the way to 10, and runs OnKill but not
    // OnComplete.
    h.Kill();
    EXPECT_FLOAT_EQ(X(), 2.5f);
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(Count("kill"), 1);
    h.Kill();
    h.Complete();
    EXPECT_EQ(Count("kill"), 1) << "a dead handle does nothing";
    Run(0.5f);
    EXPECT_FLOAT_EQ(X(), 2.5f);
}

TEST_F(TweenControlTest, CompleteBeforeStartAndEndlessTweens) {
    // Completing during the delay still reads the start value and fires every callback once.
    TweenHandle h = Move().SetDelay(1.0f).SetLoops(2, LoopType::Yoyo).OnStepComplete(Note("step"));
    Tweens::Complete(&go->transform());
    EXPECT_EQ(X(), 0.0f) << "two yoyo loops end where they began";
    EXPECT_EQ(Count("start"), 1);
    // Both loops count as passed although no frame was played.
    EXPECT_EQ(Count("step"), 2);
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_FALSE(h.IsActive());

    // An endless tween has no end: completing does nothing, complete-and-kill stops it there.
    log.clear();
    TweenHandle spin = Move().SetLoops(-1);
    Run(0.5f);
    // The endless tween is still counted in the result, even though it has no end to jump to.
    EXPECT_EQ(Tweens::Complete(&go->transform()), 1);
    EXPECT_TRUE(spin.IsPlaying());
    Tweens::CompleteAndKill(&go->transform());
    // Killed where it was after 0.5 s, so x is half of 10 and OnComplete does not run.
    EXPECT_FLOAT_EQ(X(), 5.0f);
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_FALSE(spin.IsActive());
}

// What the tween is doing when its target goes: running, waiting out its delay, or being driven by
// a sequence.
enum class DestroyWhen { Playing, InDelay, InSequence };

TEST_F(TweenControlTest, DestroyedTargetDropsTheTweenSilently) {
    for (DestroyWhen when : {DestroyWhen::Playing, DestroyWhen::InDelay, DestroyWhen::InSequence}) {
        SCOPED_TRACE(static_cast<int>(when));
        // The previous round destroyed its box and left notes, so each round needs a new start
        // before Move.
        Fresh();
        TweenHandle h = Move();
        TweenHandle seq;
        if (when == DestroyWhen::InDelay) h.SetDelay(0.5f);
        if (when == DestroyWhen::InSequence)
            seq = Tween::Sequence()
                      .Append(h)
                      .AppendCallback(Note("sequence call"))
                      .OnComplete(Note("sequence done"));
        // 0.25 s is enough for the undelayed tween to be under way but lies within the delay of
        // 0.5 s.
        Run(0.25f);
        // Forgets the start and update notes, so whatever is logged from here on came after the
        // destruction.
        log.clear();
        Object::Destroy(go);
        Run(1.5f);
        // The two notes are the sequence's own: its call and its completion. OnKill stays silent
        // too.
        EXPECT_TRUE(log.size() == (when == DestroyWhen::InSequence ? 2u : 0u))
            << "the tween's own callbacks never run; " << log.size() << " notes";
        EXPECT_EQ(Count("update"), 0);
        EXPECT_FALSE(h.IsActive());
        if (when == DestroyWhen::InSequence) {
            EXPECT_EQ(Count("sequence done"), 1) << "the sequence goes on without it";
        }
    }
}

TEST_F(TweenControlTest, DestroyedSequenceTargetDropsTheWholeSequence) {
    // The target set on the sequence itself makes the difference to the test above: losing it ends
    // the sequence as well, not just the nested move.
    TweenHandle s = Tween::Sequence()
                        .AppendInterval(0.5f)
                        .Append(Move())
                        .OnComplete(Note("done"))
                        .SetTarget(go);
    Run(0.75f);
    log.clear();
    EXPECT_TRUE(Tweens::IsTweening(go));
    const void* id = go;  // the address alone: the object is freed below
    Object::Destroy(go);
    Run(1.0f);
    // Neither the move's notes nor the sequence's "done" may appear.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(id));
}

// Each row kills or completes from inside a callback; AddressSanitizer watches the rest.
TEST_F(TweenControlTest, KillAndCompleteFromInsideCallbacks) {
    float other = 0.0f;
    // The callbacks capture these handles by reference, so they see the finished handle that the
    // assignment stores before the next tick. The handles must outlive the tweens that use them.
    TweenHandle self;
    TweenHandle peer;

    // OnUpdate kills its own tween.
    self = Move().OnUpdate([&] { self.Kill(); });
    Run(0.25f);
    // One frame is 1/32 s, so x has moved by 10 / 32 = 0.3125.
    EXPECT_FLOAT_EQ(X(), 10.0f / 32.0f) << "stopped after its first step";
    EXPECT_EQ(Count("kill"), 1);

    // OnUpdate completes its own tween; OnComplete replaces itself.
    log.clear();
    // The callback replaces itself while it is running and then still uses its captures, so the
    // running function has to stay alive until it returns.
    self = Move().OnUpdate([&] { self.Complete(); }).OnComplete([&] {
        self.OnComplete(Note("replaced"));
        log.push_back("complete");
    });
    Run(0.25f);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete"), 1);

    // The same with autoKill off: the tween stays complete at its end.
    log.clear();
    self = Move().SetAutoKill(false).OnUpdate([&] { self.Complete(); });
    Run(0.5f);
    // With autoKill on, the finished tween would be gone and there would be no completed state
    // left to ask for.
    EXPECT_TRUE(self.IsComplete());
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(Count("complete"), 1);
    self.Kill();

    // OnStepComplete kills everything, another tween included.
    log.clear();
    // Lasts 5 s, so it is still running when the move ends its first loop at 1 s and kills
    // everything.
    peer = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 5.0f)
               .OnKill(Note("peer kill"));
    self = Move().SetLoops(3).OnStepComplete([] { Tweens::KillAll(); });
    Run(2.0f);
    EXPECT_EQ(Count("kill"), 1);
    EXPECT_EQ(Count("peer kill"), 1);
    // Killed after the first of three loops, so the tween never gets to its completion.
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // A sequence's callback kills the sequence and its tween completes another sequence.
    log.clear();
    TweenHandle s1, s2;
    s2 = Tween::Sequence()
             .AppendInterval(3.0f)
             .AppendCallback(Note("s2 call"))
             .OnComplete(Note("s2 done"));
    // The move ends at 1 s and completes s2, which would otherwise run until 3 s. Both callbacks
    // of s1 are due at that same moment; the first kills s1, so the second must be skipped even
    // though its time has come.
    s1 = Tween::Sequence()
             .Append(Move().OnComplete([&] { s2.Complete(); }))
             .AppendCallback([&] { s1.Kill(); })
             .AppendCallback(Note("after kill"))
             .OnKill(Note("s1 kill"));
    Run(1.5f);
    // Only 1.5 s have passed, so these notes come from Complete, which runs the callbacks it jumps
    // over.
    EXPECT_EQ(Count("s2 call"), 1);
    EXPECT_EQ(Count("s2 done"), 1);
    EXPECT_EQ(Count("s1 kill"), 1);
    EXPECT_EQ(Count("after kill"), 0);
    EXPECT_FALSE(s1.IsActive());

    // A nested tween's callback completes its own sequence: the sequence ends there, and the
    // drive that called back does not undo it.
    float b = 0.0f;
    TweenHandle s3;
    s3 = Tween::Sequence()
             .Append(Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f)
                         .OnComplete([&] { s3.Complete(); }))
             .Append(Tween::To([&] { return b; }, [&](float v) { b = v; }, 2.0f, 0.5f))
             .SetAutoKill(false);
    Run(1.0f);
    EXPECT_TRUE(s3.IsComplete());
    EXPECT_EQ(b, 2.0f);
    s3.Kill();

    // Complete-and-kill of a target from the tween's own OnUpdate, then a new tween on it.
    log.clear();
    Move().OnUpdate([&] {
        // Ends the tween whose update is running and then adds another on the same target. The new
        // one has no OnUpdate, so this happens once, and it runs from 10 to -5.
        Tweens::CompleteAndKill(&go->transform());
        TransformTween::MoveX(go->transform(), -5.0f, 0.5f)
            .SetEase(Ease::Linear)
            .OnComplete(Note("second"));
    });
    Run(1.0f);
    EXPECT_EQ(Count("complete"), 1);
    EXPECT_EQ(Count("second"), 1);
    EXPECT_EQ(X(), -5.0f);
}

TEST_F(TweenControlTest, ByIdPauseAndPlay) {
    TweenHandle h = Move().SetId("slide");
    Run(0.25f);
    EXPECT_EQ(Tweens::Pause(&go->transform()), 1);
    EXPECT_TRUE(Tweens::IsTweening(&go->transform()));
    // With true, only tweens that are playing count, so the paused one is left out.
    EXPECT_FALSE(Tweens::IsTweening(&go->transform(), true));
    Run(0.25f);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    Tweens::Play(&go->transform());
    Run(0.25f);
    // The pause does not use up any time: 0.25 s before it and 0.25 s after it make half of the
    // way.
    EXPECT_FLOAT_EQ(X(), 5.0f);
    EXPECT_EQ(Tweens::KillById("other"), 0);
    // With true, the tween is completed before it is killed, so x jumps to 10.
    EXPECT_EQ(Tweens::KillById("slide", true), 1);
    EXPECT_EQ(X(), 10.0f);
}

TEST_F(TweenControlTest, TargetsOtherThanEngineObjects) {
    // A target can be any address, here a plain int that serves as a key and is never tweened
    // itself.
    int token = 0;
    float v = 0.0f;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f, &token).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(&token));
    EXPECT_EQ(Tweens::Kill(&token), 1);
    EXPECT_FLOAT_EQ(v, 0.5f);

    // A shared value goes away: its tween stops without touching it.
    auto shared = std::make_shared<float>(0.0f);
    float* raw = shared.get();
    TweenHandle h =
        Tween::To([raw] { return *raw; }, [raw](float x) { *raw = x; }, 1.0f, 1.0f, shared);
    Run(0.25f);
    shared.reset();
    Run(0.25f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenControlTest, TargetLookupsFollowRetargetsAndKeepCreationOrder) {
    int a = 0, b = 0;
    std::vector<int> killed;
    float v[4] = {};
    auto make = [&](int i, const void* target) {
        // Each tween notes its index when killed, so the list shows which tweens a call reached
        // and in what order.
        return Tween::To([&v, i] { return v[i]; }, [&v, i](float x) { v[i] = x; }, 1.0f, 1.0f,
                         target)
            .OnKill([&killed, i] { killed.push_back(i); });
    };
    make(0, &a);
    TweenHandle moved = make(1, &b);
    make(2, &a);
    // Many tweens on other targets, killed and made again, so the lookups are pruned between.
    for (int round = 0; round < 5; ++round) {
        // The addresses are valid for one round, and a later round may get the same ones again.
        // The tweens are killed before the vector goes, so a lookup must not find old tweens under
        // a reused address.
        std::vector<int> others(80);
        for (int& o : others) Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f, &o);
        Run(0.02f);
        for (int& o : others) EXPECT_EQ(Tweens::Kill(&o), 1);
        Run(0.02f);
    }
    moved.SetTarget(&a);
    make(3, &b);
    EXPECT_EQ(Tweens::Kill(&b), 1) << "the retargeted tween left b";
    EXPECT_EQ(killed, std::vector<int>({3}));
    killed.clear();
    // Going to b and back may enter the tween under a more than once, yet the kill below must
    // count it once.
    moved.SetTarget(&b);
    moved.SetTarget(&a);
    EXPECT_EQ(Tweens::Kill(&a), 3) << "each tween once, however often it came back";
    // Tween 1 came to a last but was made second, so the order is that of creation, not of
    // arrival.
    EXPECT_EQ(killed, std::vector<int>({0, 1, 2})) << "oldest first";
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_FALSE(Tweens::IsTweening(&b));
}

TEST_F(TweenControlTest, CapacityWarnsOncePerRun) {
    LogCapture logs;
    // Room for three tweens and one sequence, which the first batch fills exactly without a
    // warning.
    Tweens::SetCapacity(3, 1);
    float v = 0.0f;
    for (int i = 0; i < 3; ++i) Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    Tween::Sequence();
    EXPECT_EQ(logs.CountLevel(LogLevel::Warning), 0);
    // Four more tweens and another sequence go past both limits, yet a single message is logged.
    for (int i = 0; i < 4; ++i) Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    Tween::Sequence();
    EXPECT_EQ(logs.Count("capacity"), 1);
    // 3 + 1 + 4 + 1 = 9: the limits only warn and do not refuse anything.
    EXPECT_EQ(Tweens::ActiveCount(), 9) << "the tweens past the hint still run";
}

// A glow restarted on every hit kills the tween it replaces: however many restarts one frame
// sees, only the live tween counts against the capacity.
TEST_F(TweenControlTest, KilledTweensNoLongerCountAgainstTheCapacity) {
    LogCapture logs;
    Tweens::SetCapacity(3, 1);
    float v = 0.0f;
    int target = 0;
    for (int i = 0; i < 50; ++i) {
        // No tick runs within the loop, so the killed tween must leave the count at once. If it
        // stayed until the next frame, the fourth round would already exceed the three allowed.
        Tweens::CompleteAndKill(&target);
        Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.1f).SetTarget(&target);
    }
    EXPECT_EQ(logs.Count("capacity"), 0);
    EXPECT_TRUE(Tweens::IsTweening(&target));
}

}  // namespace
