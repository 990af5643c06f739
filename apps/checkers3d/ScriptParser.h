#pragma once
// The headless runner's script language: one command a line, words separated by blanks, a
// word in double quotes may hold blanks (\" \\ and \n inside), a word starting with '#' begins
// a comment. docs/headless.md describes every command.
//
// Scripts are outside input: every line is parsed into a command or a clear error naming the
// line; nothing of a malformed script runs.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace c3d::headless {

enum class CommandKind {
    Load,        // text: slot number or scene name; pieces: a position of its own (or empty)
    Frames,      // count
    Seconds,     // x: seconds of frames
    Tap,         // x, y: screen pixels, bottom-left origin
    TapObject,   // text: object name
    TapSquare,   // count: column, row
    Key,         // text: key name (press and release)
    Hold,        // text: key name
    Release,     // text: key name
    SetInt,      // key, count
    SetFloat,    // key, x: a 32-bit float
    SetString,   // key, text
    Seed,        // seed
    Dump,        // text: tag filter (empty: every object)
    Screenshot,  // text: output path
    ExpectLog,   // text: the log line
    ExpectText,  // key: object name; text: what its label must show
    ExpectWidget,  // text: widget's object name, key: property, y unused; value in `expected`
    ExpectScene,   // text: scene name or slot number
    Quit,
    Position,    // text: a FEN ("W:W21,22:B1,K9"): the loaded play scene again, on that position
    // Gestures, through the input queues a device feeds:
    Drag,        // x, y -> x2, y2 over count frames: primary button held
    Wheel,       // x: scroll units (up is positive)
    TouchTap,    // x, y: one finger down and up
    TouchDrag,   // x, y -> x2, y2 over count frames: one finger
    Pinch,       // two fingers about (x, y) on a level line, from `from` to `to` pixels apart
    Twist,       // two fingers `distance` apart about (x, y), their line turned from `from` to `to` degrees
    WaitLog,     // count: frames at most; text: the log line (a final '*': its beginning)
    WaitFile,    // count: frames at most; text: the path of a file that must exist
    Type,        // key: a text field's object name; text: what is typed into it
};

[[nodiscard]] std::string_view toString(CommandKind kind);

struct Command {
    CommandKind kind = CommandKind::Quit;
    int line = 0;  // 1-based line of the script
    std::string text;
    std::string key;
    std::string pieces;  // load: the pieces the play scene places instead of its start
    double x = 0.0;  // a screen point (tap, a stroke's start, a gesture's centre); seconds; wheel units
    double y = 0.0;
    double x2 = 0.0;  // drag, touch-drag: the end point
    double y2 = 0.0;
    double from = 0.0;  // pinch: finger distances in pixels; twist: angles in degrees
    double to = 0.0;
    double distance = 0.0;  // twist: the distance between the fingers
    std::int64_t count = 0;
    std::int64_t row = 0;
    std::uint64_t seed = 0;
    std::string expected;  // expect-widget: the value the property must have
};

// One line: a command, nothing (blank or comment), or an error saying what is wrong.
struct LineResult {
    std::optional<Command> command;
    std::string error;  // empty when the line is sound
};
[[nodiscard]] LineResult ParseLine(std::string_view line, int lineNumber);

struct Script {
    std::string source;  // file name or "-" for standard input
    std::vector<Command> commands;
};

// Every line of the stream; on the first bad line, an error "source:line: what is wrong".
struct ScriptResult {
    std::optional<Script> script;
    std::string error;
};
[[nodiscard]] ScriptResult ParseScript(std::istream& in, const std::string& source);

// Limits that keep a mistyped number from hanging a run.
inline constexpr std::int64_t kMaxFrames = 10'000'000;
inline constexpr double kMaxSeconds = 100'000.0;
inline constexpr std::int64_t kMaxSquare = 15;
inline constexpr std::int64_t kMaxGestureFrames = 100'000;
inline constexpr double kMaxWheel = 10'000.0;
inline constexpr double kMaxPixel = 1'000'000.0;

}  // namespace c3d::headless
