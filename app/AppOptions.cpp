/*
 * Turns the command line into an AppOptions through one table of flags. Parse and Usage both read
 * that table, so the accepted options and the help text stay in step. Each row carries a function
 * that checks its value and writes the field; the helpers at the top supply those checks. Parse
 * starts from what the environment says about a display, applies the arguments from left to right,
 * then tests the combinations that a single row cannot see. Faults come back as text for the
 * caller to print.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace {

// The whole text must be one decimal number. from_chars stops at the first character that does not
// belong, so "12x" leaves end short and fails, as do an empty text, a leading space and a '+'.
// Reading into 64 bits lets the range test see the true value before a caller narrows it. out
// changes only on success.
bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t& out) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The form !(v > 0.0) also refuses NaN, which is not greater than anything; infinity falls to
    // the upper limit. "5s" fails because strtod stops before the 's'.
    if (text.empty() || end != text.c_str() + text.size() || !(v > 0.0) || v > 1e7) return false;
    out = v;
    return true;
}

template <typename T>
std::function<bool(AppOptions&, const std::string&)> IntInto(T AppOptions::*field, int64_t min,
                                                             int64_t max) {
    return [field, min, max](AppOptions& o, const std::string& v) {
        int64_t n = 0;
        if (!ParseInt(v, min, max, n)) return false;
        // The cast loses nothing as long as the row's limits fit the field's type. The seed row
        // therefore ends at 4294967295, the largest uint32_t.
        o.*field = static_cast<T>(n);
        return true;
    };
}

std::function<bool(AppOptions&, const std::string&)> TextInto(std::string AppOptions::*field) {
    return [field](AppOptions& o, const std::string& v) {
        // Empty means "not given" in these fields, so "--level=" is a fault rather than a silent
        // default.
        if (v.empty()) return false;
        o.*field = v;
        return true;
    };
}

bool Set(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as not set.
    return v && *v;
}

}  // namespace

const std::vector<AppOptions::Flag>& AppOptions::Flags() {
    static const std::vector<Flag> flags = {
        {"--headless", "", "run without a window, GPU or audio device at a fixed frame time",
         [](AppOptions& o, const std::string&) {
             o.headless = true;
             return true;
         }},
        {"--screenshot", "DIR",
         "write PNG frames into DIR at key moments (and see --screenshot-every)",
         TextInto(&AppOptions::screenshotDir)},
        {"--screenshot-every", "N", "also write a PNG every N frames",
         IntInto(&AppOptions::screenshotEvery, 1, 1000000)},
        {"--data", "DIR", "use DIR as the data folder (store, analytics, SDK settings)",
         TextInto(&AppOptions::dataDir)},
        {"--seed", "N", "seed of the random generator",
         IntInto(&AppOptions::seed, 0, 4294967295LL)},
        {"--level", "NAME", "start on the level scene NAME (stored as the current level)",
         TextInto(&AppOptions::level)},
        {"--frames", "N", "stop after N frames", IntInto(&AppOptions::frames, 1, INT64_MAX)},
        {"--seconds", "S", "stop after S seconds of game time",
         [](AppOptions& o, const std::string& v) { return ParseSeconds(v, o.seconds); }},
        {"--demo-flow", "",
         "play the flow by itself: break props until complete, no thanks, next level",
         [](AppOptions& o, const std::string&) {
             o.demoFlow = true;
             return true;
         }},
        {"--demo-levels", "N", "levels the demo flow plays (default 1; needs --demo-flow)",
         [](AppOptions& o, const std::string& v) {
             // Noted apart from the number, so that Parse can tell "--demo-levels 1" from the
             // default of 1.
             o.demoLevelsGiven = true;
             return IntInto(&AppOptions::demoLevels, 1, 1000)(o, v);
         }},
        {"--autoplay", "N", "the built-in player aims, throws and plays N levels, one line each",
         IntInto(&AppOptions::autoplay, 1, 1000)},
        {"--script", "FILE",
         "play the input and checks in FILE (exit 1 when one fails, 2 when FILE is bad)",
         TextInto(&AppOptions::script)},
        {"--size", "WxH", "window or frame size in pixels, 64 to 4096 a side (default 540x960)",
         [](AppOptions& o, const std::string& v) {
             // The first 'x' splits the text: "540x960" gives "540" and "960", while "540x960x2"
             // leaves "960x2", which ParseInt refuses. Both sides are read before either is
             // stored, so a bad height does not leave a new width behind.
             size_t x = v.find('x');
             int64_t w = 0, h = 0;
             // 4096 is the frame size every OpenGL ES 3 device can draw into.
             if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 4096, w) ||
                 !ParseInt(v.substr(x + 1), 64, 4096, h))
                 return false;
             o.width = static_cast<int>(w);
             o.height = static_cast<int>(h);
             return true;
         }},
        {"--debug", "", "load the makers' debug console (the Debug scene)",
         [](AppOptions& o, const std::string&) {
             o.debug = true;
             return true;
         }},
        {"--inspector", "", "show the makers' inspector from the start (F1 toggles it)",
         [](AppOptions& o, const std::string&) {
             o.inspector = true;
             return true;
         }},
        {"--help", "", "print this help",
         [](AppOptions& o, const std::string&) {
             o.help = true;
             return true;
         }},
    };
    return flags;
}

std::optional<std::string> AppOptions::Parse(int argc, const char* const* argv, AppOptions& out) {
    // This comes before the arguments. No flag turns headless off again, so --headless can only
    // add to what the environment says.
    out.headless = !DisplayPresent();
    const auto& flags = Flags();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--data=a=b" gives the value "a=b".
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : flags)
            if (f.name == arg) flag = &f;
        if (!flag) return "unknown option '" + arg + "'";
        if (!flag->value.empty() && !inlineValue) {
            if (i + 1 >= argc) return arg + " needs a value (" + flag->value + ")";
            // Stepping i here keeps the loop from reading the value as a flag of its own.
            value = argv[++i];
        } else if (flag->value.empty() && inlineValue) {
            return arg + " takes no value";
        }
        if (!flag->apply(out, value))
            return "invalid value '" + value + "' for " + arg + " (" + flag->value + ")";
    }
    // One mode at a time: each one drives the input by itself.
    if (!out.script.empty() && (out.demoFlow || out.autoplay > 0))
        return "--script cannot be combined with --demo-flow or --autoplay";
    // Tested after the loop, so the two flags may come in either order.
    if (out.demoLevelsGiven && !out.demoFlow) return "--demo-levels needs --demo-flow";
    return std::nullopt;
}

std::string AppOptions::Usage() {
    std::ostringstream os;
    os << "usage: rubble [options]\n"
          "Runs the game in a window when a display is present, otherwise headless; a headless "
          "run\n"
          "without another mode is --autoplay 3. Exit codes: 0 done, 1 a failure or a failed "
          "check,\n2 a bad command line or script.\n\noptions:\n";
    for (const Flag& f : Flags()) {
        std::string left = "  " + f.name + (f.value.empty() ? "" : " " + f.value);
        // The help column starts at 26 characters: "  --screenshot-every N" has 22 and gets 4
        // spaces. A longer left side gets two spaces instead, so it never touches its help text.
        if (left.size() < 26)
            left.resize(26, ' ');
        else
            left += "  ";
        os << left << f.help << "\n";
    }
    return os.str();
}

bool AppOptions::DisplayPresent() {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) {
        // A named driver decides alone: "dummy" means no display even when DISPLAY is set. Other
        // names are taken at their word, and GameRunner turns headless if the window then fails to
        // open.
        std::string d = driver;
        if (d == "offscreen" || d == "dummy") return false;
        return true;
    }
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}
