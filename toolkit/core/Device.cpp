/*
 * Derives physical sizes from the screen's pixels and density, and checks the aspect ratio every
 * frame. The size functions read the screen on each call; only the ratio is stored, for Update to
 * compare against.
 */
#include "toolkit/core/Device.h"

#include <cmath>

#include "engine/core/TypeInfo.h"
#include "engine/platform/Screen.h"
#include "toolkit/core/RunState.h"

namespace PellmarkTools::Core::Helpers {

RUBBLE_REGISTER_COMPONENT(Device, DesignPatterns::SingletonAutoInitializeBase,
                          [](TypeInfo& t) { t.Order(-1100); })

namespace {

// The engine applies no fixed-DPI resolution scaling.
constexpr float kFixedDpiFactor = 1.0f;

// Handlers are dropped with the ratio, so each run must add its own again.
[[maybe_unused]] const bool kDeviceResetRegistered = RunState::OnReset([] {
    Device::ratio = 0.0f;
    Device::OnRatioChanged().Clear();
});

}  // namespace

AtomicEvent& Device::OnRatioChanged() {
    static AtomicEvent event;
    return event;
}

// At 254 dots per inch this gives 100 pixels per centimetre.
float Device::PxPerCm() {
    return ResolutionDpi() / inchToCm;
}

float Device::ResolutionDownScale() {
    // The window's drawable is the display's own resolution: nothing renders below it.
    return 1.0f;
}

float Device::ResolutionDpi() {
    return ResolutionDownScale() * EffectiveDpi(Screen::Dpi());
}

float Device::FixedTargetDpi() {
    return ResolutionDpi() / kFixedDpiFactor;
}

float Device::DeviceDiagonal() {
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    return std::sqrt(w * w + h * h);
}

// A 1536 by 2048 screen has a diagonal of 2560 pixels: at 320 dpi that is 8 inches, a tablet; at
// 512 dpi it is 5 inches, a phone. Exactly 6.5 counts as a tablet.
bool Device::IsPhone() {
    return DeviceDiagonal() / ResolutionDpi() < minTabletDiagonal;
}

float Device::EffectiveDpi(float reportedDpi) {
    return reportedDpi > 0.0f ? reportedDpi : fallbackDpi;
}

void Device::Awake() {
    SingletonAutoInitialize::Awake();
    // Stored without raising the event, so start-up itself is not announced as a change.
    ratio = CurrentRatio();
}

void Device::Update() {
    float now = CurrentRatio();
    // Exact comparison works here because an unchanged width and height give the same quotient.
    if (now == ratio) return;
    // Stored first, so handlers read the new ratio.
    ratio = now;
    OnRatioChanged().Invoke();
}

float Device::CurrentRatio() {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

}  // namespace PellmarkTools::Core::Helpers
