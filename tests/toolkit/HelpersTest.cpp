/*
 * Checks the toolkit parts that depend on project settings, the key-value store and the screen.
 * Settings files and stored values are read while the toolkit starts, so the tests put them in
 * place first and only then start it. Where the store or screen must be prepared in between,
 * MakeEngine and StartToolkit are called separately. Tests that need several start-ups reset the
 * engine between them so that each one reads its inputs afresh.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/core/AppVersion.h"
#include "toolkit/core/BuildSetting.h"
#include "toolkit/core/Device.h"
#include "toolkit/core/ScriptingSymbolManaged.h"

namespace {

using PellmarkTools::Core::BuildHelpers::BuildSetting;
using PellmarkTools::Core::BuildHelpers::BuildTypes;
using PellmarkTools::Core::BuildHelpers::Platforms;
using PellmarkTools::Core::BuildHelpers::ScriptingSymbolManaged;
using PellmarkTools::Core::Helpers::AppVersion;
using PellmarkTools::Core::Helpers::Device;

// Each test writes its resources (and seeds the store) before the toolkit starts.
class HelpersTest : public ToolkitTest {
protected:
    HelpersTest() { deferStart = true; }

    void WriteBuildSetting(const std::string& json) {
        WriteContent("settings/BuildHelpersSetting.json", json);
    }
};

TEST_F(HelpersTest, BuildSettingLoadsFromItsResourceBeforeTheFirstScene) {
    WriteBuildSetting(R"({"platform": "Android", "buildType": "SoftLaunch",
                          "versionNumber": "1.4.0", "buildNumber": "112"})");
    // An empty object is enough for this resource to load and give an instance.
    WriteContent("settings/ScriptingSymbolManaged.json", "{}");
    StartEngine();
    const BuildSetting* settings = BuildSetting::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Platform(), Platforms::Android);
    EXPECT_EQ(settings->BuildType(), BuildTypes::SoftLaunch);
    EXPECT_EQ(settings->VersionNumber(), "1.4.0");
    EXPECT_EQ(settings->BuildNumber(), "112");
    EXPECT_NE(ScriptingSymbolManaged::Instance(), nullptr);
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 0);
}

TEST_F(HelpersTest, AMissingResourceIsSilentAndABadOneIsReportedWithoutLosingTheRest) {
    // No settings file has been written, which counts as a normal state: there is no instance and
    // nothing is logged.
    StartEngine();
    EXPECT_EQ(BuildSetting::Instance(), nullptr);
    EXPECT_FALSE(log->Contains("BuildHelpersSetting"));
    EXPECT_EQ(log->CountLevel(LogLevel::Warning) + log->CountLevel(LogLevel::Error), 0);
    engine.reset();

    // The unknown build type is reported and left at Development, while the version from the same
    // file still loads.
    WriteBuildSetting(R"({"buildType": "Nightly", "versionNumber": "2.0.1"})");
    StartEngine();
    ASSERT_NE(BuildSetting::Instance(), nullptr);
    EXPECT_EQ(BuildSetting::Instance()->VersionNumber(), "2.0.1");
    EXPECT_EQ(BuildSetting::Instance()->BuildType(), BuildTypes::Development);
    EXPECT_TRUE(log->Contains("unknown enumeration member 'Nightly'"));
    engine.reset();

    // A file that cannot be parsed at all gives no instance, unlike one bad field, and the log
    // names the resource.
    WriteBuildSetting("{ not json");
    StartEngine();
    EXPECT_EQ(BuildSetting::Instance(), nullptr);
    EXPECT_TRUE(log->Contains("BuildHelpersSetting"));
}

TEST_F(HelpersTest, AppVersionReportsAnUpdateOnlyWhenTheStoredVersionDiffers) {
    // An empty stored value stands for a first run, which counts as an update from version 0.0.0.
    struct Case {
        std::optional<std::string> stored;
        std::string build;
        bool updated;
        std::string previous;
    };
    const Case cases[] = {
        {std::nullopt, "1.0.0", true, "0.0.0"},
        {"1.0.0", "1.0.0", false, "1.0.0"},
        {"1.0.0", "1.1.0", true, "1.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build + " over " + c.stored.value_or("nothing"));
        MakeEngine();
        // Each pass leaves its version in the store, so without this the next case would start
        // from the previous one's value.
        KeyValueStore::Shared().DeleteAll();
        // Seeded between MakeEngine and StartToolkit, since the version check runs during the
        // toolkit's start and compares this value with the build's.
        if (c.stored) KeyValueStore::Shared().SetString("AppVersion", *c.stored);
        WriteBuildSetting(R"({"versionNumber": ")" + c.build + R"("})");
        std::vector<std::string> early, late;
        // A callback waiting before start-up runs during the check; one after it at once.
        AppVersion::WhenUpdated([&](const std::string& p, const std::string& n) {
            early = {p, n};
        });
        StartToolkit();
        AppVersion::WhenUpdated([&](const std::string& p, const std::string& n) { late = {p, n}; });
        EXPECT_TRUE(AppVersion::isInitialized);
        EXPECT_EQ(AppVersion::hasBeenUpdated, c.updated);
        EXPECT_EQ(AppVersion::previousVersion, c.previous);
        EXPECT_EQ(AppVersion::currentVersion, c.build);
        // Stays empty when the versions match, which means that neither callback may have run.
        std::vector<std::string> expected;
        if (c.updated) expected = {c.previous, c.build};
        EXPECT_EQ(early, expected);
        EXPECT_EQ(late, expected);
        // The waiting list is emptied even when there was no update. The callbacks refer to locals
        // of this pass, so one left behind could run after they are gone.
        EXPECT_EQ(AppVersion::whenUpdated.Count(), 0u);
        EXPECT_EQ(KeyValueStore::Shared().GetString("AppVersion"), c.build);
        engine.reset();
    }
}

TEST_F(HelpersTest, DeviceRaisesOneRatioChangeInTheFrameAfterARotation) {
    MakeEngine();
    // Set before the toolkit starts, so that portrait is the ratio it begins with and not a change
    // to report.
    Screen::SetSize(1080, 1920);
    StartToolkit();
    ASSERT_NE(Device::Instance(), nullptr);
    // The ratio is width over height: 1080 / 1920 = 0.5625.
    EXPECT_FLOAT_EQ(Device::Ratio(), 0.5625f);
    std::vector<float> seen;
    Device::OnRatioChanged().Add([&] { seen.push_back(Device::Ratio()); });
    engine->RunFrames(2);
    EXPECT_TRUE(seen.empty());

    Screen::SetSize(1920, 1080);
    // Resizing does not call the handlers directly; the change is noticed when a frame runs.
    EXPECT_TRUE(seen.empty());
    engine->RunFrames(3);
    // Three frames have passed but there is one entry, so the change is reported once and not on
    // each frame after it.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 1920.0f / 1080.0f);
}

// Runs without starting the toolkit: these values come straight from the screen size and density
// set in the loop.
TEST_F(HelpersTest, DeviceConvertsPixelsInchesAndCentimetres) {
    struct Case {
        int width, height;
        float dpi;
        bool phone;
    };
    // A 5.1-inch phone, a 9.7-inch tablet, 6.9 inches at the baseline density (a tablet), and
    // a 6.1-inch phone.
    for (Case c : {Case{1080, 1920, 432.0f, true}, Case{1536, 2048, 264.0f, false},
                   Case{540, 960, 160.0f, false}, Case{1170, 2532, 460.0f, true}}) {
        SCOPED_TRACE(c.width);
        Screen::SetSize(c.width, c.height);
        Screen::SetDpi(c.dpi);
        // For the first case this is sqrt(1080² + 1920²) = 2203 pixels, and 2203 / 432 gives 5.1
        // inches. The cases place the limit between phone and tablet somewhere from 6.1 to 6.9
        // inches.
        float diagonal = std::sqrt(float(c.width * c.width + c.height * c.height));
        EXPECT_FLOAT_EQ(Device::DeviceDiagonal(), diagonal);
        EXPECT_FLOAT_EQ(Device::ResolutionDpi(), c.dpi);
        // An inch is 2.54 cm, so 432 pixels per inch are about 170 per centimetre.
        EXPECT_FLOAT_EQ(Device::PxPerCm(), c.dpi / 2.54f);
        EXPECT_FLOAT_EQ(Device::FixedTargetDpi(), c.dpi);
        EXPECT_EQ(Device::IsPhone(), c.phone);
        EXPECT_EQ(Device::IsTablet(), !c.phone);
    }
    // A density of zero or less cannot be used for conversion, so the baseline of 160 takes its
    // place.
    EXPECT_FLOAT_EQ(Device::EffectiveDpi(0.0f), 160.0f);
    EXPECT_FLOAT_EQ(Device::EffectiveDpi(-3.0f), 160.0f);
    EXPECT_FLOAT_EQ(Device::EffectiveDpi(320.0f), 320.0f);
}

}  // namespace
