#include "engine/platform/Screen.h"

#include <algorithm>

namespace {

struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
    bool simulated = false;
    Rect safeArea;
    uint64_t version = 1;
};

ScreenState& CurrentScreen() {
    static ScreenState s;
    return s;
}

}  // namespace

int Screen::Width() {
    return CurrentScreen().width;
}

int Screen::Height() {
    return CurrentScreen().height;
}

float Screen::Dpi() {
    return CurrentScreen().dpi;
}

ScreenOrientation Screen::Orientation() {
    return CurrentScreen().height >= CurrentScreen().width ? ScreenOrientation::Portrait
                                           : ScreenOrientation::Landscape;
}

Rect Screen::SafeArea() {
    const ScreenState& s = CurrentScreen();
    Rect full(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    if (!s.simulated) return full;
    // Clamp to the current size so a rotation never leaves the area outside the screen.
    float x0 = std::clamp(s.safeArea.xMin(), 0.0f, full.width);
    float y0 = std::clamp(s.safeArea.yMin(), 0.0f, full.height);
    float x1 = std::clamp(s.safeArea.xMax(), x0, full.width);
    float y1 = std::clamp(s.safeArea.yMax(), y0, full.height);
    return Rect::MinMax(x0, y0, x1, y1);
}

void Screen::SetSimulatedSafeArea(const Rect& area) {
    CurrentScreen().simulated = true;
    CurrentScreen().safeArea = area;
    ++CurrentScreen().version;
}

void Screen::ClearSimulatedSafeArea() {
    CurrentScreen().simulated = false;
    ++CurrentScreen().version;
}

uint64_t Screen::Version() {
    return CurrentScreen().version;
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = CurrentScreen();
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    ++s.version;
}

void Screen::SetDpi(float dpi) {
    if (dpi <= 0.0f) return;
    CurrentScreen().dpi = dpi;
    ++CurrentScreen().version;
}

void Screen::Reset() {
    uint64_t v = CurrentScreen().version;
    CurrentScreen() = ScreenState{};
    CurrentScreen().version = v + 1;
}
