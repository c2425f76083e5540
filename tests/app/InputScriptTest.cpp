/*
 * Checks how InputScript turns text into commands and faults, using short scripts written inline.
 * The tests parse a script, check ok() or the list of faults, and then look at the parsed fields;
 * no script is played, so no engine or window is needed. Two further tests call the frame check
 * and the comparison helper directly, because the first depends on a frame size that parsing does
 * not know and the second on values that exist only during a run.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Op = InputScript::Op;
using S = InputScript::Subject;
using Q = InputScript::Quantity;
using C = InputScript::Compare;

TEST(InputScript, ReadsEveryCommandWithItsFields) {
    const InputScript s = InputScript::Parse(
        "# a comment line\n"
        "\n"
        "tap 270 480          # pixels\n"
        "tap 50% 12.5%\n"
        "drag 10 20 30% 40%\n"
        "drag 0 0 1 1 1.5\n"
        "press \"No Thanks Button\"\n"
        "press \"say \\\"hi\\\"\"\n"
        "wait 0.5\n"
        "wait-for state InGame 3\n"
        "wait-for pressable \"Claim Button\"\n"
        "expect not broken >= 3\n"
        "expect broken >= target\n"
        "expect active Settings\n"
        "shot end_screen\n"
        "quit\n");
    // Stops here when parsing fails, because the indexed checks below rely on the full list of
    // commands. The message reads the first fault, which exists whenever ok() is false.
    ASSERT_TRUE(s.ok()) << s.faults().front().message;
    const auto& c = s.commands();
    const std::vector<Op> ops = {Op::Tap,    Op::Tap,    Op::Drag,    Op::Drag,    Op::Press,
                                 Op::Press,  Op::Wait,   Op::WaitFor, Op::WaitFor, Op::Expect,
                                 Op::Expect, Op::Expect, Op::Shot,    Op::Quit};
    ASSERT_EQ(c.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(c[i].op, ops[i]) << i;
        EXPECT_EQ(c[i].line, static_cast<int>(i) + 3) << i;
    }
    // The stored text leaves out the trailing comment and the spaces before it.
    EXPECT_EQ(c[0].text, "tap 270 480");
    EXPECT_EQ(c[0].from.x.value, 270);
    EXPECT_FALSE(c[0].from.x.percent);
    EXPECT_TRUE(c[1].from.y.percent);
    // Percentages are kept as written and resolved against a frame side later: 12.5% of 960 is
    // 120, and 30% of 540 is 162.
    EXPECT_DOUBLE_EQ(c[1].from.y.Pixels(960), 120);
    EXPECT_DOUBLE_EQ(c[2].to.x.Pixels(540), 162);
    EXPECT_EQ(c[2].seconds, InputScript::kDefaultDragSeconds);
    EXPECT_EQ(c[3].seconds, 1.5);
    EXPECT_EQ(c[4].name, "No Thanks Button");
    // A backslash before a quote keeps that quote inside the name instead of ending it.
    EXPECT_EQ(c[5].name, "say \"hi\"");
    EXPECT_EQ(c[6].seconds, 0.5);
    EXPECT_EQ(c[7].condition.subject, S::State);
    EXPECT_EQ(c[7].condition.name, "InGame");
    // A number after the condition is the time limit; the next wait-for has none and gets the
    // default.
    EXPECT_EQ(c[7].seconds, 3);
    EXPECT_EQ(c[8].condition.subject, S::Pressable);
    EXPECT_EQ(c[8].condition.name, "Claim Button");
    EXPECT_EQ(c[8].seconds, InputScript::kDefaultTimeout);
    const InputScript::Condition& notBroken = c[9].condition;
    // Negation is a flag of its own: the comparison stays GreaterEqual and is not rewritten as
    // Less.
    EXPECT_TRUE(notBroken.negated);
    EXPECT_EQ(notBroken.subject, S::Quantity);
    EXPECT_EQ(notBroken.quantity, Q::Broken);
    EXPECT_EQ(notBroken.compare, C::GreaterEqual);
    EXPECT_EQ(notBroken.value, 3);
    EXPECT_FALSE(notBroken.againstQuantity);
    // The right side may name another quantity, to be looked up when the condition is tested,
    // instead of a fixed number.
    EXPECT_TRUE(c[10].condition.againstQuantity);
    EXPECT_EQ(c[10].condition.other, Q::Target);
    EXPECT_EQ(c[11].condition.subject, S::Active);
    EXPECT_EQ(c[11].condition.name, "Settings");
    EXPECT_EQ(c[12].name, "end_screen");
}

// A repeat and its end hold each other's index in the command list, so a player can jump either
// way without searching. Here the outer pair is 0 and 5 and the inner pair 2 and 4; matching the
// first end to the first repeat would give 0 and 4 instead.
TEST(InputScript, PairsRepeatBlocks) {
    const InputScript s = InputScript::Parse(
        "repeat 3 until state LevelComplete\n"
        "  tap 50% 50%\n"
        "  repeat 2\n"
        "    wait 0.1\n"
        "  end\n"
        "end\n");
    ASSERT_TRUE(s.ok()) << s.faults().front().message;
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].op, Op::Repeat);
    EXPECT_EQ(c[0].count, 3);
    EXPECT_TRUE(c[0].until);
    EXPECT_EQ(c[0].condition.name, "LevelComplete");
    EXPECT_EQ(c[0].partner, 5u);
    EXPECT_EQ(c[5].partner, 0u);
    EXPECT_EQ(c[2].count, 2);
    EXPECT_FALSE(c[2].until);
    EXPECT_EQ(c[2].partner, 4u);
    EXPECT_EQ(c[4].partner, 2u);
}

// Each case follows a good first line, so its fault must be reported at line 2, alone.
TEST(InputScript, RejectsFaultyLinesWithTheirNumbers) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Some rows pin down how words are split. Operators need spaces around them, so broken>=3 is
    // read as one condition name. A quoted word is never a command, even when it spells one. After
    // stored comes a name, so in "stored >= 3" the >= is taken as the name and 3 as the
    // comparison. Rows with a second line close a faulty repeat, which must still pair with its
    // end, or the end would add a fault of its own.
    const std::vector<Case> cases = {
        {"tap 50%", "missing y (tap X Y)"},
        {"tap 50% 40% 3", "unexpected '3'"},
        {"tap 101% 5", "off the frame"},
        {"tap -1 5", "off the frame"},
        {"tap abc 5", "must be pixels or a percentage"},
        {"tap \"5\" 5", "must be pixels or a percentage"},
        {"drag 1 2 3 4 -1", "out of range"},
        {"wait", "missing seconds"},
        {"wait nan", "must be a number"},
        {"wait 1e9", "out of range"},
        {"wait-for ready 0", "out of range"},
        {"jump 1 2", "unknown command 'jump'"},
        {"\"tap\" 1 2", "unknown command 'tap'"},
        {"expect broken >> 3", "unknown comparison '>>'"},
        {"expect broken>=3", "unknown condition 'broken>=3'"},
        {"expect broken >= lots", "must be a number"},
        {"expect state Playing", "unknown state 'Playing'"},
        {"expect not", "missing condition after 'not'"},
        {"expect ready now", "unexpected 'now'"},
        {"press \"No Thanks", "unclosed quote"},
        {"press \"A\"B", "followed by a space"},
        {"press", "missing button name"},
        {"shot ../x", "may hold only"},
        {"repeat 2.5\nend", "whole number"},
        {"repeat 0\nend", "out of range"},
        {"repeat 2 until\nend", "missing condition"},
        {"end", "'end' without a 'repeat'"},
        {"repeat 2", "'repeat' without an 'end'"},
        {"type", "missing text (type TEXT)"},
        {"type \"\"", "text is empty"},
        {"type 1 2", "unexpected '2'"},
        {"erase 5", "unexpected '5'"},
        {"expect stored >= 3", "unknown comparison '3'"},
        {"expect coins >= stored", "must be a number"},
    };
    for (const Case& c : cases) {
        const InputScript s = InputScript::Parse(std::string("wait 1\n") + c.text + "\n");
        // Exactly one fault is required, so a bad line may not set off follow-up faults. The
        // message is matched by a fragment, which leaves the rest of its wording free.
        ASSERT_EQ(s.faults().size(), 1u) << c.text;
        EXPECT_EQ(s.faults()[0].line, 2) << c.text;
        EXPECT_NE(s.faults()[0].message.find(c.fault), std::string::npos)
            << c.text << " -> " << s.faults()[0].message;
    }
}

TEST(InputScript, ReportsEveryFaultInLineOrder) {
    const InputScript s = InputScript::Parse(
        "repeat 2\n"
        "tap 1\n"
        "wait 1\n"
        "wait x\n"
        "quit now\n");
    std::vector<int> lines;
    for (const auto& f : s.faults()) lines.push_back(f.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(InputScript::FormatFault("a.txt", s.faults()[1]), "a.txt:2: missing y (tap X Y)");
    EXPECT_EQ(InputScript::FormatFault("a.txt", {0, "cannot be read"}), "a.txt: cannot be read");
}

TEST(InputScript, ScriptsWithoutCommandsAndUnreadableFilesAreFaults) {
    for (const char* text : {"", "# nothing\n\n   \n"}) {
        const InputScript s = InputScript::Parse(text);
        ASSERT_EQ(s.faults().size(), 1u);
        EXPECT_EQ(s.faults()[0].line, 0);
    }
    // The second path is a directory, which on Linux can be opened for reading although reading
    // from it fails, so checking only the open would miss it.
    for (const char* path : {"/nonexistent/script.txt", "/"}) {
        const InputScript s = InputScript::Load(path);
        ASSERT_EQ(s.faults().size(), 1u) << path;
        EXPECT_EQ(s.faults()[0].line, 0);
        EXPECT_NE(s.faults()[0].message.find("cannot be read"), std::string::npos) << path;
    }
}

// Parse accepts any pixel position that is not negative, as it has no frame to compare with.
// CheckFrame then takes the size: 540 and 960 themselves still count as inside, 541 and 961 do
// not. The last drag has both ends off the frame but is listed once.
TEST(InputScript, CheckFrameFlagsPointsOffTheFrame) {
    const InputScript s = InputScript::Parse(
        "tap 540 960\n"
        "tap 541 10\n"
        "drag 10 10 10 961\n"
        "tap 100% 100%\n"
        "drag 600 10 700 10\n");
    ASSERT_TRUE(s.ok());
    std::vector<int> lines;
    for (const auto& f : s.CheckFrame(540, 960)) lines.push_back(f.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 5}));
    // The largest coordinates used are 700 and 961, so the same script fits a 1000 x 1000 frame.
    EXPECT_TRUE(s.CheckFrame(1000, 1000).empty());
}

TEST(InputScript, ComparisonsHoldAtTheirBoundaries) {
    struct Case {
        C compare;
        // Whether 3 compared with 2, with 3 and with 4 holds.
        bool vs2, vs3, vs4;
    };
    const std::vector<Case> cases = {
        {C::Equal, false, true, false},   {C::NotEqual, true, false, true},
        {C::Less, false, false, true},    {C::LessEqual, false, true, true},
        {C::Greater, true, false, false}, {C::GreaterEqual, true, true, false},
    };
    // The left value stays 3 while the right one steps through 2, 3 and 4, so swapped operands or
    // a wrong result on equality fails at least one row.
    for (const Case& c : cases) {
        EXPECT_EQ(InputScript::Holds(3, c.compare, 2), c.vs2) << InputScript::Word(c.compare);
        EXPECT_EQ(InputScript::Holds(3, c.compare, 3), c.vs3) << InputScript::Word(c.compare);
        EXPECT_EQ(InputScript::Holds(3, c.compare, 4), c.vs4) << InputScript::Word(c.compare);
    }
}

}  // namespace

TEST(InputScript, ReadsTheShopConditions) {
    const InputScript s = InputScript::Parse(
        "expect coins >= price\n"
        "wait-for owned == 5 2\n"
        "expect not thrown Anvil\n"
        "expect thrown\n"
        "wait-for person Effreet 5\n");
    ASSERT_EQ(s.faults().size(), 1u) << "a thrown condition needs its kind";
    EXPECT_EQ(s.faults()[0].line, 4);
    const InputScript ok = InputScript::Parse(
        "expect coins >= price\nwait-for owned == 5 2\nexpect not thrown Anvil\n"
        "wait-for person Effreet 5\n");
    ASSERT_TRUE(ok.ok());
    const auto& c = ok.commands();
    EXPECT_TRUE(c[0].condition.againstQuantity);
    EXPECT_EQ(c[0].condition.other, Q::Price);
    // In "owned == 5 2" the 5 is the value compared with and the 2 is the time limit.
    EXPECT_EQ(c[1].condition.quantity, Q::Owned);
    EXPECT_EQ(c[2].condition.subject, S::Thrown);
    EXPECT_TRUE(c[2].condition.negated);
    EXPECT_EQ(c[2].condition.name, "Anvil");
    EXPECT_EQ(c[3].condition.subject, S::Person);
    EXPECT_EQ(c[3].condition.name, "Effreet");
}

// Typed text stays a string even when it looks like a number, and quotes let it hold spaces. A
// stored condition carries both a key, quoted or not, and a comparison, so name and value are
// filled in together.
TEST(InputScript, ReadsTypedTextAndStoredValues) {
    const InputScript s = InputScript::Parse(
        "type 5\n"
        "type \"1.5 m\"\n"
        "expect stored Coins >= 9999999\n"
        "wait-for not stored \"Level\" == 4 2\n"
        "erase\n");
    ASSERT_TRUE(s.ok()) << s.faults().front().message;
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[4].op, Op::Erase);
    EXPECT_EQ(c[0].op, Op::Type);
    EXPECT_EQ(c[0].name, "5");
    EXPECT_EQ(c[1].name, "1.5 m");
    EXPECT_EQ(c[2].condition.quantity, Q::Stored);
    EXPECT_EQ(c[2].condition.name, "Coins");
    EXPECT_EQ(c[2].condition.value, 9999999);
    EXPECT_TRUE(c[3].condition.negated);
    EXPECT_EQ(c[3].condition.name, "Level");
    // The 4 belongs to the comparison, so the number after it is the time limit.
    EXPECT_EQ(c[3].seconds, 2);
}
