/*
 * Checks the path of a remote value from JSON text to a game setting. Settings are plain globals
 * declared to RemoteConfigRegistry under a key, and the tests start the engine with a given JSON
 * file, let EasyRemoteConfig fetch it, then look at the globals, the reported design events and
 * the callbacks. The JSON must be written before the engine starts, and the analytics service must
 * be running for the events to be seen. The parsers are also tested alone, without an engine.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsService.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/remote_config/EasyRemoteConfig.h"
#include "toolkit/remote_config/RemoteConfigRegistry.h"
#include "toolkit/sorb/Advertisement.h"

namespace RemoteTests {

using PellmarkTools::EasyRemoteConfigs::EasyRemoteConfig;
using PellmarkTools::EasyRemoteConfigs::RemoteConfigRegistry;

// Stand-ins for the game's remote settings, declared as the game declares its own.
bool interIngame = true;
float adInterval = 30.0f;
int adStartAtLvl = 3;
bool lvlAbTest = false;
std::string greeting = "hello";
int updates = 0;

// Declares the settings during static initialization, before any test body runs. The chain
// short-circuits, so each declaration has to return true for the next one to happen. The variables
// stand above this line because initialization within a file follows their order, and greeting
// must be constructed before its address is put to use.
[[maybe_unused]] const bool kDeclared =
    RemoteConfigRegistry::Declare("InterIngame", "", &interIngame) &&
    RemoteConfigRegistry::Declare("AdInterval", "", &adInterval) &&
    RemoteConfigRegistry::Declare("AdStartAtLvl", "", &adStartAtLvl) &&
    RemoteConfigRegistry::Declare<bool>(
        "Lvl_ABTEST", "", [] { return lvlAbTest; }, [](bool v) { lvlAbTest = v; }) &&
    RemoteConfigRegistry::Declare("Greeting", "a text", &greeting) &&
    RemoteConfigRegistry::DeclareUpdatedCallback([] { ++updates; });

TEST(RemoteConfigParsing, EachTypeConvertsOnlyWhatItsParserAccepts) {
    struct BoolCase {
        const char* text;
        std::optional<bool> value;
    };
    // Case and surrounding spaces are ignored, but numeric or word substitutes such as 1 and yes
    // give no value rather than false.
    for (BoolCase c :
         {BoolCase{"true", true}, BoolCase{"False", false}, BoolCase{" TRUE ", true},
          BoolCase{"1", std::nullopt}, BoolCase{"yes", std::nullopt}, BoolCase{"", std::nullopt}})
        EXPECT_EQ(RemoteConfigRegistry::ParseBool(c.text), c.value) << c.text;

    struct IntCase {
        const char* text;
        std::optional<int> value;
    };
    // The limits are those of a 32-bit int: 2147483647 is accepted and one more is refused instead
    // of wrapping. The minimum is written as -2147483647 - 1 because the literal 2147483648 does
    // not fit an int before the minus is applied.
    for (IntCase c :
         {IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"+5", 5}, IntCase{" 12 ", 12},
          IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", -2147483647 - 1},
          IntCase{"2147483648", std::nullopt}, IntCase{"two", std::nullopt},
          IntCase{"4.5", std::nullopt}, IntCase{"1,000", std::nullopt}, IntCase{"-", std::nullopt}})
        EXPECT_EQ(RemoteConfigRegistry::ParseInt(c.text), c.value) << c.text;

    struct FloatCase {
        const char* text;
        std::optional<float> value;
    };
    // Commas after a digit are dropped as group separators wherever they stand, so "45,5" becomes
    // 455 and not 45.5. A leading comma is refused, and so is 1e39, which lies beyond the float
    // maximum of about 3.4e38.
    for (FloatCase c : {FloatCase{"45.5", 45.5f}, FloatCase{"-0.25", -0.25f}, FloatCase{"+3", 3.0f},
                        FloatCase{"1e3", 1000.0f}, FloatCase{"2.5E-1", 0.25f},
                        FloatCase{"1,234.5", 1234.5f}, FloatCase{".5", 0.5f}, FloatCase{"7.", 7.0f},
                        FloatCase{"45,5", 455.0f}, FloatCase{",5", std::nullopt},
                        FloatCase{"1.2.3", std::nullopt}, FloatCase{"1e", std::nullopt},
                        FloatCase{"abc", std::nullopt}, FloatCase{"1e39", std::nullopt},
                        FloatCase{"NaN", std::nullopt}, FloatCase{"", std::nullopt}})
        EXPECT_EQ(RemoteConfigRegistry::ParseFloat(c.text), c.value) << c.text;
}

class RemoteConfigTest : public ToolkitTest {
protected:
    // Set in the constructor so that it already holds when SetUp runs; each test then starts the
    // engine itself, after writing its JSON.
    RemoteConfigTest() { deferStart = true; }

    void SetUp() override {
        // The globals outlive a test, so values written by an earlier one are put back before the
        // engine starts.
        interIngame = true;
        adInterval = 30.0f;
        adStartAtLvl = 3;
        lvlAbTest = false;
        greeting = "hello";
        updates = 0;
        ToolkitTest::SetUp();
    }

    // Starts the engine with the remote values and the analytics service running.
    EasyRemoteConfig* Start(const std::string& remoteJson) {
        WriteData("remote_config.json", remoteJson);
        StartEngine();
        AnalyticsService::Instance().Initialize();
        return EasyRemoteConfig::Instance();
    }

    // Keeps the names of design events and drops the other kinds recorded in the session.
    static std::vector<std::string> DesignEvents() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : AnalyticsService::Instance().SessionEvents())
            if (e.kind == "design") names.push_back(e.name);
        return names;
    }

    static bool HasEvent(const std::string& name) {
        for (const std::string& n : DesignEvents())
            if (n == name) return true;
        return false;
    }
};

// Mixes quoted texts with a bare boolean and a bare number, since both forms must reach the same
// text parsers.
TEST_F(RemoteConfigTest, RemoteTextsLandInTheSettingsByTypeAndAreReported) {
    EasyRemoteConfig* remote = Start(R"({"InterIngame": "False", "AdInterval": "45.5",
        "AdStartAtLvl": "two", "Lvl_ABTEST": true, "Greeting": "bonjour", "InterEvery": 45,
        "AutoAds": "false"})");
    remote->Initialize();
    // Not ready yet: nothing changes until the service's values arrive.
    EXPECT_TRUE(interIngame);
    EXPECT_FALSE(remote->isRemoteConfigFetched);
    // Long enough for the simulated fetch to finish.
    engine->RunSeconds(1.5f);

    EXPECT_FALSE(interIngame);
    EXPECT_FLOAT_EQ(adInterval, 45.5f);
    // "two" is not an int, so the setting keeps its 3, while the event and the config entry below
    // still carry the received text.
    EXPECT_EQ(adStartAtLvl, 3);
    EXPECT_TRUE(lvlAbTest);
    EXPECT_EQ(greeting, "bonjour");
    EXPECT_EQ(PellmarkTools::SorbManager::Advertisement::showAdsEvery, 45);
    EXPECT_FALSE(PellmarkTools::SorbManager::Advertisement::autoAdsEnable);
    // A key the service does not hold rewrites the setting with its own value.
    EXPECT_EQ(PellmarkTools::SorbManager::Advertisement::autoAdsEvery, 30);

    EXPECT_TRUE(HasEvent("EasyRemoteConfig:InterIngame:False"));
    EXPECT_TRUE(HasEvent("EasyRemoteConfig:AdInterval:45.5"));
    EXPECT_TRUE(HasEvent("EasyRemoteConfig:AdStartAtLvl:two"));
    EXPECT_TRUE(HasEvent("EasyRemoteConfig:Lvl_ABTEST:true"));
    // Keys absent from the JSON are reported too, with the setting's current value as text.
    EXPECT_TRUE(HasEvent("EasyRemoteConfig:AutoAdsEvery:30"));
    EXPECT_TRUE(HasEvent("EasyRemoteConfig:AutoAdsForce:True"));
    EXPECT_TRUE(remote->isRemoteConfigFetched);
    // The update callback runs once for the whole batch, not once per key.
    EXPECT_EQ(updates, 1);

    bool found = false;
    for (const auto& config : remote->remoteConfigs) {
        if (config.key != "AdStartAtLvl") continue;
        found = true;
        EXPECT_EQ(config.type, "Int");
        EXPECT_EQ(config.value, "two");
    }
    EXPECT_TRUE(found);
}

TEST_F(RemoteConfigTest, TypeLabelsAndDefaultsComeFromTheSettings) {
    // With an empty JSON object no remote value can interfere, so the entries show what
    // registration reads from the variables themselves.
    EasyRemoteConfig* remote = Start("{}");
    remote->RegisterRemoteConfigsAttributes();
    std::vector<std::string> seen;
    for (const auto& config : remote->remoteConfigs)
        seen.push_back(config.key + "=" + config.type + ":" + config.value);
    // Values are turned into text without padding: 30.0f gives "30", and a bool gives "True" with
    // a capital.
    for (const char* expected :
         {"InterIngame=Bool:True", "AdInterval=Float:30", "AdStartAtLvl=Int:3",
          "Greeting=String:hello", "InterEvery=Int:30", "AutoAds=Bool:True"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected;
}

TEST_F(RemoteConfigTest, FetchedCallbacksRunOnceAndLateOnesRunAtOnce) {
    EasyRemoteConfig* remote = Start(R"({"AdInterval": 12})");
    int early = 0, late = 0;
    // Registered before the fetch completes, so it has to wait; the one added after Initialize
    // finds the values present and runs inside the call.
    remote->WhenRemoteConfigFetched([&] { ++early; });
    engine->RunSeconds(1.5f);
    // Initialized after the values arrived: the update runs at once.
    remote->Initialize();
    EXPECT_FLOAT_EQ(adInterval, 12.0f);
    EXPECT_EQ(early, 1);
    remote->WhenRemoteConfigFetched([&] { ++late; });
    EXPECT_EQ(late, 1);

    // A later update repeats the settings and the update callbacks, not the waiting ones.
    adInterval = 1.0f;
    // adInterval was just overwritten with 1, so finding 12 again proves that the update rewrites
    // the setting.
    remote->OnRemoteConfigsUpdatedEvent();
    EXPECT_FLOAT_EQ(adInterval, 12.0f);
    // One run came from Initialize and one from the direct call above.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

}  // namespace RemoteTests
