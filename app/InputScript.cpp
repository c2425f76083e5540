/*
 * Reads a script of timed input and checks, one command per line, into a list of commands and a
 * list of faults. Load fetches the file and passes its text to Parse, which has Tokenize split
 * each line into words and a LineReader turn them into a Command. Reading goes on after a fault,
 * so one pass reports as many bad lines as it can. CheckFrame is a separate step because it needs
 * the frame size. The word tables serve reading, fault messages and the Word functions alike.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// The upper limit for times in a script: drags, waits and timeouts.
constexpr double kMaxSeconds = 1e6;

// One word of a line; quoted words may hold spaces and are never numbers or keywords.
struct Token {
    std::string text;
    // Kept because the text alone cannot tell "50" in quotes, a name, from a bare 50, a number.
    bool quoted = false;
};

const std::vector<std::pair<const char*, InputScript::Quantity>>& Quantities() {
    using Q = InputScript::Quantity;
    // Read in both directions: Parse looks words up, Word() finds the word for a value, and the
    // fault messages list the rows in this order. A new quantity therefore needs its row here.
    static const std::vector<std::pair<const char*, Q>> table = {
        {"broken", Q::Broken},     {"props", Q::Props},   {"target", Q::Target},
        {"progress", Q::Progress}, {"coins", Q::Coins},   {"level", Q::Level},
        {"throws", Q::Throws},     {"misses", Q::Misses}, {"owned", Q::Owned},
        {"price", Q::Price},       {"stored", Q::Stored},
    };
    return table;
}

const std::vector<std::pair<const char*, InputScript::Compare>>& Comparisons() {
    using C = InputScript::Compare;
    static const std::vector<std::pair<const char*, C>> table = {
        {"==", C::Equal},     {"!=", C::NotEqual}, {"<", C::Less},
        {"<=", C::LessEqual}, {">", C::Greater},   {">=", C::GreaterEqual},
    };
    return table;
}

const std::vector<std::pair<const char*, InputScript::Op>>& Ops() {
    using O = InputScript::Op;
    // A new command needs a row here, a form in Usage and, if it takes words, a case in Parse.
    static const std::vector<std::pair<const char*, O>> table = {
        {"tap", O::Tap},          {"drag", O::Drag},     {"press", O::Press}, {"wait", O::Wait},
        {"wait-for", O::WaitFor}, {"expect", O::Expect}, {"shot", O::Shot},   {"quit", O::Quit},
        {"repeat", O::Repeat},    {"end", O::End},       {"type", O::Type},   {"erase", O::Erase},
    };
    return table;
}

// The form of each command, for faults.
const char* Usage(InputScript::Op op) {
    using O = InputScript::Op;
    switch (op) {
        case O::Tap:
            return "tap X Y";
        case O::Drag:
            return "drag X1 Y1 X2 Y2 [SECONDS]";
        case O::Press:
            return "press \"BUTTON NAME\"";
        case O::Type:
            return "type TEXT";
        case O::Erase:
            return "erase";
        case O::Wait:
            return "wait SECONDS";
        case O::WaitFor:
            return "wait-for CONDITION [TIMEOUT]";
        case O::Expect:
            return "expect CONDITION";
        case O::Shot:
            return "shot NAME";
        case O::Quit:
            return "quit";
        case O::Repeat:
            return "repeat COUNT [until CONDITION]";
        case O::End:
            return "end";
    }
    // Reached only by a value outside the enum, as each command returns above.
    return "";
}

// Splits a line into words; stops at a '#' outside quotes. Sets `fault` on an unclosed quote.
std::vector<Token> Tokenize(const std::string& line, std::string& body,
                            std::optional<std::string>& fault) {
    std::vector<Token> tokens;
    size_t i = 0;
    size_t end = line.size();
    while (i < line.size()) {
        char c = line[i];
        // Only a '#' outside quotes gets here, since the quoted branch below consumes its own.
        // "tap 10 20#go" still gives three words, because the '#' also ends the word before it.
        if (c == '#') {
            end = i;
            break;
        }
        // A carriage return counts as space too, so files with Windows line ends read the same.
        // The cast is needed because isspace is undefined for negative char values, which bytes of
        // UTF-8 text can be.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    q = line[i++];
                t.text += q;
            }
            if (!closed) {
                // On a fault the result is empty and body is not set, so the caller must test
                // fault before it looks at the tokens; an empty list alone means a blank or
                // comment line.
                fault = "unclosed quote";
                return {};
            }
            // Refuses "Play"now, which would otherwise split into two words without a space
            // between them.
            if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
                line[i] != '#') {
                fault = "a quoted name must be followed by a space";
                return {};
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) &&
                   line[i] != '#' && line[i] != '"')
                t.text += line[i++];
            // The loop above also stops at a quote, so Play"er" is a fault rather than a word with
            // a quote inside.
            if (i < line.size() && line[i] == '"') {
                fault = "a quote must start a word";
                return {};
            }
        }
        // An empty pair of quotes still makes a word; ReadName is what turns it down.
        tokens.push_back(std::move(t));
    }
    // The command as written, quotes included, without its comment and outer spaces. Parse keeps
    // it as the command's text.
    body = line.substr(0, end);
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back()))) body.pop_back();
    size_t first = body.find_first_not_of(" \t\r");
    body = first == std::string::npos ? "" : body.substr(first);
    return tokens;
}

std::optional<double> Number(const Token& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    double v = 0.0;
    const char* begin = t.text.data();
    const char* stop = begin + t.text.size();
    auto [end, ec] = std::from_chars(begin, stop, v);
    // from_chars accepts "inf" and "nan" as well, so the last test is needed to keep them out. The
    // end test refuses words with a tail, such as "5s".
    if (ec != std::errc() || end != stop || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Reads the words of one line, one at a time; the first fault wins.
class LineReader {
public:
    // Only a reference is kept, so the words must outlive the reader.
    explicit LineReader(const std::vector<Token>& tokens) : _tokens(tokens) {}

    bool AtEnd() const { return _next >= _tokens.size(); }
    const Token* Peek() const { return AtEnd() ? nullptr : &_tokens[_next]; }
    const Token* Take(const char* what) {
        // The comma records the fault and then returns null. "missing " at the start is also what
        // Parse looks for when it decides whether to add the command's form.
        if (AtEnd()) return Fail(std::string("missing ") + what), nullptr;
        return &_tokens[_next++];
    }
    bool failed() const { return _fault.has_value(); }
    // Valid only after failed() has returned true, since the optional is empty otherwise.
    const std::string& fault() const { return *_fault; }
    // Records the line's fault (the first one stays).
    bool Fail(const std::string& message) {
        // Later faults usually follow from the first, so only that one is kept. The result is
        // false in every case, which lets the readers write "return Fail(...)".
        if (!_fault) _fault = message;
        return false;
    }

    // A number within [min, max].
    bool ReadNumber(const char* what, double min, double max, double& out) {
        const Token* t = Take(what);
        if (!t) return false;
        std::optional<double> v = Number(*t);
        if (!v) return Fail(std::string(what) + " must be a number, not '" + t->text + "'");
        // Both limits are allowed values. out is written only after this test, so a refused number
        // leaves it alone.
        if (*v < min || *v > max) {
            std::ostringstream os;
            os << what << " " << t->text << " is out of range (" << min << " to " << max << ")";
            return Fail(os.str());
        }
        out = *v;
        return true;
    }

    bool ReadCoordinate(const char* what, InputScript::Coordinate& out) {
        const Token* t = Take(what);
        if (!t) return false;
        Token number = *t;
        // For "50%" the sign is cut from a copy and 50 is stored with percent set; the fault texts
        // still quote the word as written. A lone "%" leaves nothing to read and fails as a
        // number.
        bool percent = !t->quoted && !t->text.empty() && t->text.back() == '%';
        if (percent) number.text.pop_back();
        std::optional<double> v = Number(number);
        if (!v)
            return Fail(std::string(what) +
                        " must be pixels or a percentage (e.g. 270 or 50%), not '" + t->text + "'");
        // A percentage has its upper limit here. Pixels have none yet, because the frame size is
        // not known while parsing; CheckFrame tests them later.
        if (*v < 0.0 || (percent && *v > 100.0))
            return Fail(std::string(what) + " " + t->text + " is off the frame");
        out.value = *v;
        out.percent = percent;
        return true;
    }

    bool ReadPoint(const char* xWhat, const char* yWhat, InputScript::Point& out) {
        // The y is not read after a bad x, so the fault names the first word that was wrong.
        return ReadCoordinate(xWhat, out.x) && ReadCoordinate(yWhat, out.y);
    }

    bool ReadName(const char* what, std::string& out) {
        const Token* t = Take(what);
        if (!t) return false;
        // An empty name can only come from a pair of quotes with nothing between them.
        if (t->text.empty()) return Fail(std::string(what) + " is empty");
        out = t->text;
        return true;
    }

    bool ReadCondition(InputScript::Condition& out) {
        using S = InputScript::Subject;
        const Token* t = Take("condition");
        if (!t) return false;
        // One "not" at most: in "not not ready" the second one is looked up as a condition and
        // refused.
        if (!t->quoted && t->text == "not") {
            out.negated = true;
            t = Take("condition after 'not'");
            if (!t) return false;
        }
        // A quoted word becomes empty here and so matches no keyword, which makes "ready" in
        // quotes an unknown condition.
        const std::string& w = t->quoted ? std::string() : t->text;
        if (w == "ready") {
            out.subject = S::Ready;
            return true;
        }
        if (w == "tutorial") {
            out.subject = S::Tutorial;
            return true;
        }
        if (w == "active" || w == "pressable") {
            out.subject = w == "active" ? S::Active : S::Pressable;
            return ReadName("object name", out.name);
        }
        if (w == "thrown" || w == "person") {
            out.subject = w == "thrown" ? S::Thrown : S::Person;
            return ReadName(w == "thrown" ? "throwable kind" : "character kind", out.name);
        }
        if (w == "state") {
            out.subject = S::State;
            const Token* s = Take("state name");
            if (!s) return false;
            const auto& names = InputScript::StateNames();
            // Checked while reading, so a misspelt state is a fault before the game starts instead
            // of a wait that can never end.
            if (std::find(names.begin(), names.end(), s->text) == names.end()) {
                std::string known;
                for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
                return Fail("unknown state '" + s->text + "' (states: " + known + ")");
            }
            out.name = s->text;
            return true;
        }
        for (const auto& [word, quantity] : Quantities()) {
            if (w != word) continue;
            out.subject = S::Quantity;
            out.quantity = quantity;
            // Only this quantity needs a name, which comes before the comparison: stored KEY == 3.
            if (quantity == InputScript::Quantity::Stored && !ReadName("store key", out.name))
                return false;
            const Token* op = Take("comparison (==, !=, <, <=, >, >=)");
            if (!op) return false;
            bool known = false;
            for (const auto& [opWord, compare] : Comparisons())
                if (!op->quoted && op->text == opWord) {
                    out.compare = compare;
                    known = true;
                }
            if (!known) return Fail("unknown comparison '" + op->text + "' (==, !=, <, <=, >, >=)");
            // The right side is a number or another quantity.
            if (const Token* right = Peek(); right && !right->quoted)
                for (const auto& [otherWord, other] : Quantities())
                    if (right->text == otherWord && other != InputScript::Quantity::Stored) {
                        Take("value");
                        out.againstQuantity = true;
                        out.other = other;
                        return true;
                    }
            // Taken after the search for a quantity, so a word that is neither a quantity nor a
            // number is reported as a bad number.
            return ReadNumber("value", -1e9, 1e9, out.value);
        }
        std::string known = "state NAME, ready, tutorial, active NAME, pressable NAME";
        for (const auto& [word, quantity] : Quantities())
            known += std::string(", ") + word +
                     (quantity == InputScript::Quantity::Stored ? " KEY" : "");
        return Fail("unknown condition '" + t->text + "' (" + known + ")");
    }

    // Faults when words are left over.
    bool Finish(const std::string& command) {
        // An earlier fault comes before the test for leftover words, which are often left over
        // only because reading stopped there.
        if (failed()) return false;
        if (const Token* extra = Peek())
            return Fail("unexpected '" + extra->text + "' after the " + command + " command");
        return true;
    }

private:
    const std::vector<Token>& _tokens;
    size_t _next = 0;
    std::optional<std::string> _fault;
};

bool ValidShotName(const std::string& name) {
    // The name becomes part of a file name, so dots, slashes and spaces are kept out. An empty
    // name would pass this test; ReadName has already refused it.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

}  // namespace

InputScript InputScript::Parse(const std::string& text) {
    InputScript script;
    // Indices of the repeats still open.
    std::vector<size_t> open;
    // Editors on some systems start a text file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                           : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so the number matches what an editor shows.
        ++number;
        std::string body;
        std::optional<std::string> tokenFault;
        std::vector<Token> tokens = Tokenize(line, body, tokenFault);
        if (tokenFault) {
            script._faults.push_back({number, *tokenFault});
            continue;
        }
        if (tokens.empty()) continue;
        LineReader reader(tokens);
        // Cannot be null, since a line without words was skipped just above.
        const Token& head = *reader.Take("command");
        const std::string word = head.quoted ? std::string() : head.text;

        Command cmd;
        cmd.line = number;
        cmd.text = body;
        bool known = false;
        // Keeps the command whose word matches exactly; a quoted first word was emptied above and
        // matches none.
        for (const auto& [opWord, op] : Ops())
            if (word == opWord) {
                cmd.op = op;
                known = true;
            }
        if (!known) {
            std::string list;
            for (const auto& [opWord, op] : Ops())
                list += (list.empty() ? "" : ", ") + std::string(opWord);
            script._faults.push_back(
                {number, "unknown command '" + head.text + "' (" + list + ")"});
            continue;
        }
        // The results of most reads are ignored here because the reader remembers the first fault,
        // and Finish reports it after the switch.
        switch (cmd.op) {
            case Op::Tap:
                reader.ReadPoint("x", "y", cmd.from);
                break;
            case Op::Drag:
                if (reader.ReadPoint("x1", "y1", cmd.from) &&
                    reader.ReadPoint("x2", "y2", cmd.to)) {
                    // The default is set first, and ReadNumber replaces it only when a valid
                    // number follows.
                    cmd.seconds = kDefaultDragSeconds;
                    if (!reader.AtEnd())
                        reader.ReadNumber("drag seconds", 0.0, kMaxSeconds, cmd.seconds);
                }
                break;
            case Op::Press:
                reader.ReadName("button name", cmd.name);
                break;
            case Op::Type:
                reader.ReadName("text", cmd.name);
                break;
            case Op::Wait:
                reader.ReadNumber("seconds", 0.0, kMaxSeconds, cmd.seconds);
                break;
            case Op::WaitFor:
                if (reader.ReadCondition(cmd.condition)) {
                    // What is left after the condition is the timeout: in "wait-for broken >= 3 5"
                    // the 3 belongs to the comparison and the 5 is the limit in seconds.
                    cmd.seconds = kDefaultTimeout;
                    if (!reader.AtEnd())
                        reader.ReadNumber("timeout seconds", 1e-3, kMaxSeconds, cmd.seconds);
                }
                break;
            case Op::Expect:
                reader.ReadCondition(cmd.condition);
                break;
            case Op::Shot:
                if (reader.ReadName("picture name", cmd.name) && !ValidShotName(cmd.name))
                    reader.Fail("picture name '" + cmd.name +
                                "' may hold only letters, digits, '_' and '-'");
                break;
            case Op::Repeat: {
                double count = 0;
                if (reader.ReadNumber("repeat count", 1, kMaxRepeat, count)) {
                    // 2.5 lies within the range but is no count. The limit of kMaxRepeat in the
                    // read above also keeps the cast below within range.
                    if (count != std::floor(count))
                        reader.Fail("repeat count must be a whole number");
                    cmd.count = static_cast<int>(count);
                    if (const Token* t = reader.Peek(); t && !t->quoted && t->text == "until") {
                        reader.Take("until");
                        // "repeat 10 until broken >= target" stores the count 10 with until set
                        // and the condition beside it. A plain "repeat 10" leaves until as it was.
                        cmd.until = reader.ReadCondition(cmd.condition);
                    }
                }
                break;
            }
            case Op::End:
                if (open.empty()) reader.Fail("'end' without a 'repeat'");
                break;
            case Op::Erase:
            case Op::Quit:
                break;
        }
        // Covers faults from the switch as well as words left over after a complete command.
        if (!reader.Finish(head.text)) {
            std::string message = reader.fault();
            // A word too few or too many: show the command's form.
            if (message.rfind("missing ", 0) == 0 || message.rfind("unexpected ", 0) == 0)
                message += " (" + std::string(Usage(cmd.op)) + ")";
            script._faults.push_back({number, message});
            // A faulty repeat or end still opens or closes its block: one fault, not two.
            if (cmd.op != Op::Repeat && (cmd.op != Op::End || open.empty())) continue;
        }
        // The index this command will get. Skipped lines never enter the list, so partners point
        // at positions in the list and not at line numbers.
        const size_t index = script._commands.size();
        if (cmd.op == Op::Repeat) open.push_back(index);
        if (cmd.op == Op::End) {
            // Links the innermost open repeat with its end in both directions. For repeat, tap,
            // end at positions 0, 1 and 2, the repeat gets partner 2 and the end gets partner 0.
            // open cannot be empty here, because an end without a repeat was dropped above.
            cmd.partner = open.back();
            script._commands[open.back()].partner = index;
            open.pop_back();
        }
        script._commands.push_back(std::move(cmd));
    }
    // These repeats never got an end and are reported at the line where they start.
    for (size_t index : open)
        script._faults.push_back({script._commands[index].line, "'repeat' without an 'end'"});
    // The unclosed repeats were added last though they may stand near the top, so the faults are
    // put back into line order.
    std::stable_sort(script._faults.begin(), script._faults.end(),
                     [](const Fault& a, const Fault& b) { return a.line < b.line; });
    if (script._faults.empty() && script._commands.empty())
        script._faults.push_back({0, "the script has no commands"});
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::error_code ec;
    // Tested first because some systems open a folder as if it were a file. With the error code
    // the call does not throw: a missing path gives false, and the open below then reports the
    // reason.
    if (std::filesystem::is_directory(path, ec)) {
        InputScript script;
        script._faults.push_back({0, "cannot be read: it is a folder"});
        return script;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        InputScript script;
        script._faults.push_back({0, std::string("cannot be read: ") + std::strerror(errno)});
        return script;
    }
    // Read in pieces up to a bound: a device or a pipe that never ends must not fill memory.
    constexpr size_t kMaxBytes = 1 << 20;
    std::string text;
    char piece[16384];
    // The limit is 1048576 bytes, exactly 64 pieces. A file of that size passes, and one more byte
    // arrives with the 65th piece and is caught below. The last, short read sets the stream's fail
    // state, yet gcount still gives the bytes it brought.
    while (file && text.size() <= kMaxBytes) {
        file.read(piece, sizeof piece);
        text.append(piece, static_cast<size_t>(file.gcount()));
    }
    // bad() and not fail(), since a normal end of file also sets the fail state.
    if (file.bad()) {
        InputScript script;
        script._faults.push_back({0, "cannot be read"});
        return script;
    }
    if (text.size() > kMaxBytes) {
        InputScript script;
        script._faults.push_back(
            {0, "is too large for a script (more than " + std::to_string(kMaxBytes) + " bytes)"});
        return script;
    }
    return Parse(text);
}

std::vector<InputScript::Fault> InputScript::CheckFrame(int width, int height) const {
    std::vector<Fault> faults;
    auto inside = [&](const Command& c, const Point& p) {
        double x = p.x.Pixels(width), y = p.y.Pixels(height);
        // The far edge counts as inside: on a 540x960 frame x = 540 passes and 541 does not.
        // Negative values were already refused while parsing.
        if (x <= width && y <= height) return true;
        std::ostringstream os;
        os << "point (" << x << ", " << y << ") is outside the " << width << "x" << height
           << " frame";
        faults.push_back({c.line, os.str()});
        return false;
    };
    for (const Command& c : _commands) {
        if (c.op != Op::Tap && c.op != Op::Drag) continue;
        // The end of a drag is checked only when its start is inside, so a command adds at most
        // one fault.
        if (inside(c, c.from) && c.op == Op::Drag) inside(c, c.to);
    }
    return faults;
}

std::string InputScript::FormatFault(const std::string& file, const Fault& fault) {
    // Gives "run.txt:7: message", or "run.txt: message" for a fault of the whole file.
    if (fault.line <= 0) return file + ": " + fault.message;
    return file + ":" + std::to_string(fault.line) + ": " + fault.message;
}

const std::vector<std::string>& InputScript::StateNames() {
    // The names a script may use after "state"; the fault for an unknown state lists them in this
    // order.
    static const std::vector<std::string> names = {"Title", "InGame", "Gameover", "LevelComplete",
                                                   "Loading"};
    return names;
}

const char* InputScript::Word(Op op) {
    // The reverse of the lookup in Parse. A value without a row gives "?", so the result is never
    // null.
    for (const auto& [word, o] : Ops())
        if (o == op) return word;
    return "?";
}

const char* InputScript::Word(Quantity quantity) {
    for (const auto& [word, q] : Quantities())
        if (q == quantity) return word;
    return "?";
}

const char* InputScript::Word(Compare compare) {
    for (const auto& [word, c] : Comparisons())
        if (c == compare) return word;
    return "?";
}

bool InputScript::Holds(double left, Compare compare, double right) {
    // Equality is exact, with no tolerance. Whole numbers such as counts are exact in a double,
    // but a fraction may miss by its last digit, so a script does better with < or >= there. A
    // condition's "not" is not applied here.
    switch (compare) {
        case Compare::Equal:
            return left == right;
        case Compare::NotEqual:
            return left != right;
        case Compare::Less:
            return left < right;
        case Compare::LessEqual:
            return left <= right;
        case Compare::Greater:
            return left > right;
        case Compare::GreaterEqual:
            return left >= right;
    }
    return false;
}
