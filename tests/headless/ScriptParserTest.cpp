// The script language: what each line means, and the lines refused with the reason.
#include <gtest/gtest.h>

#include <sstream>

#include "ScriptParser.h"

using c3d::headless::CommandKind;

namespace {

// One row is a script line and the command it must parse to. GoodLinesGiveTheirCommand compares
// every member, so a default left in a row is an expectation too: 'dump' must leave key empty and
// the numbers zero. Command fields without a member here, such as pieces, need their own test.
struct GoodLine {
    const char* line;
    CommandKind kind;
    // What goes into text and key differs by command: expect-text keeps the wanted text here and
    // the name in key, while expect-widget keeps the widget's name here and the property, such as
    // 'value', in key.
    const char* text = "";
    const char* key = "";
    double x = 0, y = 0;
    // count takes the frames, the value of set-int or the first number of tap-square, whose second
    // number goes to row.
    std::int64_t count = 0, row = 0;
    std::uint64_t seed = 0;
};
// Rows are filled by position, so 'tap-square 3 4' must write out two empty strings and two zeros
// to reach count 3 and row 4. Blanks follow two rules: unquoted words are joined by a single
// blank, so 'two  words' gives 'two words', whereas a quoted word keeps its blanks, as '  padded '
// does.
const GoodLine kGoodLines[] = {
    {"load 2", CommandKind::Load, "2"},
    {"load MainManu", CommandKind::Load, "MainManu"},
    {"load AI w@2,2  b@3,3 WQ@7,7", CommandKind::Load, "AI"},
    {"frames 0", CommandKind::Frames, "", "", 0, 0, 0},
    {"  frames 120   # two seconds", CommandKind::Frames, "", "", 0, 0, 120},
    {"seconds 1.5", CommandKind::Seconds, "", "", 1.5},
    {"tap 640 360.5", CommandKind::Tap, "", "", 640, 360.5},
    {"tap-object StartPoint", CommandKind::TapObject, "StartPoint"},
    {"tap-object Main Camera", CommandKind::TapObject, "Main Camera"},
    {"tap-square 3 4", CommandKind::TapSquare, "", "", 0, 0, 3, 4},
    {"key escape", CommandKind::Key, "escape"},
    {"hold left shift", CommandKind::Hold, "left shift"},
    {"release a", CommandKind::Release, "a"},
    {"set-int levelReached 4", CommandKind::SetInt, "", "levelReached", 0, 0, 4},
    {"set-int volume -2147483648", CommandKind::SetInt, "", "volume", 0, 0, -2147483648LL},
    {"set-float brightness 0.6", CommandKind::SetFloat, "", "brightness", 0.6},
    {"set-float Audiopref -1e3", CommandKind::SetFloat, "", "Audiopref", -1000.0},
    {"set-string PlayerName Anna Maria", CommandKind::SetString, "Anna Maria", "PlayerName"},
    {"set-string \"Player Name\" \"  padded \"", CommandKind::SetString, "  padded ", "Player Name"},
    {"seed 18446744073709551615", CommandKind::Seed, "", "", 0, 0, 0, 0, 18446744073709551615ULL},
    {"dump", CommandKind::Dump, ""},
    {"dump WhitePawn", CommandKind::Dump, "WhitePawn"},
    {"screenshot out/board.png", CommandKind::Screenshot, "out/board.png"},
    {"expect-log Green Win", CommandKind::ExpectLog, "Green Win"},
    {"expect-log \"kill = \"", CommandKind::ExpectLog, "kill = "},
    {"expect-log \"say \\\"hi\\\"\"", CommandKind::ExpectLog, "say \"hi\""},
    {"expect-text ResultWhite Winner", CommandKind::ExpectText, "Winner", "ResultWhite"},
    {"expect-text EndReason 15 moves each without a capture", CommandKind::ExpectText,
     "15 moves each without a capture", "EndReason"},
    {"expect-text \"Main Label\" two  words", CommandKind::ExpectText, "two words", "Main Label"},
    {"expect-log \"two\\nlines\"", CommandKind::ExpectLog, "two\nlines"},
    {"expect-widget Slider value 0.5", CommandKind::ExpectWidget, "Slider", "value"},
    {"expect-widget \"Level 2\" text Level 2 (locked)", CommandKind::ExpectWidget, "Level 2", "text"},
    {"expect-scene MainManu", CommandKind::ExpectScene, "MainManu"},
    {"quit", CommandKind::Quit},
};

// The gestures carry more numbers than the table above has room for.
struct GestureLine {
    const char* line;
    CommandKind kind;
    // The order here is not that of the script line. Twist gives its finger distance before the
    // angles, so 'twist 640 360 200 355 365 2' means from 355, to 365, distance 200. Pinch puts
    // its two finger distances in from and to and leaves distance 0; wheel puts its amount in x.
    double x, y, x2, y2, from, to, distance;
    std::int64_t frames;
};
// Angles must come through as written, without wrapping: 365 stays 365, so the turn from 355
// remains a step of ten and not a jump back to 5.
const GestureLine kGestureLines[] = {
    {"drag 100 200 1380.5 200 30", CommandKind::Drag, 100, 200, 1380.5, 200, 0, 0, 0, 30},
    {"drag 5 5 5 5 1", CommandKind::Drag, 5, 5, 5, 5, 0, 0, 0, 1},
    {"wheel 3", CommandKind::Wheel, 3, 0, 0, 0, 0, 0, 0, 0},
    {"wheel -0.5", CommandKind::Wheel, -0.5, 0, 0, 0, 0, 0, 0, 0},
    {"touch-tap 640 360", CommandKind::TouchTap, 640, 360, 0, 0, 0, 0, 0, 0},
    {"touch-drag 10 20 30 -40 4", CommandKind::TouchDrag, 10, 20, 30, -40, 0, 0, 0, 4},
    {"pinch 640 360 100 150 5", CommandKind::Pinch, 640, 360, 0, 0, 100, 150, 0, 5},
    {"twist 640 360 200 355 365 2", CommandKind::Twist, 640, 360, 0, 0, 355, 365, 200, 2},
    {"twist 0 0 50 -10 10 1  # clockwise, then back", CommandKind::Twist, 0, 0, 0, 0, -10, 10, 50, 1},
};

// The ASSERT lines end the test at the first row that does not parse, since reading an empty
// command would be undefined. The EXPECT lines let the other fields and rows be checked after a
// mismatch.
TEST(ScriptParser, GestureLinesGiveTheirNumbers) {
    for (const GestureLine& g : kGestureLines) {
        const auto r = c3d::headless::ParseLine(g.line, 3);
        ASSERT_TRUE(r.error.empty()) << g.line << ": " << r.error;
        ASSERT_TRUE(r.command.has_value()) << g.line;
        const auto& c = *r.command;
        EXPECT_EQ(c.kind, g.kind) << g.line;
        EXPECT_EQ(c.line, 3) << g.line;
        EXPECT_DOUBLE_EQ(c.x, g.x) << g.line;
        EXPECT_DOUBLE_EQ(c.y, g.y) << g.line;
        EXPECT_DOUBLE_EQ(c.x2, g.x2) << g.line;
        EXPECT_DOUBLE_EQ(c.y2, g.y2) << g.line;
        EXPECT_DOUBLE_EQ(c.from, g.from) << g.line;
        EXPECT_DOUBLE_EQ(c.to, g.to) << g.line;
        EXPECT_DOUBLE_EQ(c.distance, g.distance) << g.line;
        EXPECT_EQ(c.count, g.frames) << g.line;
    }
}

// The table test does not compare expected, so it is checked here. The line has no quotes, so all
// words after the property 'text' must end up in the value.
TEST(ScriptParser, ExpectWidgetKeepsTheRestOfTheLineAsTheValue) {
    const auto r = c3d::headless::ParseLine("expect-widget Level2 text Level 2 (locked)", 1);
    ASSERT_TRUE(r.command.has_value()) << r.error;
    EXPECT_EQ(r.command->expected, "Level 2 (locked)");
}

TEST(ScriptParser, GoodLinesGiveTheirCommand) {
    for (const GoodLine& g : kGoodLines) {
        const auto r = c3d::headless::ParseLine(g.line, 7);
        ASSERT_TRUE(r.error.empty()) << g.line << ": " << r.error;
        ASSERT_TRUE(r.command.has_value()) << g.line;
        const auto& c = *r.command;
        EXPECT_EQ(c.kind, g.kind) << g.line;
        EXPECT_EQ(c.line, 7) << g.line;
        EXPECT_EQ(c.text, g.text) << g.line;
        EXPECT_EQ(c.key, g.key) << g.line;
        // The comparison is in double precision: 0.6 narrowed to float is about 0.60000002 and
        // would fail, so set-float must hand over the number unnarrowed.
        EXPECT_DOUBLE_EQ(c.x, g.x) << g.line;
        EXPECT_DOUBLE_EQ(c.y, g.y) << g.line;
        EXPECT_EQ(c.count, g.count) << g.line;
        EXPECT_EQ(c.row, g.row) << g.line;
        EXPECT_EQ(c.seed, g.seed) << g.line;
    }
}

// The table test checks that text is just 'AI'. The piece list goes to pieces, which is empty when
// the line has none, and the double blank between two pieces shrinks to one.
TEST(ScriptParser, LoadKeepsAPositionOfItsOwn) {
    const auto plain = c3d::headless::ParseLine("load Local", 1);
    ASSERT_TRUE(plain.command.has_value());
    EXPECT_EQ(plain.command->pieces, "");
    const auto placed = c3d::headless::ParseLine("load AI w@2,2  b@3,3", 1);
    ASSERT_TRUE(placed.command.has_value()) << placed.error;
    EXPECT_EQ(placed.command->pieces, "w@2,2 b@3,3");
}

TEST(ScriptParser, BlankAndCommentLinesAreNothing) {
    // The lone carriage return is what remains of an empty line in a CRLF file once the newline is
    // cut off.
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        const auto r = c3d::headless::ParseLine(line, 1);
        EXPECT_TRUE(r.error.empty()) << line;
        EXPECT_FALSE(r.command.has_value()) << line;
    }
}

struct BadLine {
    const char* line;
    const char* says;  // part of the error
};
// Too few or too many words give the usage text, even where the words present are valid. Several
// values sit just past a limit: 2147483648 is one above the largest 32-bit integer, 100001 one
// above the frame limit, and 1e39 fits a double but not a float, whose maximum is about 3.4e38.
const BadLine kBadLines[] = {
    {"jump 3", "unknown command 'jump'"},
    {"Frames 3", "unknown command 'Frames'"},
    {"frames", "usage: frames N"},
    {"frames 3 4", "usage: frames N"},
    {"frames -1", "not a whole number"},
    {"frames 2.5", "not a whole number"},
    {"frames 99999999999", "not a whole number"},
    {"seconds soon", "not a number of seconds"},
    {"seconds -1", "not a number of seconds"},
    {"seconds nan", "not a number of seconds"},
    {"seconds inf", "not a number of seconds"},
    {"tap 10", "usage: tap X Y"},
    {"tap ten 10", "must be numbers"},
    {"tap-object", "usage: tap-object NAME"},
    {"tap-square 8", "usage: tap-square C R"},
    {"tap-square -1 0", "from 0 to 15"},
    {"tap-square 1.5 2", "from 0 to 15"},
    {"tap-square 16 0", "from 0 to 15"},
    {"key", "usage: key NAME"},
    {"set-int volume", "usage: set-int KEY V"},
    {"set-int volume loud", "not a 32-bit whole number"},
    {"set-int volume 2147483648", "not a 32-bit whole number"},
    {"set-int \"\" 1", "key must not be empty"},
    {"set-float brightness", "usage: set-float KEY V"},
    {"set-float brightness dim", "not a 32-bit float"},
    {"set-float brightness 1e39", "not a 32-bit float"},
    {"set-float \"\" 1", "key must not be empty"},
    {"set-string name", "usage: set-string KEY V"},
    {"seed -3", "not a whole number"},
    {"load", "usage: load SLOT|NAME"},
    {"load Main Menu", "usage: load SLOT|NAME"},
    {"load AI w@2,2 b@8,3", "'w@2,2 b@8,3' is not a list of pieces"},
    {"load AI w@2,2 x@3,3", "is not a list of pieces"},
    {"dump a b", "usage: dump [TAG]"},
    {"screenshot", "usage: screenshot PATH"},
    {"quit now", "usage: quit"},
    {"expect-text ResultWhite", "usage: expect-text NAME TEXT"},
    {"expect-log \"unterminated", "unterminated quoted word"},
    {"expect-log \"a\"b", "followed by a blank"},
    {"drag 1 2 3 4", "usage: drag X1 Y1 X2 Y2 FRAMES"},
    {"drag 1 2 3 4 5 6", "usage: drag X1 Y1 X2 Y2 FRAMES"},
    {"drag 1 two 3 4 5", "drag: 'two' is not a number"},
    {"drag 1 2 3 4 0", "drag: FRAMES '0' is not a whole number from 1 to 100000"},
    {"drag 1 2 3 4 2.5", "FRAMES '2.5'"},
    {"drag 1 2 3 nan 5", "'nan' is not a number"},
    {"wheel", "usage: wheel N"},
    {"wheel up", "wheel: 'up' is not a number of scroll units"},
    {"wheel 20000", "from -10000 to 10000"},
    {"touch-tap 1", "usage: touch-tap X Y"},
    {"touch-drag 1 2 3 4 100001", "from 1 to 100000"},
    {"pinch 1 2 3 4", "usage: pinch X Y D1 D2 FRAMES"},
    {"pinch 640 360 0 100 5", "finger distances must be above 0"},
    {"pinch 640 360 100 -1 5", "finger distances must be above 0"},
    {"twist 640 360 100 0 5", "usage: twist X Y D A1 A2 FRAMES"},
    {"twist 640 360 0 0 10 5", "finger distance must be above 0"},
    {"twist 640 360 100 0 inf 5", "'inf' is not a number"},
    {"expect-widget Slider value", "usage: expect-widget NAME"},
    {"expect-widget Slider colour red", "'colour' is not one of pressable, shown, text, value"},
    {"expect-widget Slider pressable yes", "pressable is true or false, not 'yes'"},
    {"expect-scene", "usage: expect-scene NAME|SLOT"},
};

TEST(ScriptParser, BadLinesSayWhatIsWrong) {
    for (const BadLine& b : kBadLines) {
        const auto r = c3d::headless::ParseLine(b.line, 1);
        EXPECT_FALSE(r.command.has_value()) << b.line;
        // Matching a part leaves the rest of the wording free, and an empty error fails too,
        // because it contains none of these texts.
        EXPECT_NE(r.error.find(b.says), std::string::npos) << b.line << " gave: " << r.error;
    }
}

// The bad line is the fourth because the comment and the blank line are counted as well. One
// refused line means no script at all, although 'load 1' before it is valid.
TEST(ScriptParser, ScriptErrorNamesSourceAndLine) {
    std::istringstream in("# start\nload 1\n\nframes ten\nquit\n");
    const auto r = c3d::headless::ParseScript(in, "game.txt");
    EXPECT_FALSE(r.script.has_value());
    // With position 0, rfind can match at the very start alone, so this tests a prefix.
    EXPECT_EQ(r.error.rfind("game.txt:4: frames:", 0), 0u) << r.error;
}

TEST(ScriptParser, ScriptKeepsCommandsInOrderWithTheirLines) {
    std::istringstream in("load 1\n# wait\nseconds 2\r\ndump\n");
    const auto r = c3d::headless::ParseScript(in, "-");
    ASSERT_TRUE(r.script.has_value()) << r.error;
    ASSERT_EQ(r.script->commands.size(), 3u);
    EXPECT_EQ(r.script->commands[0].kind, CommandKind::Load);
    EXPECT_EQ(r.script->commands[1].kind, CommandKind::Seconds);
    EXPECT_EQ(r.script->commands[1].line, 3);
    EXPECT_EQ(r.script->commands[2].line, 4);
}

}  // namespace
