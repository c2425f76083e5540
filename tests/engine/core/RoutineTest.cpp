/*
 * Checks when routines resume, what ends them and when they let go of what they hold. Runner's
 * routines write the frame number to the journal as they resume, so each expected line states both
 * the order and the frame. RoutineTest supplies one active object with a Runner, and the tests
 * start routines on it, run frames and compare. Reference counts on a shared flag show whether a
 * finished or stopped routine has freed its conditions.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Runs routines for the tests and notes where each one resumes.
class Runner : public Component {
    RUBBLE_COMPONENT(Runner)

public:
    Routine Frames(int n) {
        // The entry is written before the wait, so the first one appears during StartRoutine
        // itself. Started in frame 1 with n = 2, this gives frames 1 and 2 and is done in frame 3.
        for (int i = 0; i < n; ++i) {
            Journal().push_back("frame " + std::to_string(Time::frameCount()));
            co_await WaitForNextFrame{};
        }
        Journal().push_back("frames done " + std::to_string(Time::frameCount()));
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds{s};
        Journal().push_back("seconds at " + std::to_string(Time::frameCount()));
    }
    Routine RealSeconds(float s) {
        co_await WaitForSecondsRealtime{s};
        Journal().push_back("real at " + std::to_string(Time::frameCount()));
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        Journal().push_back("end of frame " + std::to_string(Time::frameCount()));
    }
    Routine Until(bool* flag) {
        // The condition reads the caller's flag through the pointer, so the flag must outlive the
        // wait.
        co_await WaitUntil{[flag] { return *flag; }};
        Journal().push_back("until at " + std::to_string(Time::frameCount()));
    }
    // A condition that owns shared state. GCC 12 destroys the temporaries of a co_await
    // operand twice, so such a condition is built in its own statement first.
    Routine UntilShared(std::shared_ptr<bool> flag) {
        WaitUntil set{[flag] { return *flag; }};
        co_await set;
        // Built only after the first wait is over; both conditions keep their copy of the pointer
        // until the routine ends.
        WaitWhile cleared{[flag] { return *flag; }};
        co_await cleared;
        Journal().push_back("shared done " + std::to_string(Time::frameCount()));
    }
    // Builds waits it gives up on: one never awaited, one the routine stops inside.
    Routine GivesUp(std::shared_ptr<bool> flag) {
        {
            // These end with the block, so their copies of the pointer are gone before the routine
            // reaches its wait.
            WaitUntil unused{[flag] { return *flag; }};
            WaitWhile alsoUnused{[flag] { return *flag; }};
        }
        Journal().push_back("gave up");
        // The capture is there just to hold a reference. The condition stays false, so the routine
        // cannot end by itself.
        WaitUntil never{[flag] { return false; }};
        co_await never;
    }
    Routine Parent() {
        Journal().push_back("parent begins");
        // Resumes in the same frame in which the child finishes, without losing a frame in
        // between.
        co_await Frames(2);
        Journal().push_back("parent ends " + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        for (;;) {
            Journal().push_back("tick");
            co_await WaitForNextFrame{};
        }
    }
};

RUBBLE_REGISTER_COMPONENT(Runner, Component, [](TypeInfo&) {})

class RoutineTest : public CoreTest {
protected:
    void SetUp() override {
        // The base goes first: it clears the journal and makes the engine that the object is
        // created in.
        CoreTest::SetUp();
        go = GameObject::Create("runner");
        runner = go->AddComponent<Runner>();
    }
    GameObject* go = nullptr;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, EachWaitResumesWhenItShould) {
    engine->Tick();  // frame 1
    bool flag = false;
    runner->StartRoutine(runner->Frames(2));
    runner->StartRoutine(runner->Seconds(0.1f));
    runner->StartRoutine(runner->EndOfFrame());
    runner->StartRoutine(runner->Until(&flag));
    // Set after the 0.1 s wait began, yet it slows that wait too, since game time is what it
    // counts. The real-time wait ignores the scale: 0.05 s is three frames, so it resumes in frame
    // 4.
    Time::SetTimeScale(0.5f);
    runner->StartRoutine(runner->RealSeconds(0.05f));
    EXPECT_EQ(Journal(), (Lines{"frame 1"})) << "a routine runs to its first wait when started";
    engine->Tick();  // frame 2
    flag = true;
    // Runs on to frame 22, well past the last expected entry, so a routine that resumed once too
    // often would show.
    engine->RunFrames(20);
    const Lines expected{"frame 1",    "frame 2",   "end of frame 2", "frames done 3",
                         "until at 3", "real at 4", "seconds at 13"};
    EXPECT_EQ(Journal(), expected)
        << "0.1 s of game time at half speed is 12 frames of 1/60 s after frame 1";
}

TEST_F(RoutineTest, ConditionsOwningSharedStateAreReleasedWhenTheRoutineEnds) {
    auto flag = std::make_shared<bool>(false);
    // The flag is still false in frames 1 and 2, set for frames 3 and 4 and cleared before frame
    // 5. The first wait ends in frame 3 and the second in frame 5.
    runner->StartRoutine(runner->UntilShared(flag));
    engine->RunFrames(2);
    *flag = true;
    engine->RunFrames(2);
    *flag = false;
    engine->RunFrames(2);
    EXPECT_EQ(Journal(), (Lines{"shared done 5"}));
    EXPECT_EQ(flag.use_count(), 1) << "the routine let go of its condition";
}

TEST_F(RoutineTest, WaitsNeverAwaitedOrStoppedFreeTheirConditions) {
    auto flag = std::make_shared<bool>(false);
    RoutineHandle h = runner->StartRoutine(runner->GivesUp(flag));
    EXPECT_EQ(Journal(), (Lines{"gave up"}));
    EXPECT_EQ(flag.use_count(), 3) << "held by the test, the routine's argument and the awaited "
                                      "condition only";
    engine->RunFrames(2);
    // No frame runs between this and the count below: stopping frees the routine's argument and
    // condition at once.
    runner->StopRoutine(h);
    EXPECT_EQ(flag.use_count(), 1) << "the stopped routine let go of its condition";
}

TEST_F(RoutineTest, AwaitedChildRoutineRunsToItsEndFirst) {
    runner->StartRoutine(runner->Parent());
    engine->RunFrames(4);
    EXPECT_EQ(Journal(),
              (Lines{"parent begins", "frame 0", "frame 1", "frames done 2", "parent ends 2"}));
}

TEST_F(RoutineTest, StopByHandleDestroyAndDeactivate) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    // One tick comes from the start itself and one from each of the two frames, three in all.
    engine->RunFrames(2);
    runner->StopRoutine(h);
    EXPECT_FALSE(h);
    // Two more frames, to show that the count stays at three.
    engine->RunFrames(2);
    EXPECT_EQ(Journal().size(), 3u) << "stopped after the frame-1 and frame-2 ticks";
    RoutineHandle again;
    runner->StopRoutine(again);  // an empty handle is harmless

    Journal().clear();
    runner->StartRoutine(runner->Forever());
    // The single tick expected below was written at the start, before this switch.
    go->SetActive(false);
    go->SetActive(true);
    engine->RunFrames(2);
    EXPECT_EQ(Journal(), (Lines{"tick"}))
        << "deactivation ends routines; reactivation does not restart them";

    Journal().clear();
    runner->StartRoutine(runner->Forever());
    runner->SetEnabled(false);
    engine->Tick();
    EXPECT_EQ(Journal(), (Lines{"tick", "tick"}))
        << "disabling the component does not stop its routines";
    // The journal stays at two entries, so the routine does not resume even in the frame that
    // removes the object. The count of zero also covers the routines ended earlier in this test.
    Object::Destroy(go);
    engine->RunFrames(3);
    EXPECT_EQ(Journal().size(), 2u);
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutine) {
    go->SetActive(false);
    // Calling Forever() only builds the routine; its body waits for StartRoutine, which refuses
    // here, so not even the first tick is written. Activating the object later does not make up
    // for the refused start.
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    EXPECT_FALSE(h);
    go->SetActive(true);
    engine->RunFrames(2);
    EXPECT_TRUE(Journal().empty());
}

}  // namespace
