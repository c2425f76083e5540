#include "toolkit/core/WallClock.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "toolkit/core/RunState.h"

namespace PellmarkTools::Core {

namespace {

// The Unix second at the engine's real time 0, taken at the first reading of the run.
std::optional<int64_t>& Origin() {
    static std::optional<int64_t> origin;
    return origin;
}

[[maybe_unused]] const bool kResetRegistered = RunState::OnReset([] { Origin().reset(); });

int64_t SystemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t WallClock::UnixSeconds() {
    if (!Engine::HasCurrent()) return SystemSeconds();
    auto elapsed = static_cast<int64_t>(std::floor(Time::unscaledTime()));
    if (!Origin()) Origin() = SystemSeconds() - elapsed;
    return *Origin() + elapsed;
}

}  // namespace PellmarkTools::Core
