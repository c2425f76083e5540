#pragma once

#include <string>
#include <vector>

// A script of timed input for `rubble --script FILE`: plain text, one command a line, read into
// a flat list of commands. Commands run one after the other; time passes only while a command
// runs (wait, wait-for, the frames of a tap, drag or press), so every time is relative to the
// end of the command before. A `repeat N [until CONDITION]` ... `end` block is a Repeat and an
// End command that point at each other. Screen points are pixels of the frame from its
// top-left corner with y down (as in a screenshot), or percentages of the frame's width and
// height ("50%"). Parsing needs no engine: faults come back with their line numbers and the
// caller decides what to do.
class InputScript {
public:
    enum class Op { Tap, Drag, Press, Type, Erase, Wait, WaitFor, Expect, Shot, Quit, Repeat, End };

    // One screen coordinate: pixels from the left (x) or top (y) edge, or a percentage of the
    // frame's width or height.
    struct Coordinate {
        double value = 0.0;
        bool percent = false;

        // The coordinate in pixels along a frame side of the given length.
        double Pixels(double side) const { return percent ? value / 100.0 * side : value; }
    };

    // A point of the frame in script coordinates (top-left origin, y down).
    struct Point {
        Coordinate x;
        Coordinate y;
    };

    // What a condition reads.
    enum class Subject {
        State,      // the game state equals `name`
        Ready,      // a level is loaded, the state is Title and the black transition is over
        Tutorial,   // the first-run tutorial is running
        Active,     // an object named `name` is active in the hierarchy
        Pressable,  // a button named `name` is active, interactable and under its own centre
        Thrown,     // a throwable of the kind `name` (any tier) was thrown in the current level
        Person,     // a person wearing the character kind `name` stands in the current level
        Quantity,   // a number of the game compared with `value` or another quantity
    };

    // The numbers a condition can compare.
    enum class Quantity {
        Broken,    // props broken in the current level
        Props,     // props of the current level
        Target,    // props the current level needs broken
        Progress,  // the level's progression in percent (0-100, may pass 100)
        Coins,     // the wallet
        Level,     // the displayed level number
        Throws,    // throws in the current level
        Misses,    // missed throws in the current level
        Owned,     // throwable kinds owned
        Price,     // the price of the next throwable purchase with coins
        Stored,    // the integer the store holds under the key `name` (left side only)
    };

    enum class Compare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

    // A test of the game's state, for expect and wait-for.
    struct Condition {
        Subject subject = Subject::Ready;
        bool negated = false;
        // The state name (State), the object name (Active, Pressable), the kind (Thrown, Person)
        // or the store key (Stored).
        std::string name;
        Quantity quantity = Quantity::Broken;
        Compare compare = Compare::Equal;
        // The right side: the number, or another quantity when againstQuantity is set.
        double value = 0.0;
        bool againstQuantity = false;
        Quantity other = Quantity::Broken;
    };

    // One command. Only the fields its op uses are set.
    struct Command {
        Op op = Op::Wait;
        // The 1-based source line.
        int line = 0;
        // The source text without its comment, for progress and fault lines.
        std::string text;
        // Tap: from; drag: from and to.
        Point from;
        Point to;
        // Wait: the pause; drag: its length; wait-for: the timeout. Seconds.
        double seconds = 0.0;
        // Press: the object name; type: the text; shot: the picture name.
        std::string name;
        // Expect, wait-for, and a repeat with `until`.
        Condition condition;
        // Repeat: the number of passes, and whether `until` ends it early.
        int count = 0;
        bool until = false;
        // Repeat: the index of its End; End: the index of its Repeat.
        size_t partner = 0;
    };

    // A fault of the text at a 1-based line (0: the script as a whole).
    struct Fault {
        int line = 0;
        std::string message;
    };

    // Seconds a drag takes when the line gives none.
    static constexpr double kDefaultDragSeconds = 0.3;
    // Seconds wait-for waits when the line gives no timeout.
    static constexpr double kDefaultTimeout = 10.0;
    // Most passes of one repeat.
    static constexpr int kMaxRepeat = 100000;

    // Reads script text; the result holds the commands and every fault found.
    static InputScript Parse(const std::string& text);
    // Reads the file; a file that cannot be read is one fault at line 0.
    static InputScript Load(const std::string& path);

    // The faults of points that lie outside a frame of that many pixels.
    std::vector<Fault> CheckFrame(int width, int height) const;
    // The fault as "FILE:LINE: message" ("FILE: message" for line 0).
    static std::string FormatFault(const std::string& file, const Fault& fault);
    // The names of the game states, in GameState order, for State conditions.
    static const std::vector<std::string>& StateNames();
    // The script word of an op, a quantity or a comparison (End: "end").
    static const char* Word(Op op);
    static const char* Word(Quantity quantity);
    static const char* Word(Compare compare);
    // True when `left compare right` holds.
    static bool Holds(double left, Compare compare, double right);

    const std::vector<Command>& commands() const { return _commands; }
    const std::vector<Fault>& faults() const { return _faults; }
    bool ok() const { return _faults.empty(); }

private:
    std::vector<Command> _commands;
    std::vector<Fault> _faults;
};
