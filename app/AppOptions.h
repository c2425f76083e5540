#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The rubble program's command line. Each flag is one row of a table (Flags), so a new mode
// is a field here and a row in AppOptions.cpp. Parse never exits: it reports what was wrong.
struct AppOptions {
    // No window, GPU or audio device: the fixed-frame-time loop. Set by --headless, or when no
    // display is found.
    bool headless = false;
    // Where PNG frames go (--screenshot DIR); empty: none.
    std::string screenshotDir;
    // A PNG every this many frames besides the key moments (--screenshot-every N); 0: only
    // key moments.
    int screenshotEvery = 0;
    // The data folder (store, analytics, SDK settings) (--data DIR); empty: the default one.
    std::string dataDir;
    // The random seed (--seed N).
    uint32_t seed = 1;
    // The level scene to start on (--level NAME); empty: the saved progress.
    std::string level;
    // Bounds of the run: stop after this many frames (--frames N) or seconds of game time
    // (--seconds S); 0: unbounded.
    int64_t frames = 0;
    double seconds = 0.0;
    // Play the flow by itself: load, play, break props until the level completes, leave by the
    // no-thanks button and land on the next level (--demo-flow), for demoLevels levels
    // (--demo-levels N).
    bool demoFlow = false;
    int demoLevels = 1;
    // --demo-levels was given (it means nothing without --demo-flow).
    bool demoLevelsGiven = false;
    // The built-in player throws at props and plays this many levels (--autoplay N); 0: off.
    int autoplay = 0;
    // Play timed input and checks from this file (--script FILE); empty: off.
    std::string script;
    // Window (or headless frame) size in pixels (--size WxH).
    int width = 540;
    int height = 960;
    // Load the makers' debug console beside the main scene (--debug).
    bool debug = false;
    // Show the makers' inspector over the game from the first frame (--inspector); a window
    // run can always toggle it with F1.
    bool inspector = false;
    // --help was asked for.
    bool help = false;

    // One flag: its name, the value it takes ("" for none), its help line and what it sets.
    struct Flag {
        std::string name;
        std::string value;
        std::string help;
        // Applies the value (empty for flags without one); returns false when it is invalid.
        std::function<bool(AppOptions&, const std::string&)> apply;
    };

    // Every flag, in help order.
    static const std::vector<Flag>& Flags();
    // Reads the arguments; on a fault returns the message and leaves the rest as read so far.
    static std::optional<std::string> Parse(int argc, const char* const* argv, AppOptions& out);
    // The usage text.
    static std::string Usage();
    // True when a display can be used: SDL_VIDEODRIVER names a driver other than offscreen or
    // dummy, or DISPLAY or WAYLAND_DISPLAY is set.
    static bool DisplayPresent();
};
