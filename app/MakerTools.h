#pragma once

#include "app/AppOptions.h"

class Engine;
class Window;

// The program's tools for makers, set up from the command line: the debug console (--debug
// gives the main scene's GameManager its debug flag, so it loads the "Debug" scene) and the
// inspector (always ready in a window run behind F1; shown from the start with --inspector,
// which also draws it into headless pictures). Nothing in the game depends on either.
class MakerTools {
public:
    // Before the main scene loads (after the content is registered).
    static void Prepare(const AppOptions& options);
    // Once the engine and the window (null when nothing is drawn) exist.
    static void Attach(const AppOptions& options, Engine& engine, Window* window);
};
