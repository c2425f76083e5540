#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

namespace {

// Versions are drawn from one counter for every screen state, so a cache filled under one
// engine never mistakes the next engine's screen for the one it saw.
uint64_t NextScreenVersion() {
    static uint64_t last = 0;
    return ++last;
}

struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
    bool simulated = false;
    Rect safeArea;
    uint64_t version = NextScreenVersion();
};

// The running engine's screen: it starts from the open window (the device's size and density)
// or from the defaults, so what one run simulated never reaches the next.
struct EngineScreenState {
    EngineScreenState() {
        if (const Window* window = Window::Current(); window && window->IsOpen()) {
            state.width = std::max(window->Width(), 1);
            state.height = std::max(window->Height(), 1);
            state.dpi = window->Dpi();
        }
    }
    ScreenState state;
};

// Engine-less use (the window's own tests, a program before its engine) has one for the process.
ScreenState& ProcessScreenState() {
    static ScreenState s;
    return s;
}

ScreenState& CurrentScreenState() {
    return Engine::HasCurrent() ? Engine::Current().Owned<EngineScreenState>().state
                                : ProcessScreenState();
}

}  // namespace

int Screen::Width() {
    return CurrentScreenState().width;
}

int Screen::Height() {
    return CurrentScreenState().height;
}

float Screen::Dpi() {
    return CurrentScreenState().dpi;
}

ScreenOrientation Screen::Orientation() {
    const ScreenState& s = CurrentScreenState();
    return s.height >= s.width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

Rect Screen::SafeArea() {
    const ScreenState& s = CurrentScreenState();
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
    ScreenState& s = CurrentScreenState();
    s.simulated = true;
    s.safeArea = area;
    s.version = NextScreenVersion();
}

void Screen::ClearSimulatedSafeArea() {
    ScreenState& s = CurrentScreenState();
    s.simulated = false;
    s.version = NextScreenVersion();
}

uint64_t Screen::Version() {
    return CurrentScreenState().version;
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = CurrentScreenState();
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    s.version = NextScreenVersion();
}

void Screen::SetDpi(float dpi) {
    if (dpi <= 0.0f) return;
    ScreenState& s = CurrentScreenState();
    s.dpi = dpi;
    s.version = NextScreenVersion();
}

void Screen::Reset() {
    CurrentScreenState() = ScreenState{};
}
