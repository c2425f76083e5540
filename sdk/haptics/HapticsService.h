#pragma once

#include "engine/platform/Haptics.h"

// The haptics library stand-in the toolkit calls (through GameManager.Vibrate): plays one
// haptic type through the engine's haptics (the device's rumble, or a counted pulse without
// one). It never falls back to a plain vibration: a type plays as itself.
class HapticsService {
public:
    // Plays one pulse of the type (LightImpact at a first contact, HeavyImpact at a blast...).
    static void Play(HapticType type);
};
