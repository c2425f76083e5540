/*
 * Passes the requested haptic type unchanged to the engine's haptics.
 */
#include "sdk/haptics/HapticsService.h"

void HapticsService::Play(HapticType type) {
    Haptics::Play(type);
}
