/*
 * Checks that analytics events reach the SQLite file in the data directory, and that remote config
 * values turn up after a delay. Initialize() opens the file and starts a session with a marker
 * event; what is reported earlier is dropped with a warning. Later events are written to the file
 * at once, stamped with session number and game time, and read back through the service or a
 * second database object. A new engine start continues the same file under the next session
 * number.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "sdk/analytics/AnalyticsDatabase.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using Status = AnalyticsService::ProgressionStatus;

class AnalyticsTest : public SdkTest {
protected:
    // The events of this run without the session marker.
    std::vector<AnalyticsEvent> Reported() const {
        // Reads from the current instance, so after several engine starts it covers the latest
        // session only.
        std::vector<AnalyticsEvent> out;
        for (AnalyticsEvent& e : AnalyticsService::Instance().SessionEvents())
            if (e.kind != "session") out.push_back(std::move(e));
        return out;
    }
};

TEST_F(AnalyticsTest, EventsLandInTheDatabaseWithKindNameValueAndLabels) {
    StartEngine();
    AnalyticsService& a = AnalyticsService::Instance();
    a.Initialize();
    // Moves the clock off zero, so that the time check below can tell game time from an unset
    // field.
    Run(1.5f);
    a.NewDesignEvent("AdsEstimation:Banner:Show");
    a.NewDesignEvent("Level_0003:Money", 45.5f);
    a.NewProgressionEvent(Status::Start, "Level_0003");
    a.NewProgressionEvent(Status::Complete, "Level_0012", "Part_0002");
    a.NewProgressionEvent(Status::Fail, "Level_0004");
    // Quotes and SQL reach the file as plain text.
    a.NewDesignEvent("it's'); DROP TABLE events; --", 0.0f);

    struct Row {
        const char* kind;
        const char* name;
        // No value and a value of 0 are different things: the first row expects nullopt, the last
        // one 0.0.
        std::optional<double> value;
        std::vector<std::string> labels;
    };
    const Row expected[] = {
        {"design", "AdsEstimation:Banner:Show", std::nullopt, {}},
        {"design", "Level_0003:Money", 45.5, {}},
        {"progression", "Start", std::nullopt, {"Level_0003"}},
        {"progression", "Complete", std::nullopt, {"Level_0012", "Part_0002"}},
        {"progression", "Fail", std::nullopt, {"Level_0004"}},
        {"design", "it's'); DROP TABLE events; --", 0.0, {}},
    };
    std::vector<AnalyticsEvent> rows = Reported();
    // Fatal on a mismatch, since the loop uses the row count to index the expected table.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].value, expected[i].value);
        EXPECT_EQ(rows[i].labels, expected[i].labels);
        // The tolerance is slightly more than one frame at 60 frames a second, about 0.017 s.
        EXPECT_NEAR(rows[i].time, 1.5, 0.02);  // game seconds
        // 24 characters ending in Z fit a UTC time with milliseconds, YYYY-MM-DDTHH:MM:SS.mmmZ.
        EXPECT_EQ(rows[i].wallClock.size(), 24u) << rows[i].wallClock;
        EXPECT_EQ(rows[i].wallClock.back(), 'Z');
    }
}

TEST_F(AnalyticsTest, EachEventIsOnDiskWhenTheCallReturns) {
    StartEngine();
    AnalyticsService& a = AnalyticsService::Instance();
    a.Initialize();
    a.NewDesignEvent("First", 1.0f);
    // A second reader of the file, while the service still has it open.
    AnalyticsDatabase reader;
    ASSERT_TRUE(reader.OpenReadOnly(dataDir / "analytics.db"));
    std::vector<AnalyticsEvent> seen = reader.All();
    ASSERT_EQ(seen.size(), 2u);  // the session marker and the event
    EXPECT_EQ(seen[0].kind, "session");
    EXPECT_EQ(seen[1].name, "First");
    // Written while the reader is open. The reader then finds it without being reopened, so the
    // write was complete when the call returned and the reader queries the file afresh.
    a.NewDesignEvent("Second");
    EXPECT_EQ(reader.Last(1).at(0).name, "Second");
}

TEST_F(AnalyticsTest, RunsAppendToTheSameFileAsNewSessions) {
    for (int run = 1; run <= 2; ++run) {
        // A new start gives a service that is not yet initialized, but the data directory stays,
        // so the second run finds the first run's file.
        StartEngine();
        AnalyticsService& a = AnalyticsService::Instance();
        a.Initialize();
        EXPECT_EQ(a.SessionNumber(), run);
        a.NewDesignEvent("Run" + std::to_string(run));
    }
    AnalyticsService& a = AnalyticsService::Instance();
    std::vector<AnalyticsEvent> all = a.Events();
    // Marker, Run1, marker, Run2: each session adds two rows, which puts the named events at 1 and
    // 3.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].name, "Run1");
    EXPECT_EQ(all[1].session, 1);
    EXPECT_EQ(all[3].name, "Run2");
    EXPECT_EQ(all[3].session, 2);
    // The whole file has four rows, but the session view holds only the marker and Run2.
    EXPECT_EQ(a.SessionEvents().size(), 2u);
    auto tally = a.Database().CountsByKindAndName();
    ASSERT_FALSE(tally.empty());
    // The highest count comes first. The marker occurs once per session, so twice, while Run1 and
    // Run2 occur once each.
    EXPECT_EQ(tally[0].kind, "session");
    EXPECT_EQ(tally[0].count, 2);
    // The argument restricts the count to session 2. Both of its rows occur once, so the kind
    // decides: "design" sorts before "session", which puts Run2 ahead of the marker, named Start.
    auto second = a.Database().CountsByKindAndName(2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].name + "/" + second[1].name, "Run2/Start");  // ties by kind, then name
    EXPECT_EQ(second[0].count, 1);
}

TEST_F(AnalyticsTest, EventsBeforeInitializeAreDroppedWithAWarning) {
    StartEngine();
    AnalyticsService& a = AnalyticsService::Instance();
    a.NewDesignEvent("Early");
    EXPECT_TRUE(logs->Contains("analytics: 'Early' (design) before Initialize() is dropped"));
    a.Initialize();
    a.Initialize();  // once only
    EXPECT_TRUE(Reported().empty());
    // Just the marker: the early event was not kept for later, and the second Initialize() did not
    // open another session.
    EXPECT_EQ(a.SessionEvents().size(), 1u);
}

TEST_F(AnalyticsTest, AnUnusableDatabaseFileIsMovedAsideAndANewOneMade) {
    // Plain text where SQLite expects its own header, so the file cannot be opened as a database.
    WriteData("analytics.db", "this is not an SQLite file, just some text that fills a page");
    StartEngine();
    AnalyticsService& a = AnalyticsService::Instance();
    a.Initialize();
    a.NewDesignEvent("AfterRecovery");
    EXPECT_TRUE(logs->Contains("is unusable"));
    // The old file is renamed, not deleted, so its contents can still be looked at.
    EXPECT_TRUE(std::filesystem::exists(dataDir / "analytics.db.corrupt-1"));
    // Recovery has to end with a real file. A database held in memory would accept the event too,
    // but lose it at exit.
    EXPECT_FALSE(a.Database().IsInMemory());
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_EQ(Reported()[0].name, "AfterRecovery");
}

TEST_F(AnalyticsTest, LevelHandleEventsCarryTheLevelNumber) {
    StartEngine();
    // Initialize() is not called here: the first SDK accessor creates the SDK object, which
    // initializes analytics. Otherwise these events would be dropped.
    std::shared_ptr<PellmarkSDK::ILevel> level = PellmarkSDK::Analytics().GetLevel(7);
    level->ProgressionStart();
    level->CustomEvent("UnlockNokia");
    // CustomEvent() returns the level, so calls can be chained. The chain adds two rows, in call
    // order.
    level->CustomEvent("Step", 50.0f).ProgressionComplete();
    PellmarkSDK::Analytics().GetLevel(8)->ProgressionFailed();
    std::vector<AnalyticsEvent> rows = Reported();
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<std::string> seven{"7"};
    EXPECT_EQ(rows[0].kind + "/" + rows[0].name, "progression/Start");
    EXPECT_EQ(rows[0].labels, seven);
    EXPECT_EQ(rows[1].kind + "/" + rows[1].name, "design/UnlockNokia");
    EXPECT_FALSE(rows[1].value.has_value());
    EXPECT_EQ(rows[2].name, "Step");
    EXPECT_EQ(rows[2].value, 50.0);
    // The level number travels as a label, not in the event name, so the same step in different
    // levels shares one name.
    EXPECT_EQ(rows[2].labels, seven);
    EXPECT_EQ(rows[3].name, "Complete");
    EXPECT_EQ(rows[4].name, "Fail");
    EXPECT_EQ(rows[4].labels, std::vector<std::string>{"8"});
}

TEST_F(AnalyticsTest, RemoteConfigBecomesReadyAfterItsDelayAndAnnouncesItOnce) {
    WriteData(
        "remote_config.json",
        R"({"InterIngame": "False", "AdInterval": 45.5, "AutoAds": true, "AdStartAtLvl": "two",
                  "Nested": {"x": 1}})");
    WriteData("analytics.json", R"({"remoteConfigDelay": 0.5})");
    StartEngine();
    AnalyticsService& a = AnalyticsService::Instance();
    int updates = 0;
    // Subscribed before Initialize() and before time runs, so the one announcement cannot be
    // missed.
    a.OnRemoteConfigsUpdated().Subscribe([&] { ++updates; });
    a.Initialize();
    Run(0.4f);
    EXPECT_FALSE(a.IsRemoteConfigsReady());
    // The file says "False", but until the config is ready the caller gets its own default back.
    EXPECT_EQ(a.GetRemoteConfigsValue("InterIngame", "True"), "True");
    Run(0.1f);
    EXPECT_TRUE(a.IsRemoteConfigsReady());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(a.GetRemoteConfigsValue("InterIngame", "True"), "False");
    // Values come back as text: the number 45.5 as "45.5" and the JSON true as "true". Strings
    // pass unchanged, even "two" for a level number, so converting them is up to the caller.
    EXPECT_EQ(a.GetRemoteConfigsValue("AdInterval", "30"), "45.5");
    EXPECT_EQ(a.GetRemoteConfigsValue("AutoAds", "false"), "true");
    EXPECT_EQ(a.GetRemoteConfigsValue("AdStartAtLvl", "3"), "two");
    EXPECT_EQ(a.GetRemoteConfigsValue("Missing", "dflt"), "dflt");
    // An object has no text form here. It is logged, and the key then behaves like a missing one.
    EXPECT_EQ(a.GetRemoteConfigsValue("Nested", "dflt"), "dflt");
    EXPECT_TRUE(logs->Contains("remote_config.json: 'Nested' is not a text"));
    Run(3.0f);
    EXPECT_EQ(updates, 1);
}

TEST_F(AnalyticsTest, RemoteConfigDefaultsToOneSecondAndSurvivesABadFile) {
    struct Case {
        const char* text;  // null: no file
        const char* logged;
    };
    for (Case c : {Case{nullptr, nullptr}, Case{"{\"AdInterval\": \"45", "malformed JSON"},
                   Case{"[\"AdInterval\"]", "expected an object"}}) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        // Clears the previous case's file, as the first case needs none. Removing a file that does
        // not exist is not an error.
        std::filesystem::remove(dataDir / "remote_config.json");
        if (c.text) WriteData("remote_config.json", c.text);
        logs->Clear();
        StartEngine();
        AnalyticsService& a = AnalyticsService::Instance();
        int updates = 0;
        a.OnRemoteConfigsUpdated().Subscribe([&] { ++updates; });
        a.Initialize();
        Run(0.9f);
        EXPECT_FALSE(a.IsRemoteConfigsReady());
        Run(0.1f);
        // A missing or broken file still leads to the ready state and one announcement, so code
        // waiting for it is not held up. It then reads its own defaults.
        EXPECT_TRUE(a.IsRemoteConfigsReady());
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(a.GetRemoteConfigsValue("AdInterval", "30"), "30");
        if (c.logged) {
            EXPECT_TRUE(logs->Contains(std::string("remote_config.json: ") + c.logged));
        }
    }
}

}  // namespace
