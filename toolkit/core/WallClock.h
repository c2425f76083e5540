#pragma once

#include <cstdint>

namespace PellmarkTools::Core {

// The Unix time of the run in whole seconds (UTC): the system clock read once, at the first use
// in a run, moved on by the engine's real (unscaled) time since. It matches the system clock
// while frames keep up with real time, and it is deterministic in headless runs, whose real
// time is the fixed frame time: the same run gives the same differences between two readings.
class WallClock {
public:
    // Seconds since 1970-01-01 UTC.
    static int64_t UnixSeconds();
};

}  // namespace PellmarkTools::Core
