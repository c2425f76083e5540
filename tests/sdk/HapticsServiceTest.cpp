/*
 * Checks that HapticsService passes the requested type on unchanged, by comparing the engine's
 * pulse counts per type.
 */
#include "engine/platform/Haptics.h"
#include "sdk/haptics/HapticsService.h"
#include "tests/sdk/SdkFixture.h"

namespace {

TEST(HapticsServiceTest, EachTypeReachesTheEngineHapticsAsItself) {
    LogCapture quiet;
    // The counts belong to Haptics, not to one test, so they are cleared here and again at the
    // end.
    Haptics::ResetCounters();
    HapticsService::Play(HapticType::LightImpact);
    HapticsService::Play(HapticType::HeavyImpact);
    HapticsService::Play(HapticType::HeavyImpact);
    EXPECT_EQ(Haptics::PulseCount(), 3);
    EXPECT_EQ(Haptics::PulseCount(HapticType::LightImpact), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticType::HeavyImpact), 2);
    // No fallback: nothing else is played in place of a type.
    EXPECT_EQ(Haptics::PulseCount(HapticType::MediumImpact), 0);
    Haptics::ResetCounters();
}

}  // namespace
