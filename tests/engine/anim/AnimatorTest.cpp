/*
 * Checks how the animator picks states, advances time and poses bones. Tests build a controller in
 * code from the fixture's clips, hand it to the animator, set parameters, then step time and read
 * the state name and bone transforms. Time moves either through engine frames of 0.1 s or by
 * calling Evaluate with a chosen step, which keeps the expected numbers easy to work out.
 * SetController comes before Play and the parameter setters, because it puts state, clock and
 * parameters back to their defaults.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

using Condition = AnimatorController::Condition;

TEST_F(AnimTest, TriggerFiresOnceAndWaitsForATransitionThatUsesIt) {
    auto c = std::make_shared<Controller>();
    c->AddParameter(Param("Go", Type::Trigger));
    c->AddParameter(Param("Ready", Type::Bool));
    c->AddState(State("Idle", Pose(0, 0)));
    c->AddState(State("Ready", Pose(1, 0)));
    c->AddState(State("Dance", Pose(2, 0)));
    c->AddTransition(Link("Idle", "Ready", {{Mode::If, "Ready"}}));
    c->AddTransition(Link("Ready", "Dance", {{Mode::If, "Go"}}));
    // Dance also leaves on Go, so a trigger that was not cleared on the way in would carry the
    // animator straight on to Idle.
    c->AddTransition(Link("Dance", "Idle", {{Mode::If, "Go"}}));
    animator->SetController(c);

    animator->SetTrigger("Go");
    engine->RunFrames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "Idle has no transition on Go";
    EXPECT_TRUE(animator->GetBool("Go")) << "an unused trigger stays set";

    animator->SetBool("Ready", true);
    // Go is already set, yet one tick takes only one transition: Idle to Ready here, Ready to
    // Dance on the next.
    engine->Tick();
    EXPECT_EQ(animator->CurrentStateName(), "Ready");
    engine->Tick();
    EXPECT_EQ(animator->CurrentStateName(), "Dance");
    EXPECT_FALSE(animator->GetBool("Go")) << "the transition consumed the trigger";
    engine->RunFrames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Dance") << "a consumed trigger fires nothing more";
    EXPECT_FLOAT_EQ(hips->LocalPosition().y, 2.0f);

    animator->SetTrigger("Go");
    animator->ResetTrigger("Go");
    engine->Tick();
    EXPECT_EQ(animator->CurrentStateName(), "Dance") << "a reset trigger fires nothing";
    animator->SetTrigger("Go");
    engine->Tick();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimTest, TransitionWaitsForItsCondition) {
    // A row pairs a condition with one value that must not satisfy it and one that must.
    struct Row {
        Type type;
        Mode mode;
        float threshold;
        float holdsNot;
        float holds;
    };
    // Greater and Less are strict, so their failing value is the threshold itself: 0.5 does not
    // pass Greater 0.5, while 0.51 does.
    const Row rows[] = {
        {Type::Float, Mode::Greater, 0.5f, 0.5f, 0.51f},
        {Type::Float, Mode::Less, 0.5f, 0.5f, 0.49f},
        {Type::Int, Mode::Greater, 1.0f, 1.0f, 2.0f},
        {Type::Int, Mode::Equals, 2.0f, 1.0f, 2.0f},
        {Type::Int, Mode::NotEqual, 2.0f, 2.0f, 3.0f},
        {Type::Bool, Mode::If, 0.0f, 0.0f, 1.0f},
        {Type::Bool, Mode::IfNot, 0.0f, 1.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(&row - rows));
        auto c = std::make_shared<Controller>();
        c->AddParameter(Param("P", row.type));
        // The parameter starts at the value that must not fire.
        if (row.type == Type::Float) c->AddParameter(Param("unused", Type::Float));
        c->AddState(State("A", Pose(0, 0)));
        c->AddState(State("B", Pose(1, 0)));
        c->AddTransition(Link("A", "B", {{row.mode, "P", row.threshold}}));
        // A new controller for each row puts the animator back in A with default parameters, so
        // rows do not affect one another.
        animator->SetController(c);
        // Rows keep their values as floats; this picks the setter for the parameter's type and
        // reads any nonzero value as true for a Bool.
        auto set = [&](float v) {
            if (row.type == Type::Float)
                animator->SetFloat("P", v);
            else if (row.type == Type::Int)
                animator->SetInteger("P", static_cast<int>(v));
            else
                animator->SetBool("P", v != 0.0f);
        };
        set(row.holdsNot);
        // The failing value has to be set before this first step. In the IfNot row the Bool would
        // otherwise still be false and the transition would fire at once.
        animator->Evaluate(0.1f);
        animator->Evaluate(0.1f);
        EXPECT_EQ(animator->CurrentStateName(), "A");
        set(row.holds);
        // Link's default duration is 0, so the new state is current within the same step, with no
        // fade.
        animator->Evaluate(0.1f);
        EXPECT_EQ(animator->CurrentStateName(), "B");
    }
}

TEST_F(AnimTest, ExitTimeWaitsForTheClipsNormalizedTime) {
    auto c = std::make_shared<Controller>();
    c->AddParameter(Param("Bored", Type::Bool));
    c->AddState(State("Walk", Rise(false)));
    c->AddState(State("Loop", Rise(true)));
    c->AddState(State("Idle", Pose(0, 0)));
    // With no conditions, the exit time alone decides when Walk is left.
    Controller::Transition walkOut = Link("Walk", "Idle", {});
    walkOut.exitTime = 0.75f;
    c->AddTransition(walkOut);
    Controller::Transition loopOut = Link("Loop", "Idle", {{Mode::If, "Bored"}});
    loopOut.exitTime = 0.5f;
    c->AddTransition(loopOut);
    animator->SetController(c);

    // Rise lasts 1 s, so seconds and normalized time are the same number. 0.5 and 0.25 are exact
    // in binary, so their sum meets the 0.75 exit without rounding.
    animator->Evaluate(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(hips->LocalPosition().y, 1.0f);
    animator->Evaluate(0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "left at 0.75 of the clip";

    // A looping state offers its exit once per loop: a condition that turns true just after
    // the exit point waits for the next loop's.
    animator->Play("Loop");
    // This step passes the exit at 0.5 while Bored is still false, so the first loop's chance is
    // lost.
    animator->Evaluate(0.6f);
    animator->SetBool("Bored", true);
    // Eight steps lead from 0.6 to 1.4, just short of the second loop's exit at 1.5; the ninth
    // reaches it.
    for (int i = 0; i < 8; ++i) animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Loop");
    EXPECT_NEAR(animator->NormalizedTime(), 1.4f, 1e-5f);
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimTest, CrossFadeBlendsBonesByWeight) {
    auto c = std::make_shared<Controller>();
    c->AddParameter(Param("Go", Type::Trigger));
    c->AddState(State("Idle", Pose(0, 0)));
    c->AddState(State("Dance", Pose(2, 90)));
    c->AddTransition(Link("Idle", "Dance", {{Mode::If, "Go"}}, 0.2f));
    animator->SetController(c);
    engine->Tick();
    animator->SetTrigger("Go");
    // The step that fires the trigger only starts the fade. The next one brings it to 0.1 / 0.2,
    // half way, so the hips are at 1 and the yaw is 45 degrees. The state being entered already
    // counts as the current one.
    engine->Tick();
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(hips->LocalPosition().y, 0.0f) << "the fade starts at weight 0";
    engine->Tick();
    EXPECT_NEAR(hips->LocalPosition().y, 1.0f, 1e-5f) << "halfway through the 0.2 s fade";
    EXPECT_NEAR(HeadYaw(), 45.0f, 1e-3f);
    EXPECT_EQ(animator->CurrentStateName(), "Dance");
    engine->Tick();
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(hips->LocalPosition().y, 2.0f);
    EXPECT_NEAR(HeadYaw(), 90.0f, 1e-3f);

    // CrossFade measures the fade in lengths of the state being left (1 s for a pose):
    // 0.4 of it is 0.4 s, a quarter done after 0.1 s.
    animator->CrossFade("Idle", 0.4f);
    // Unlike a fade started by a transition, this one was requested before the step, so the step
    // already advances it: a quarter of the way from 2 to 0 is 1.5.
    animator->Evaluate(0.1f);
    EXPECT_NEAR(hips->LocalPosition().y, 1.5f, 1e-5f);
    // Fading anew mid-fade blends from the pose shown.
    animator->CrossFadeInFixedTime("Dance", 0.2f);
    // Half way from the shown 1.5 to Dance's 2 is 1.75. Starting from Idle's own height of 0 would
    // give 1.
    animator->Evaluate(0.1f);
    EXPECT_NEAR(hips->LocalPosition().y, 1.75f, 1e-5f);
}

TEST_F(AnimTest, SwappingControllerResetsAndDisabledAnimatorLeavesBonesAlone) {
    auto day = std::make_shared<Controller>();
    Controller::Parameter happy = Param("Happy", Type::Bool);
    day->AddParameter(happy);
    day->AddState(State("Idle", Pose(0, 0)));
    day->AddState(State("Dance", Rise(true)));
    auto night = std::make_shared<Controller>();
    // Day received the parameter before this change, so the same name must read false under day
    // and true under night.
    happy.defaultBool = true;
    night->AddParameter(happy);
    night->AddState(State("Dream", Pose(3, 0)));
    night->AddState(State("Sleep", Pose(1, 30)));
    night->SetDefaultState("Sleep");

    animator->SetController(day);
    animator->Play("Dance");
    animator->SetBool("Happy", true);
    engine->RunFrames(3);
    // Setting the controller that is already in use still resets everything: the state returns to
    // Idle, the first one added, and Happy to its default.
    animator->SetController(day);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Happy"));
    animator->SetController(night);
    EXPECT_EQ(animator->CurrentStateName(), "Sleep");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    EXPECT_TRUE(animator->GetBool("Happy"));
    engine->Tick();
    EXPECT_FLOAT_EQ(hips->LocalPosition().y, 1.0f);
    EXPECT_NEAR(HeadYaw(), 30.0f, 1e-3f);

    animator->SetController(day);
    animator->Play("Dance");
    engine->Tick();
    float time = animator->NormalizedTime();
    animator->SetEnabled(false);
    // A position no clip here produces, so any write by the disabled animator would show.
    hips->SetLocalPosition({5, 6, 7});
    engine->RunFrames(3);
    EXPECT_EQ(hips->LocalPosition(), Vector3(5, 6, 7));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), time) << "its clock stops too";
    animator->SetEnabled(true);
    // Play resumes where it stopped, one 0.1 s frame further on. Had the clock run through the
    // three disabled frames, the hips would be 0.6 higher.
    engine->Tick();
    EXPECT_NEAR(hips->LocalPosition().y, 2.0f * (time + 0.1f), 1e-5f);
}

TEST_F(AnimTest, MissingBonesWarnOnceAndTheRestStillPlays) {
    LogCapture log;
    // Pose's own paths exist on the rig; the two added next do not, one below an existing bone and
    // one at the top level.
    auto clip = Pose(1.5f, 0);
    clip->AddPositionKey("Hips/Tail", 0.0f, {0, 0, 1});
    clip->AddPositionKey("Wing", 0.0f, {0, 0, 1});
    auto a = std::make_shared<Controller>();
    a->AddState(State("Idle", clip));
    auto b = std::make_shared<Controller>();
    b->AddState(State("Idle", clip));
    animator->SetController(a);
    engine->RunFrames(2);
    // The second controller plays the same clip, so the missing bones come up again but must not
    // be reported again.
    animator->SetController(b);
    engine->RunFrames(2);
    EXPECT_EQ(log.Count("missing"), 1);
    EXPECT_TRUE(log.Contains("2 bone(s)"));
    EXPECT_FLOAT_EQ(hips->LocalPosition().y, 1.5f);
    animator->SetFloat("Nope", 1.0f);
    animator->SetFloat("Nope", 2.0f);
    EXPECT_EQ(log.Count("'Nope'"), 1) << "an unknown parameter warns once";
}

TEST_F(AnimTest, ClipsInterpolateLoopAndRaiseEvents) {
    struct Row {
        bool loop;
        float normalizedTime;
        float y;
    };
    // Rise reaches y 2 at normalized time 1. Without looping, 1.5 holds the last key at 2; with
    // looping, 1.25 wraps to 0.25 and gives 0.5, and 2.75 wraps to 0.75 and gives 1.5.
    const Row rows[] = {
        {false, 0.25f, 0.5f}, {false, 1.5f, 2.0f}, {true, 1.25f, 0.5f}, {true, 2.75f, 1.5f}};
    auto turn = std::make_shared<AnimationClip>();
    turn->AddRotationKey("Hips/Spine/Head", 0.0f, Quaternion::Identity());
    turn->AddRotationKey("Hips/Spine/Head", 1.0f, Quaternion::Euler(0, 90, 0));
    auto c = std::make_shared<Controller>();
    c->AddState(State("Once", Rise(false)));
    c->AddState(State("Loop", Rise(true)));
    c->AddState(State("Turn", turn));
    animator->SetController(c);
    for (const Row& row : rows) {
        // Play sets the starting time and a zero-length Evaluate applies the pose without moving
        // the clock.
        animator->Play(row.loop ? "Loop" : "Once", row.normalizedTime);
        animator->Evaluate(0.0f);
        EXPECT_NEAR(hips->LocalPosition().y, row.y, 1e-5f) << row.loop << " " << row.normalizedTime;
    }
    animator->Play("Turn", 0.5f);
    animator->Evaluate(0.0f);
    EXPECT_NEAR(HeadYaw(), 45.0f, 1e-3f) << "rotations blend by slerp";

    auto stepping = Rise(true);
    stepping->AddEvent(0.5f, "Step");
    c->AddState(State("Walk", stepping));
    // The controller gained the Walk state after it was first set, so it is set again before Walk
    // is played.
    animator->SetController(c);
    animator->Play("Walk");
    int steps = 0;
    animator->ClipEvents().Subscribe([&](const std::string& name) { steps += name == "Step"; });
    // Steps of 0.25 s land exactly on the event at 0.5, 1.5 and 2.5 s. It must count once each
    // time, neither missed nor repeated by the step that follows, and the last step's landing
    // counts too.
    for (int i = 0; i < 10; ++i) animator->Evaluate(0.25f);
    EXPECT_EQ(steps, 3) << "at 0.5, 1.5 and 2.5 s of 2.5 s played";
}

}  // namespace
