/*
 * Turns a haptic type into a strength and a length and plays them as one SDL rumble. Play checks
 * the type, counts the pulse, looks up its pattern and only then asks for the device, which is
 * opened on first need and kept for the process. The counters follow the running engine instead,
 * so pulses are counted whether or not a device exists. Shutdown returns the device state to its
 * unprobed start.
 */
#include "engine/platform/Haptics.h"

#include <SDL2/SDL.h>

#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// SoftImpact is 8, so there are 9 types. It must stay the last enumerator: a type added after it
// would be rejected by Play and have no counter.
constexpr int kTypeCount = static_cast<int>(HapticType::SoftImpact) + 1;

// Pulses played, by type. The running engine owns them (a new engine counts from zero);
// engine-less use has one set for the process.
struct HapticPulseCounts {
    std::array<int, kTypeCount> counts{};
    int total = 0;
};

HapticPulseCounts& CurrentPulseCounts() {
    if (Engine::HasCurrent()) return Engine::Current().Owned<HapticPulseCounts>();
    static HapticPulseCounts process;
    return process;
}

// The device and the log switch are the process's.
struct HapticsState {
#ifdef NDEBUG
    bool logging = false;
#else
    bool logging = true;
#endif
    bool probed = false;
    bool subsystem = false;
    SDL_Haptic* device = nullptr;
};

HapticsState& CurrentHaptics() {
    static HapticsState s;
    return s;
}

// Opens the first rumble-capable device once; later calls reuse the answer.
SDL_Haptic* Device() {
    HapticsState& s = CurrentHaptics();
    if (s.probed) return s.device;
    // Set before the attempt, so a failure is remembered too: without a device, later pulses
    // return null at once instead of starting SDL's haptics and scanning again.
    s.probed = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    s.subsystem = true;
    for (int i = 0; i < SDL_NumHaptics() && !s.device; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // Both checks must pass, since SDL needs the rumble effect initialised before
        // SDL_HapticRumblePlay. A device failing either is closed and the scan goes on to the
        // next.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            s.device = h;
        } else {
            SDL_HapticClose(h);
        }
    }
    return s.device;
}

}  // namespace

void Haptics::Play(HapticType type) {
    int index = static_cast<int>(type);
    // A cast can produce a value outside the enum; stopping here keeps it from indexing past the
    // counts array.
    if (index < 0 || index >= kTypeCount) {
        Log::Warning("Haptics: unknown haptic type " + std::to_string(index));
        return;
    }
    HapticPulseCounts& counted = CurrentPulseCounts();
    ++counted.counts[index];
    ++counted.total;
    HapticsState& s = CurrentHaptics();
    float strength = 0.0f;
    int ms = 0;
    Pattern(type, strength, ms);
    if (SDL_Haptic* h = Device()) {
        SDL_HapticRumblePlay(h, strength, static_cast<Uint32>(ms));
        return;
    }
    // Reached only without a device, so a pulse sent to hardware writes no log line even when
    // logging is on.
    if (s.logging) Log::Info("Haptics: " + std::string(Name(type)));
}

int Haptics::PulseCount() {
    return CurrentPulseCounts().total;
}

int Haptics::PulseCount(HapticType type) {
    int index = static_cast<int>(type);
    return index >= 0 && index < kTypeCount ? CurrentPulseCounts().counts[index] : 0;
}

// Clears only the set in use now: while an engine runs, the process's own counts stay as they
// were.
void Haptics::ResetCounters() {
    CurrentPulseCounts() = HapticPulseCounts{};
}

void Haptics::SetLogging(bool on) {
    CurrentHaptics().logging = on;
}

bool Haptics::HasDevice() {
    return Device() != nullptr;
}

// The device is closed before its subsystem quits, and the subsystem is quit only if Device()
// started it, which keeps SDL's init count balanced. Clearing probed lets the next Device() call
// search again. Calling this twice does nothing more; counters and the log switch are kept.
void Haptics::Shutdown() {
    HapticsState& s = CurrentHaptics();
    if (s.device) SDL_HapticClose(s.device);
    if (s.subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    s.device = nullptr;
    s.subsystem = false;
    s.probed = false;
}

std::string_view Haptics::Name(HapticType type) {
    switch (type) {
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
        case HapticType::Selection:
            return "Selection";
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::RigidImpact:
            return "RigidImpact";
        case HapticType::SoftImpact:
            return "SoftImpact";
    }
    return "Unknown";
}

void Haptics::Pattern(HapticType type, float& strength, int& milliseconds) {
    // Impacts scale with weight; notifications are a little longer so they read as a pattern
    // on devices that only offer a single rumble motor.
    switch (type) {
        case HapticType::LightImpact:
            strength = 0.35f;
            milliseconds = 20;
            return;
        case HapticType::MediumImpact:
            strength = 0.6f;
            milliseconds = 30;
            return;
        case HapticType::HeavyImpact:
            strength = 1.0f;
            milliseconds = 45;
            return;
        case HapticType::Selection:
            strength = 0.25f;
            milliseconds = 10;
            return;
        case HapticType::Success:
            strength = 0.6f;
            milliseconds = 60;
            return;
        case HapticType::Warning:
            strength = 0.75f;
            milliseconds = 80;
            return;
        case HapticType::Failure:
            strength = 0.9f;
            milliseconds = 100;
            return;
        case HapticType::RigidImpact:
            strength = 0.8f;
            milliseconds = 15;
            return;
        case HapticType::SoftImpact:
            strength = 0.45f;
            milliseconds = 40;
            return;
    }
    // Values that match no enumerator still set both outputs, to a pulse of no strength and no
    // length.
    strength = 0.0f;
    milliseconds = 0;
}
