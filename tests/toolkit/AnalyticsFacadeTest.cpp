/*
 * Drives level and step events through the analytics facade and compares what arrives in the
 * AnalyticsService session list. The fixture initializes the service before each test, and Sent()
 * flattens the recorded events into one string each, so a single assertion covers labels, values
 * and order together. The play-time test reads the clock and the raw event instead, because it
 * needs tolerances on fractional seconds.
 */
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsService.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/sorb/Analytics.h"
#include "toolkit/sorb/AnalyticsTime.h"

namespace AnalyticsFacadeTests {

using PellmarkTools::SorbManager::Analytics;
using PellmarkTools::SorbManager::Analyticss::AnalyticsTime;

class AnalyticsFacadeTest : public ToolkitTest {
protected:
    void SetUp() override {
        // An override replaces the base set-up, so it has to be called explicitly, and it comes
        // before the service is initialized.
        ToolkitTest::SetUp();
        AnalyticsService::Instance().Initialize();
    }
    // This run's design and progression events as "kind name labels... [= value]".
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : AnalyticsService::Instance().SessionEvents()) {
            // Events of other kinds are dropped here, so the expected lists need not mention them.
            if (e.kind != "design" && e.kind != "progression") continue;
            std::string line = e.kind + " " + e.name;
            for (const std::string& l : e.labels) line += " " + l;
            // Adding 0.5 before the truncating cast rounds a non-negative value to the nearest
            // integer: 0.4 gives 0 and 2.6 gives 3. An event without a value gets no " = " part.
            if (e.value) line += " = " + std::to_string(static_cast<int>(*e.value + 0.5));
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(AnalyticsFacadeTest, LabelsArePaddedToFourDigits) {
    // Four digits is a minimum width, not a limit: 7 gains three zeros, while 12345 keeps all five
    // digits.
    const std::pair<int, const char*> cases[] = {
        {7, "0007"}, {12, "0012"}, {12345, "12345"}, {0, "0000"}};
    for (auto [index, text] : cases) EXPECT_EQ(Analytics::Padded(index), text);
    EXPECT_EQ(Analytics::GetLevel(7, "").index, "Level_0007");
    EXPECT_EQ(Analytics::GetLevel(12345, "").index, "Level_12345");
}

TEST_F(AnalyticsFacadeTest, LevelProgressionSendsTheIdLabelOnlyWhenThereIsOne) {
    Analytics::LevelEvent& plain = Analytics::GetLevel(3, "");
    EXPECT_FALSE(plain.hasId);
    plain.ProgressionStart();
    plain.ProgressionComplete();
    Analytics::LevelEvent& named = Analytics::GetLevel(4, "abc");
    EXPECT_EQ(named.id, "LvlId_abc");
    named.ProgressionStart();
    named.ProgressionFailed();
    EXPECT_EQ(&Analytics::GetLevel(4, "other"), &named) << "a later id changes nothing";
    EXPECT_EQ(named.id, "LvlId_abc");
    // With an id, each progression goes out twice, first under the level label and then under the
    // id label, but the time is sent once. The times are 0 because no frame runs between start and
    // end.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "progression Start Level_0003", "progression Complete Level_0003",
                          "design Time:Level_0003 = 0", "progression Start Level_0004",
                          "progression Start LvlId_abc", "progression Fail Level_0004",
                          "progression Fail LvlId_abc", "design Time:Level_0004 = 0"}));
}

TEST_F(AnalyticsFacadeTest, StepsUseTheLevelLabelAndValueEventsTheWorld) {
    Analytics::LevelEvent& level = Analytics::GetLevel(12, "");
    Analytics::StepEvent& step = level.GetStep(2);
    EXPECT_EQ(&level.GetStep(2), &step);
    step.ProgressionStart();
    step.ProgressionComplete();
    step.CustomEvent("Boss", 3.0f);
    level.Money(50, 400);
    // The world label replaces the level label only for the value events that follow, such as
    // Score. Skip and CustomEvent keep Level_0012, and SetWorld itself sends nothing.
    level.SetWorld(3);
    EXPECT_EQ(level.indexAndWorld, "3:World_0003");
    step.Skip();
    level.Score(9);
    level.PlayerPerformance("Throws", 14);
    // The amount becomes part of the event name as text, so 0.5 stays 0.5 instead of passing
    // through the rounding in Sent().
    level.PlayerPerformance("Aim", 0.5f);
    level.IncrementalUpgrade("Bomb", 2);
    level.CustomEvent("Open");
    EXPECT_EQ(
        Sent(),
        (std::vector<std::string>{
            "progression Start Level_0012 Part_0002", "progression Complete Level_0012 Part_0002",
            "design Time:Level_0012:Part_0002 = 0", "design Level_0012:Part_0002:Boss = 3",
            "design ClaimableMoney:Level_0012 = 50", "design TotalMoney:Level_0012 = 400",
            "design Skip:Level_0012:Part_0002", "design Score:3:World_0003 = 9",
            "design PlayerPerformance:3:World_0003:Throws:14",
            "design PlayerPerformance:3:World_0003:Aim:0.5", "design BombLvl:3:World_0003:2",
            "design Level_0012:Open"}));
}

// Play time: every frame adds the time since the previous one, capped at a second.
TEST_F(AnalyticsFacadeTest, PlayTimeCountsFromStartUpAndCapsLongFrames) {
    AnalyticsTime* time = AnalyticsTime::Instance();
    ASSERT_NE(time, nullptr);
    engine->RunFrames(60);
    EXPECT_NEAR(time->SessionPlaytime(), 1.0f, 0.05f);

    const float before = time->SessionPlaytime();
    // Advance takes an absolute time, so the previous time plus 5.0 makes one five-second frame.
    // Play time grows by 1, while timeSpan keeps the full 5.
    time->Advance(time->previousDateTimeNow + 5.0);  // suspended for five seconds
    EXPECT_NEAR(time->SessionPlaytime() - before, 1.0f, 1e-4);
    EXPECT_NEAR(time->timeSpan, 5.0, 1e-9);

    // Completing without a start reports the time since play time 0.
    Analytics::GetLevel(1, "").ProgressionComplete();
    // The time event is sent last, so it is at the back. Its value should be about 2 here: one
    // second of frames plus the capped second.
    const AnalyticsEvent last = AnalyticsService::Instance().SessionEvents().back();
    EXPECT_EQ(last.name, "Time:Level_0001");
    EXPECT_NEAR(*last.value, time->SessionPlaytime(), 1e-3);
}

}  // namespace AnalyticsFacadeTests
