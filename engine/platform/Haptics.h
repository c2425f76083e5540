#pragma once

#include <string_view>

enum class HapticType {
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Selection,
    Success,
    Warning,
    Failure,
    RigidImpact,
    SoftImpact,
};

// Short vibration pulses. Each pulse goes to the first haptic device SDL finds; without one
// it is only counted (and written to the log when logging is on). Tests read the counters, which
// the running engine owns (each engine counts from zero; engine-less use has one set).
class Haptics {
public:
    // Plays one pulse of the given type.
    static void Play(HapticType type);
    // Number of pulses played since the last ResetCounters.
    static int PulseCount();
    // Number of pulses of one type played since the last ResetCounters.
    static int PulseCount(HapticType type);
    // Zeroes the counters.
    static void ResetCounters();
    // Turns the information log line per pulse on or off (on in development builds).
    static void SetLogging(bool on);
    // True when a device was found and pulses reach it.
    static bool HasDevice();
    // Closes the device (if one was opened); the next pulse looks for one again.
    static void Shutdown();
    // The type's name ("HeavyImpact").
    static std::string_view Name(HapticType type);
    // The pulse of a type: strength in [0, 1] and length in milliseconds.
    static void Pattern(HapticType type, float& strength, int& milliseconds);
};
