/*
 * Plays a parsed input script against a running game and turns the result into an exit code. Run()
 * steps a program counter through the flat command list, handles repeat blocks itself and hands
 * the other commands to Execute(), which picks one method per op. Input commands inject pointer,
 * key or text events and then call the runner's Frame(), so the game sees them as it would see a
 * player's. Conditions for expect, wait-for and repeat go through Evaluate(), which gives a
 * verdict and a phrase on what was seen for the messages. Screen points are turned from script
 * coordinates to screen pixels on the way in and back again for the log.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>

#include <SDL2/SDL_keycode.h>

#include "app/GameRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/characters/Character.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/screens/Tutorial.h"
#include "game/throwing/Projectile.h"
#include "game/throwing/ProjectileManager.h"

namespace {

using Command = InputScript::Command;
using Op = InputScript::Op;

// Script input is pointer 0, the mouse's: one finger at a time.
constexpr int kPointer = 0;

// Rounds to two decimals for messages only; comparisons use the unrounded value. The stream drops
// trailing zeros, so 0.456 reads "0.46" and 3.0 reads "3".
std::string Number(double v) {
    std::ostringstream os;
    os << std::round(v * 100.0) / 100.0;
    return os.str();
}

// The quantity's value now, or nothing (with the reason in `seen`) when there is none.
std::optional<double> Read(InputScript::Quantity quantity, const std::string& key,
                           std::string& seen) {
    using Q = InputScript::Quantity;
    // The store is read first because it needs neither a level manager nor a loaded level. The
    // HasKey test keeps a missing key apart from a stored 0, which GetInt's default would hide.
    if (quantity == Q::Stored) {
        KeyValueStore& store = KeyValueStore::Shared();
        if (!store.HasKey(key)) {
            seen = "the store has no key '" + key + "'";
            return std::nullopt;
        }
        return store.GetInt(key, 0);
    }
    LevelManager* lm = LevelManager::instance();
    if (!lm) {
        seen = "there is no level manager";
        return std::nullopt;
    }
    // From here the checks run from the least needed to the most: coins and level number need just
    // the level manager, the throwable quantities also need the collection, and the rest need a
    // loaded level. A new quantity belongs after the last check it depends on, or it fails in
    // states where it could be read.
    if (quantity == Q::Coins) return lm->coins;
    if (quantity == Q::Level) return lm->eventLevel();
    if (quantity == Q::Owned || quantity == Q::Price) {
        ProjectileManager* pm = ProjectileManager::instance();
        if (!pm) {
            seen = "there is no throwable collection";
            return std::nullopt;
        }
        return quantity == Q::Price ? pm->price()
                                    : static_cast<double>(pm->currentProjectiles.size());
    }
    Level* level = lm->loadedLevel();
    if (!level) {
        seen = "no level is loaded";
        return std::nullopt;
    }
    switch (quantity) {
        case Q::Broken:
            return lm->brokenProps();
        case Q::Props:
            return static_cast<double>(level->props().size());
        case Q::Target:
            // A fractional target is rounded up to whole props: 12.3 compares as 13, so 12 broken
            // props do not yet reach it.
            return std::ceil(lm->Target());
        case Q::Progress:
            // The progression is a fraction and scripts compare percent: 0.42 becomes 42.
            return lm->levelProgression() * 100.0;
        case Q::Throws:
            return lm->thrownProjectiles();
        case Q::Misses:
            return lm->missedThrows();
        // These were answered above and cannot reach the switch; listing them leaves no quantity
        // unnamed here.
        case Q::Coins:
        case Q::Level:
        case Q::Owned:
        case Q::Price:
        case Q::Stored:
            break;
    }
    return std::nullopt;
}

}  // namespace

ScriptRunner::ScriptRunner(GameRunner& runner, const InputScript& script, std::string file)
    : _runner(runner), _script(script), _file(std::move(file)) {}

// Returns 0 when the script reaches its end, quits, or a frame reports that the run is over, and 1
// when a command fails. It relies on each Repeat and End holding the other's index in `partner`.
int ScriptRunner::Run() {
    const auto& commands = _script.commands();
    _runner.Say("script", Format("{0}: {1} commands", _file, commands.size()));
    size_t executed = 0;
    for (size_t pc = 0; pc < commands.size();) {
        const Command& command = commands[pc];
        // Counts executed commands, not lines. A repeat of 3 around one tap gives 7: the Repeat
        // once, then the tap and the End three times, since later passes start from the End
        // without visiting the Repeat again.
        ++executed;
        switch (command.op) {
            case Op::Repeat:
                // Entering at pass 1 also resets the block's counters, so an inner repeat starts
                // afresh in each pass of an outer one.
                pc = BeginPass(pc, 1);
                continue;
            case Op::End: {
                const size_t repeat = command.partner;
                // A pass that took no time would repeat without end under any --frames or
                // --seconds bound: each pass takes at least one frame.
                if (Time::frameCount() == _passFrames[repeat] && !_runner.Frame()) return 0;
                // The counter holds the finished passes. With a count of 3 the first End raises it
                // from 0 to 1 and starts pass 2; the third raises it to 3 and control falls out
                // below the block. `until` is not tested after the last pass.
                if (++_passes[repeat] < commands[repeat].count) {
                    pc = BeginPass(repeat, _passes[repeat] + 1);
                } else {
                    Progress(commands[repeat], Format("{0} passes done", commands[repeat].count));
                    ++pc;
                }
                continue;
            }
            default:
                break;
        }
        switch (Execute(command)) {
            case Result::Next:
                ++pc;
                break;
            // A run that ends in the middle of a command is not a failure of the script, so it
            // exits with 0 just as quit does. Neither prints the "done" line.
            case Result::Stopped:
            case Result::Quit:
                return 0;
            case Result::Failed:
                return 1;
        }
    }
    _runner.Say("done", Format("{0} commands run in {1} frames", executed, Time::frameCount()));
    return 0;
}

// Tests the condition once, against the game as it stands, and runs no frame itself. `seen` is
// filled whether or not the condition holds, because callers print it on success as well as on
// failure.
ScriptRunner::Outcome ScriptRunner::Evaluate(const InputScript::Condition& condition) {
    using S = InputScript::Subject;
    Outcome out;
    GameManager* gm = GameManager::instance();
    switch (condition.subject) {
        case S::State: {
            if (!gm) {
                out.seen = "there is no game manager";
                break;
            }
            const auto& names = InputScript::StateNames();
            const auto index = static_cast<size_t>(gm->state);
            // A state past the end of the name list is reported by its number instead of reading
            // outside the list.
            std::string now = index < names.size() ? names[index] : std::to_string(index);
            out.holds = now == condition.name;
            out.seen = "state is " + now;
            break;
        }
        case S::Ready:
            out.holds = GameRunner::LevelReady();
            out.seen = out.holds ? "the level is ready" : "the level is not ready";
            break;
        case S::Tutorial: {
            Tutorial* tuto = Tutorial::instance();
            out.holds = tuto && tuto->tuto();
            out.seen = out.holds ? Format("the tutorial is at step {0}", tuto->tutoStep())
                                 : std::string("the tutorial is not running");
            break;
        }
        case S::Active: {
            GameObject* active = Engine::Find(condition.name);
            out.holds = active && active->ActiveInHierarchy();
            out.seen = "'" + condition.name + "' is " + (out.holds ? "active" : "not active");
            break;
        }
        case S::Thrown: {
            // Thrown objects are moved under the level's root; the one at rest is not.
            LevelManager* lm = LevelManager::instance();
            // Without a loaded level `holds` stays false, so "not thrown" holds there once the
            // negation below is applied.
            Level* level = lm ? lm->loadedLevel() : nullptr;
            out.holds = false;
            if (level)
                for (Projectile* p : level->gameObject().GetComponentsInChildren<Projectile>())
                    if (ProjectileTypeNames::Name(p->projectileType) == condition.name)
                        out.holds = true;
            out.seen = level ? "'" + condition.name + "' was " + (out.holds ? "" : "not ") +
                                   "thrown in this level"
                             : std::string("no level is loaded");
            break;
        }
        case S::Person: {
            LevelManager* lm = LevelManager::instance();
            Level* level = lm ? lm->loadedLevel() : nullptr;
            out.holds = false;
            // The search goes over the roots of the level's whole scene rather than the level's
            // own subtree, so people placed beside the level object count too.
            if (Scene* scene = level ? level->gameObject().GetScene() : nullptr)
                for (GameObject* root : scene->RootObjects())
                    for (Character* c : root->GetComponentsInChildren<Character>())
                        if (CharacterTypeNames::Name(c->characterType()) == condition.name)
                            out.holds = true;
            out.seen = level ? (out.holds ? "someone wears '" : "nobody wears '") + condition.name +
                                   "' in this level"
                             : std::string("no level is loaded");
            break;
        }
        case S::Pressable: {
            // Uses the same search as Press(), so a wait-for on this condition applies the very
            // checks that the press after it will make.
            PressTarget target = FindPressTarget(condition.name);
            out.holds = target.button != nullptr;
            out.seen = out.holds ? "'" + condition.name + "' is pressable" : target.fault;
            break;
        }
        case S::Quantity: {
            // When the value cannot be read, Read() has already put the reason in `seen`, and the
            // comparison is skipped.
            std::optional<double> left = Read(condition.quantity, condition.name, out.seen);
            if (!left) break;
            std::string subject = InputScript::Word(condition.quantity);
            if (condition.quantity == InputScript::Quantity::Stored)
                subject += " " + condition.name;
            out.seen = subject + " is " + Number(*left);
            double right = condition.value;
            if (condition.againstQuantity) {
                // The key is empty because a stored value can stand on the left side only. A
                // failed read replaces the left side's text in `seen` with the reason.
                std::optional<double> other = Read(condition.other, std::string(), out.seen);
                if (!other) break;
                right = *other;
                out.seen +=
                    std::string(", ") + InputScript::Word(condition.other) + " is " + Number(right);
            }
            out.holds = InputScript::Holds(*left, condition.compare, right);
            break;
        }
    }
    // Negation comes last and flips the verdict alone; `seen` still describes what was found, not
    // whether it was wanted.
    if (condition.negated) out.holds = !out.holds;
    return out;
}

// Starts the given 1-based pass and returns the index to go on from: the first command of the
// block, or the one after its End when `until` already holds. As the test comes before each pass,
// a condition that holds at the start means the block runs no pass at all.
size_t ScriptRunner::BeginPass(size_t repeat, int pass) {
    const Command& command = _script.commands()[repeat];
    if (command.until) {
        Outcome outcome = Evaluate(command.condition);
        if (outcome.holds) {
            Progress(command, Format("until held before pass {0} ({1})", pass, outcome.seen));
            return command.partner + 1;
        }
    }
    // Stored as finished passes, one less than the pass now starting; the End adds the one.
    _passes[repeat] = pass - 1;
    // The End compares this with the current frame count to notice a pass that ran no frame.
    _passFrames[repeat] = Time::frameCount();
    Progress(command, Format("pass {0} of {1}", pass, command.count));
    return repeat + 1;
}

ScriptRunner::Result ScriptRunner::Execute(const Command& command) {
    switch (command.op) {
        case Op::Tap:
            return Tap(command);
        case Op::Drag:
            return Drag(command);
        case Op::Press:
            return Press(command);
        case Op::Type:
            return Type(command);
        case Op::Erase:
            return Erase(command);
        case Op::Wait:
            // Reported before the pause, so the log shows what a long wait is doing.
            Progress(command, Number(command.seconds) + " s");
            return _runner.Wait(static_cast<float>(command.seconds)) ? Result::Next
                                                                     : Result::Stopped;
        case Op::WaitFor:
            return WaitFor(command);
        case Op::Expect:
            return Expect(command);
        case Op::Shot:
            return Shot(command);
        case Op::Quit:
            Progress(command, "the script ends here");
            return Result::Quit;
        case Op::Repeat:
        case Op::End:
            // Run() moves through blocks itself.
            break;
    }
    return Result::Next;
}

ScriptRunner::Result ScriptRunner::Tap(const Command& command) {
    // The raycast below only names the object under the point for the log. The tap is sent whether
    // or not something is hit.
    const Vector2 pixel = ToScreen(command.from);
    std::string on;
    if (UIEventSystem* ui = UIEventSystem::Current())
        if (GameObject* hit = ui->Raycast(pixel)) on = " on '" + hit->Name() + "'";
    Progress(command, Describe(pixel) + on);
    // Down in one frame, up in the next, as a quick finger does.
    Input::InjectPointer(PointerPhase::Down, pixel, kPointer);
    if (!_runner.Frame()) return Result::Stopped;
    Input::InjectPointer(PointerPhase::Up, pixel, kPointer);
    return _runner.Frame() ? Result::Next : Result::Stopped;
}

ScriptRunner::Result ScriptRunner::Drag(const Command& command) {
    const Vector2 from = ToScreen(command.from);
    const Vector2 to = ToScreen(command.to);
    Progress(command,
             Describe(from) + " -> " + Describe(to) + " over " + Number(command.seconds) + " s");
    // Unscaled time keeps the drag at its stated length even when the game slows or pauses its own
    // clock.
    const float start = Time::unscaledTime();
    const float length = static_cast<float>(command.seconds);
    Input::InjectPointer(PointerPhase::Down, from, kPointer);
    // One move a frame along the line, by the clock, so the drag takes its time at any frame
    // rate; the last move lands on the end point in the frame of the release.
    for (;;) {
        if (!_runner.Frame()) return Result::Stopped;
        // The share of the way covered so far, capped at 1. For a 0.3 s drag from x 100 to x 400,
        // 0.1 s in gives f = 1/3 and x = 200. A length of zero skips the division and lands on the
        // end point after a single frame.
        const float f =
            length > 0.0f ? std::min(1.0f, (Time::unscaledTime() - start) / length) : 1.0f;
        Input::InjectPointer(PointerPhase::Move, from + (to - from) * f, kPointer);
        if (f >= 1.0f) break;
    }
    Input::InjectPointer(PointerPhase::Up, to, kPointer);
    return _runner.Frame() ? Result::Next : Result::Stopped;
}

// Finds the control by name, taps its centre over two frames and then checks that the control
// reacted. Unlike a plain tap, it fails the script when the target cannot be pressed or the press
// has no effect.
ScriptRunner::Result ScriptRunner::Press(const Command& command) {
    PressTarget target = FindPressTarget(command.name);
    if (!target.button) return Fail(command, target.fault);
    Progress(command, "'" + command.name + "' at " + Describe(target.pixel));
    // The frames below can run handlers that remove the control, so it is held in Refs and fetched
    // again with a null check instead of through the raw pointer.
    Ref<Selectable> control(target.button);
    Ref<Button> button(dynamic_cast<Button*>(target.button));
    // The flag is shared with the handler, so the handler never writes to a dead local, even if it
    // outlives this call because the button was gone before it could be unsubscribed.
    auto clicked = std::make_shared<bool>(false);
    const uint64_t subscription =
        button ? button->onClick.Subscribe([clicked] { *clicked = true; }) : 0;
    Input::InjectPointer(PointerPhase::Down, target.pixel, kPointer);
    bool running = _runner.Frame();
    if (running) {
        Input::InjectPointer(PointerPhase::Up, target.pixel, kPointer);
        running = _runner.Frame();
    }
    // Comes before the check for a stopped run, so the handler is removed on that path too.
    if (Button* b = button.Get()) b->onClick.Unsubscribe(subscription);
    if (!running) return Result::Stopped;
    // A field counts as pressed once it has the focus.
    if (auto* field = dynamic_cast<InputField*>(control.Get())) *clicked = field->IsFocused();
    if (!*clicked)
        return Fail(command, "the tap at " + Describe(target.pixel) + " did not " +
                                 (button ? "click '" : "focus '") + command.name + "'");
    return Result::Next;
}

ScriptRunner::Result ScriptRunner::Type(const Command& command) {
    UIEventSystem* ui = UIEventSystem::Current();
    Ref<InputField> field(ui ? ui->FocusedField() : nullptr);
    if (!field) return Fail(command, "no input field is focused (tap or press one first)");
    // Copied before the frame, because the field may no longer exist when the result is reported.
    const std::string name = field->gameObject().Name();
    // The text arrives as the platform's text input does, in the next frame.
    Input::InjectText(command.name);
    if (!_runner.Frame()) return Result::Stopped;
    InputField* now = field.Get();
    // Reports what the field reads afterwards without comparing it to the text sent; a script that
    // cares has to check the outcome itself.
    Progress(command, "'" + command.name + "' into '" + name + "', which reads '" +
                          (now ? now->text : std::string()) + "'");
    return Result::Next;
}

ScriptRunner::Result ScriptRunner::Erase(const Command& command) {
    UIEventSystem* ui = UIEventSystem::Current();
    Ref<InputField> field(ui ? ui->FocusedField() : nullptr);
    if (!field) return Fail(command, "no input field is focused (tap or press one first)");
    const std::string name = field->gameObject().Name();
    // The keyboard's End, then one Backspace a byte: a multi-byte character takes one press and
    // the extra presses on an empty field do nothing, so every character goes.
    Input::InjectKey(SDLK_END, true);
    Input::InjectKey(SDLK_END, false);
    // All key events are queued before the single frame below, so erasing takes one frame whatever
    // the length of the text.
    for (size_t i = 0; i < field->text.size(); ++i) {
        Input::InjectKey(SDLK_BACKSPACE, true);
        Input::InjectKey(SDLK_BACKSPACE, false);
    }
    if (!_runner.Frame()) return Result::Stopped;
    InputField* now = field.Get();
    Progress(command, "'" + name + "' now reads '" + (now ? now->text : std::string()) + "'");
    return Result::Next;
}

// The condition is tested before the first frame, so one that already holds costs no time, and a
// timeout of 0 amounts to a single test.
ScriptRunner::Result ScriptRunner::WaitFor(const Command& command) {
    const float start = Time::unscaledTime();
    const float until = start + static_cast<float>(command.seconds);
    Outcome outcome = Evaluate(command.condition);
    while (!outcome.holds) {
        // The clock is checked after the condition, so a condition that comes true in the very
        // frame that passes the deadline still counts as held.
        if (Time::unscaledTime() >= until)
            return Fail(command,
                        "timed out after " + Number(command.seconds) + " s (" + outcome.seen + ")");
        if (!_runner.Frame()) return Result::Stopped;
        outcome = Evaluate(command.condition);
    }
    Progress(command,
             "held after " + Number(Time::unscaledTime() - start) + " s (" + outcome.seen + ")");
    return Result::Next;
}

// Tests once and runs no frame; something that needs time to come true belongs in wait-for.
ScriptRunner::Result ScriptRunner::Expect(const Command& command) {
    Outcome outcome = Evaluate(command.condition);
    if (!outcome.holds) return Fail(command, "failed (" + outcome.seen + ")");
    Progress(command, "holds (" + outcome.seen + ")");
    return Result::Next;
}

// A picture that was not written is reported but does not fail the script, so the same script also
// runs without a picture folder.
ScriptRunner::Result ScriptRunner::Shot(const Command& command) {
    // A written picture has its own line (the path); otherwise say why there is none.
    if (!_runner.Shot(command.name))
        Progress(command, command.name + " not written (no --screenshot folder, or no frame)");
    return Result::Next;
}

// Writes the fault to stderr with file, line, source text and reason, and returns Failed so that
// callers can report and leave in one statement. Run() turns that into exit code 1.
ScriptRunner::Result ScriptRunner::Fail(const Command& command, const std::string& what) const {
    std::fprintf(
        stderr, "%s\n",
        InputScript::FormatFault(_file, {command.line, command.text + ": " + what}).c_str());
    std::fflush(stderr);
    return Result::Failed;
}

void ScriptRunner::Progress(const Command& command, const std::string& text) const {
    _runner.Say(InputScript::Word(command.op), Format("line {0}: {1}", command.line, text));
}

// Script y runs down and screen y runs up, hence the flip. With an options frame of 1000x2000 and
// a screen of 2000x4000, the point (50%, 500) gives the fractions 0.5 and 0.25 and lands on pixel
// (1000, 3000). The frame's width and height must not be zero.
Vector2 ScriptRunner::ToScreen(const InputScript::Point& point) const {
    // Script pixels are pixels of the frame the options ask for; the screen can differ (a
    // window on a dense display), so go through fractions of the frame.
    const double w = _runner.options().width, h = _runner.options().height;
    const double fx = point.x.Pixels(w) / w, fy = point.y.Pixels(h) / h;
    return {static_cast<float>(fx * Screen::Width()),
            static_cast<float>((1.0 - fy) * Screen::Height())};
}

// The reverse of ToScreen(), so the log speaks in the coordinates the script is written in: pixel
// (1000, 3000) of that example reads "(500, 500)".
std::string ScriptRunner::Describe(Vector2 pixel) const {
    const double w = _runner.options().width, h = _runner.options().height;
    // The lower bound of 1 avoids a division by zero while the screen has no size.
    const double x = pixel.x / std::max(1, Screen::Width()) * w;
    const double y = (1.0 - pixel.y / std::max(1, Screen::Height())) * h;
    std::ostringstream os;
    os << '(' << Number(x) << ", " << Number(y) << ')';
    return os.str();
}

// Finds the control that a press on `name` would reach. On success `button` and `pixel` are set;
// otherwise `button` stays null and `fault` gives the first check that failed, from existence to
// what lies on top.
ScriptRunner::PressTarget ScriptRunner::FindPressTarget(const std::string& name) {
    PressTarget out;
    Selectable* found = nullptr;
    bool any = false;
    // Inactive objects are searched too, so that a hidden button can be told from one that does
    // not exist.
    for (Selectable* b : Engine::FindObjectsOfType<Selectable>(true)) {
        if (!dynamic_cast<Button*>(b) && !dynamic_cast<InputField*>(b)) continue;
        if (b->gameObject().Name() != name) continue;
        any = true;
        // Names need not be unique: the first active control of that name wins and inactive
        // namesakes are passed over. The later checks look at this one alone, so a second active
        // namesake is not tried if it fails them.
        if (b->IsActiveAndEnabled()) {
            found = b;
            break;
        }
    }
    const std::string quoted = "'" + name + "'";
    if (!any) {
        // Separates an object that exists but is neither a button nor an input field from a name
        // that nothing carries.
        out.fault =
            Engine::Find(name) ? quoted + " is not a button" : "no button is named " + quoted;
        return out;
    }
    if (!found) {
        out.fault = quoted + " is not active";
        return out;
    }
    if (!found->IsInteractable()) {
        out.fault = quoted + " is not interactable";
        return out;
    }
    RectTransform* rect = found->gameObject().GetComponent<RectTransform>();
    UIEventSystem* ui = UIEventSystem::Current();
    if (!rect || !ui) {
        out.fault = quoted + " is not on a canvas";
        return out;
    }
    // The centre is taken in the control's own rectangle and then mapped to screen pixels, so the
    // tap follows the control's position and scale.
    const Vector2 centre = rect->LocalToScreen().Apply(rect->LocalRect().Center());
    if (!Rect(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()))
             .Contains(centre)) {
        out.fault = quoted + " is off the screen";
        return out;
    }
    // The press must arrive at this very object. Comparing the receiver catches a popup or another
    // control lying over the centre, where an injected tap would press the wrong thing.
    GameObject* receiver = ui->PressReceiverAt(centre);
    if (receiver != &found->gameObject()) {
        // When nothing there takes a press, the raycast can still name the object in the way for
        // the message.
        GameObject* cover = receiver ? receiver : ui->Raycast(centre);
        out.fault =
            quoted + " is covered" +
            (cover ? " by '" + cover->Name() + "'" : std::string(" (nothing takes the tap)"));
        return out;
    }
    out.button = found;
    out.pixel = centre;
    return out;
}
