#pragma once

#include <cstdint>

#include "engine/platform/Rect.h"

enum class ScreenOrientation { Portrait, Landscape };

// The screen the game draws to: size in pixels, density and the safe area (the part clear of
// notches and rounded corners). The window keeps it up to date; tests and headless runs may
// set a size, density and a simulated safe area. Pixel coordinates have their origin at the
// bottom-left corner, y up, like pointer events and the UI. The running engine owns this state:
// it starts from the open window's size and density (else the defaults) and goes with the engine;
// engine-less use has one copy for the process.
class Screen {
public:
    // Width of the drawable area in pixels.
    static int Width();
    // Height of the drawable area in pixels.
    static int Height();
    // Pixel density in dots per inch (160 is the baseline "1 dp = 1 px").
    static float Dpi();
    // Pixels per density-independent pixel (Dpi / 160).
    static float Density() { return Dpi() / 160.0f; }
    // Portrait when taller than wide.
    static ScreenOrientation Orientation();
    // The safe area in pixels (origin bottom-left); the whole screen unless a simulated or
    // reported inset applies.
    static Rect SafeArea();
    // Simulates a safe area (e.g. a notch band on top); it is clamped to the screen.
    static void SetSimulatedSafeArea(const Rect& area);
    // Drops the simulated safe area.
    static void ClearSimulatedSafeArea();
    // A counter that increases whenever size, density or safe area change (for caches).
    static uint64_t Version();

    // Sets the drawable size in pixels (called by the window on creation, resize, rotation).
    static void SetSize(int width, int height);
    // Sets the density in dots per inch (the window reports it; tests may simulate it).
    static void SetDpi(float dpi);
    // Back to the defaults: 540 x 960 pixels, 160 dpi, no simulated safe area (for tests of the
    // process copy; an engine starts from a clean one).
    static void Reset();
};
