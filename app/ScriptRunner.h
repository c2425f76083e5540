#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/InputScript.h"
#include "engine/core/Vector2.h"

class Button;
class Selectable;
class GameRunner;

// Plays an InputScript on a started GameRunner, one command after the other, one progress line
// each on standard output. Taps, drags and presses go through the engine's pointer queue
// (Input::InjectPointer) as pointer 0, so the UI event system, the game's input manager, the
// tutorial and the player see a finger; a press taps the centre of the named button (or input
// field) after
// checking that the pointer would reach it there; type sends text to the focused input field as
// the keyboard would. A failed expect, a wait-for that times out
// or a press that cannot be made prints "FILE:LINE: what" on standard error and ends the run.
class ScriptRunner {
public:
    // What a condition found: whether it holds and what was seen ("broken is 3").
    struct Outcome {
        bool holds = false;
        std::string seen;
    };

    // The runner must be started; the script must have parsed without faults. `file` names the
    // script in fault lines. Both are borrowed for the runner's life.
    ScriptRunner(GameRunner& runner, const InputScript& script, std::string file);

    // Runs the script; returns the exit code: 0 when every command ran, the script quit or the
    // run was stopped (a bound, the window closed), 1 when a command failed.
    int Run();
    // Evaluates a condition against the running game now.
    static Outcome Evaluate(const InputScript::Condition& condition);

private:
    enum class Result { Next, Stopped, Failed, Quit };

    // A button that a tap at `pixel` would press, or the reason there is none.
    struct PressTarget {
        // A button, or an input field (a press focuses it).
        Selectable* button = nullptr;
        Vector2 pixel;
        std::string fault;
    };

    // Starts pass `pass` (from 1) of the repeat at that index, or skips the block when its
    // `until` holds; returns the index of the next command.
    size_t BeginPass(size_t repeat, int pass);
    Result Execute(const InputScript::Command& command);
    Result Tap(const InputScript::Command& command);
    Result Drag(const InputScript::Command& command);
    Result Press(const InputScript::Command& command);
    // Types the text into the focused input field.
    Result Type(const InputScript::Command& command);
    Result Erase(const InputScript::Command& command);
    Result WaitFor(const InputScript::Command& command);
    Result Expect(const InputScript::Command& command);
    Result Shot(const InputScript::Command& command);
    // Prints the fault line of the command; returns Failed.
    Result Fail(const InputScript::Command& command, const std::string& what) const;
    // The command's progress line.
    void Progress(const InputScript::Command& command, const std::string& text) const;
    // Script point to engine pixel (origin bottom-left, y up) on the current screen.
    Vector2 ToScreen(const InputScript::Point& point) const;
    // Engine pixel back to script pixels, for progress lines.
    std::string Describe(Vector2 pixel) const;
    static PressTarget FindPressTarget(const std::string& name);

    GameRunner& _runner;
    const InputScript& _script;
    std::string _file;
    // Passes finished so far of each repeat, by its index.
    std::map<size_t, int> _passes;
    // The frame each open repeat's current pass began on.
    std::map<size_t, uint64_t> _passFrames;
};
