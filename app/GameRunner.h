#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/AppOptions.h"

class Button;
class Engine;
class InputScript;
class Renderer;
class Window;

// One run of the game: opens the window (or the headless frame), makes the engine with its
// modules, registers the content, starts the toolkit, loads the main scene and runs the
// frame loop in the mode the options ask for:
//   - play: the game as the player sees it, until the window closes or a bound is reached;
//   - demo flow: the game plays its own flow (title, play, breaks by damage until the level
//     completes, no thanks, next level), one line per step on standard output;
//   - autoplay: the built-in player throws at props for a number of levels;
//   - script: timed input and checks read from a file (InputScript, played by ScriptRunner).
// Every frame can go to a PNG; key moments get named ones. Modes are small member functions
// over Frame() and WaitUntil().
class GameRunner {
public:
    explicit GameRunner(AppOptions options);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // Runs the whole program; returns the exit code (0 on success).
    int Run();

    // Opens the window or frame, makes the engine, loads the main scene; false (with a line on
    // standard error) when the game cannot start.
    bool Start();
    // Runs one frame and writes its PNG when due; false once the run should stop (quit asked,
    // a frame or time bound reached).
    bool Frame();
    // Runs frames until the condition holds; false when the run stops first or the timeout (in
    // seconds of game time) passes, with a line naming what was awaited.
    bool WaitUntil(const std::function<bool()>& condition, float timeoutSeconds,
                   const std::string& what);
    // Runs frames for the given seconds of game time; false when the run stops first.
    bool Wait(float seconds);
    // Writes the current frame as "<counter>_<name>.png" when screenshots are on; true when a
    // picture was written (and its line printed).
    bool Shot(const std::string& name);
    // Prints one line of the run on standard output.
    void Say(const std::string& step, const std::string& text) const;

    // The modes.
    int RunPlay();
    int RunDemoFlow();
    // The built-in player plays the asked number of levels; one line per level.
    int RunAutoplay();
    // Plays the script read by Run(); 1 when a command of it fails.
    int RunScript();

    // True once a level is loaded, the state is Title and the black transition is over.
    static bool LevelReady();

    const AppOptions& options() const { return _options; }
    Engine* engine() const { return _engine.get(); }

private:
    // Opens the window, or the headless frame when pictures are due; a window that cannot open
    // turns the run headless.
    bool OpenWindow();
    bool ApplyStartLevel();
    bool Bounded() const;
    static Button* FindButton(const std::string& objectName);

    AppOptions _options;
    // The --script file, read and checked before the game starts.
    std::unique_ptr<InputScript> _script;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Engine> _engine;
    Renderer* _renderer = nullptr;
    int _shots = 0;
    int64_t _frames = 0;
    bool _stopped = false;
    // Start() failed on the command line itself (an unknown --level): exit code 2.
    bool _badCommandLine = false;
};
