/*
 * Turns script text into a list of checked commands. ParseScript reads line by line and stops at
 * the first error; ParseLine splits a line into words, finds the command in kCommandForms and
 * checks its arguments in one switch. Number ranges, FENs and piece lists are checked here, so
 * such mistakes are reported with their line before any command of the script runs. Scene, object
 * and file names are passed on as text without being looked up.
 */
#include "ScriptParser.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "comforts/Fen.h"
#include "engine/QuotedText.h"
#include "scenes/PlayScene.h"

namespace c3d::headless {

namespace {

// When error is set, words may still hold what was split before the fault; ParseLine tests error
// first and drops them.
struct Words {
    std::vector<std::string> words;
    std::string error;
};

// Splits at blanks, tabs and carriage returns, so lines ending in CR LF work too. Double quotes
// keep blanks inside a word: tap-object "Red King" # note gives the two words tap-object and Red
// King.
Words SplitWords(std::string_view line) {
    Words out;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // This is reached only where a word would start, so a # inside a word is an ordinary
        // character: a#b is one word.
        if (c == '#') break;  // a comment runs to the end of the line
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // Only a quote, a backslash and n can be escaped. Before another character the
                // backslash stays in the word, so "a\tb" keeps both the backslash and the t. The
                // size test keeps a backslash at the end of the line from reading past it; that
                // word is then reported as unterminated.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                    continue;
                }
                if (q == '\\' && i < line.size() && line[i] == 'n') {  // a line break (two-line labels)
                    word += '\n';
                    ++i;
                    continue;
                }
                word += q;
            }
            if (!closed) {
                out.error = "unterminated quoted word";
                return out;
            }
            // Text glued to a closing quote, as in "a"b, is an error rather than two words or one
            // joined word. This also covers a # right after the quote.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                out.error = "a quoted word must be followed by a blank";
                return out;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // A quoted "" arrives here as an empty word and counts as an argument, which lets a script
        // give an empty value.
        out.words.push_back(std::move(word));
    }
    return out;
}

// The whole word must be the number: from_chars stops at the first character that does not fit,
// and the ptr test rejects such a rest. "-5" passes; "+5", "5.0" and "12x" do not, and a value
// beyond 64 bits fails through ec.
std::optional<std::int64_t> ParseInteger(const std::string& word) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || word.empty()) return std::nullopt;
    return value;
}

// Needed beside ParseInteger for values above the signed range, up to 18446744073709551615. A
// minus sign is refused, so "-1" does not wrap round to a huge number.
std::optional<std::uint64_t> ParseUnsigned(const std::string& word) {
    std::uint64_t value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || word.empty()) return std::nullopt;
    return value;
}

// Exponents are accepted, so "1e3" is 1000. from_chars also reads "inf" and "nan"; the isfinite
// test removes them, because a NaN would pass the range checks in ParseLine, whose comparisons
// would all be false.
std::optional<double> ParseNumber(const std::string& word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || word.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Puts one blank between words, however many the script had; blanks inside a quoted word are kept.
// When first is past the end the result is empty, which is how load finds that no pieces were
// given.
std::string JoinFrom(const std::vector<std::string>& words, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (i > first) out += ' ';
        out += words[i];
    }
    return out;
}

// One row ties a command's script name to its kind and to the usage text shown when its arguments
// are wrong.
struct CommandForm {
    std::string_view name;
    CommandKind kind;
    std::string_view usage;
};
// ParseLine searches this table by name and toString by kind, so the order of rows does not matter
// as long as names and kinds are distinct. A new command needs a row here and a case in
// ParseLine's switch; without the case it would parse with its arguments unchecked and unstored.
constexpr CommandForm kCommandForms[] = {
    {"load", CommandKind::Load, "load SLOT|NAME [PIECES]"},
    {"frames", CommandKind::Frames, "frames N"},
    {"seconds", CommandKind::Seconds, "seconds S"},
    {"tap", CommandKind::Tap, "tap X Y"},
    {"tap-object", CommandKind::TapObject, "tap-object NAME"},
    {"tap-square", CommandKind::TapSquare, "tap-square C R"},
    {"key", CommandKind::Key, "key NAME"},
    {"hold", CommandKind::Hold, "hold NAME"},
    {"release", CommandKind::Release, "release NAME"},
    {"set-int", CommandKind::SetInt, "set-int KEY V"},
    {"set-float", CommandKind::SetFloat, "set-float KEY V"},
    {"set-string", CommandKind::SetString, "set-string KEY V"},
    {"seed", CommandKind::Seed, "seed N"},
    {"dump", CommandKind::Dump, "dump [TAG]"},
    {"screenshot", CommandKind::Screenshot, "screenshot PATH"},
    {"expect-log", CommandKind::ExpectLog, "expect-log TEXT"},
    {"expect-text", CommandKind::ExpectText, "expect-text NAME TEXT"},
    {"expect-widget", CommandKind::ExpectWidget, "expect-widget NAME pressable|shown|text|value EXPECTED"},
    {"expect-scene", CommandKind::ExpectScene, "expect-scene NAME|SLOT"},
    {"quit", CommandKind::Quit, "quit"},
    {"position", CommandKind::Position, "position FEN"},
    {"drag", CommandKind::Drag, "drag X1 Y1 X2 Y2 FRAMES"},
    {"wheel", CommandKind::Wheel, "wheel N"},
    {"touch-tap", CommandKind::TouchTap, "touch-tap X Y"},
    {"touch-drag", CommandKind::TouchDrag, "touch-drag X1 Y1 X2 Y2 FRAMES"},
    {"pinch", CommandKind::Pinch, "pinch X Y D1 D2 FRAMES"},
    {"twist", CommandKind::Twist, "twist X Y D A1 A2 FRAMES"},
    {"wait-log", CommandKind::WaitLog, "wait-log FRAMES TEXT"},
    {"wait-file", CommandKind::WaitFile, "wait-file FRAMES PATH"},
    {"type", CommandKind::Type, "type NAME TEXT"},
};

LineResult Fail(std::string what) { return LineResult{std::nullopt, std::move(what)}; }

// A word of the script repeated in a message: short, escaped, in single quotes.
std::string Echo(std::string_view word) { return engine::Quoted(word, engine::kQuotedLimit, '\''); }

// The first `count` numbers after a gesture's name, or the reason they are not numbers.
std::optional<std::vector<double>> GestureNumbers(const std::vector<std::string>& w, std::size_t count,
                                                  std::string& error) {
    // With too few words this returns a shorter list and no error. ParseLine indexes the result
    // directly, so it must check the word count before calling.
    std::vector<double> out;
    for (std::size_t i = 1; i <= count && i < w.size(); ++i) {
        const auto v = ParseNumber(w[i]);
        if (!v) {
            error = w[0] + ": " + Echo(w[i]) + " is not a number";
            return std::nullopt;
        }
        out.push_back(*v);
    }
    return out;
}

// A gesture's frame count: its last word, a whole number from 1 up.
std::optional<std::int64_t> GestureFrames(const std::vector<std::string>& w, std::string& error) {
    // Takes the last word whatever it is; the word count checked beforehand makes sure that it is
    // FRAMES and not a coordinate.
    const auto n = ParseInteger(w.back());
    if (!n || *n < 1 || *n > kMaxGestureFrames) {
        error = w[0] + ": FRAMES " + Echo(w.back()) + " is not a whole number from 1 to " + std::to_string(kMaxGestureFrames);
        return std::nullopt;
    }
    return n;
}

}  // namespace

// The views point at string literals and stay valid for the whole run.
std::string_view toString(CommandKind kind) {
    for (const CommandForm& s : kCommandForms)
        if (s.kind == kind) return s.name;
    return "?";
}

// There are three outcomes: a command, an error, or neither for a line that is blank or holds just
// a comment. Callers must test the error first and then whether there is a command. lineNumber is
// stored in the command for later messages and does not appear in the errors returned here.
LineResult ParseLine(std::string_view line, int lineNumber) {
    Words split = SplitWords(line);
    if (!split.error.empty()) return Fail(split.error);
    const std::vector<std::string>& w = split.words;
    if (w.empty()) return {};

    const CommandForm* form = nullptr;
    for (const CommandForm& s : kCommandForms)
        if (w[0] == s.name) form = &s;
    if (!form) return Fail("unknown command " + Echo(w[0]));

    // One flat struct serves all kinds, so fields change meaning with the kind: count is a number
    // of frames, a column or an integer setting, and x is a pixel, seconds, a float setting or
    // scroll units. Code that reads a command has to look at kind first.
    Command c;
    c.kind = form->kind;
    c.line = lineNumber;
    const std::size_t args = w.size() - 1;
    const std::string usage = "usage: " + std::string(form->usage);
    auto needs = [&](std::size_t n) { return args == n; };

    switch (c.kind) {
        case CommandKind::Load:
            // The rest of the line, when given, is a position of the scene's own.
            if (args == 0) return Fail(usage);
            c.text = w[1];
            // For "load 2 w@2,2 b@3,3" the text is "2" and pieces is "w@2,2 b@3,3". ParsePieces
            // only checks them here; the command carries the string.
            c.pieces = JoinFrom(w, 2);
            if (!c.pieces.empty() && !scenes::ParsePieces(c.pieces))
                return Fail("load: " + Echo(c.pieces) + " is not a list of pieces such as w@2,2 b@3,3 WQ@7,7 BQ@0,0 (" +
                            usage + ")");
            break;
        case CommandKind::Screenshot:
        case CommandKind::ExpectScene:
            if (!needs(1)) return Fail(usage);
            c.text = w[1];
            break;
        case CommandKind::ExpectWidget: {
            if (args < 3) return Fail(usage);
            c.text = w[1];
            c.key = w[2];
            // An empty expected text or value has to be written as "", since three arguments are
            // required.
            c.expected = JoinFrom(w, 3);
            if (c.key != "pressable" && c.key != "shown" && c.key != "text" && c.key != "value")
                return Fail("expect-widget: " + Echo(c.key) + " is not one of pressable, shown, text, value");
            // Compared as exact strings, so "True" or "1" is refused here instead of failing to
            // match later.
            if ((c.key == "pressable" || c.key == "shown") && c.expected != "true" && c.expected != "false")
                return Fail("expect-widget: " + c.key + " is true or false, not " + Echo(c.expected));
            break;
        }
        case CommandKind::TapObject:
        case CommandKind::Key:
        case CommandKind::Hold:
        case CommandKind::Release:
        case CommandKind::ExpectLog:
            // The rest of the line is the name or text: names may hold blanks ("left shift").
            if (args == 0) return Fail(usage);
            c.text = JoinFrom(w, 1);
            break;
        case CommandKind::Dump:
            // Unlike the names above, a tag is not joined from several words. With no argument the
            // text stays empty, which stands for a dump without a tag filter.
            if (args > 1) return Fail(usage + " (quote a tag with blanks)");
            if (args == 1) c.text = w[1];
            break;
        case CommandKind::Quit:
            if (!needs(0)) return Fail(usage);
            break;
        case CommandKind::Position: {
            // The rest of the line: a FEN may have blanks around its parts.
            if (args == 0) return Fail(usage);
            c.text = JoinFrom(w, 1);
            // Parsed only as a check; the command keeps the text. The reported character counts
            // within the rejoined text, where a run of blanks has become one, so it can differ
            // from the column in the script.
            const comforts::ParsedFen fen = comforts::ParseFen(c.text);
            if (!fen.setup)
                return Fail("position: bad FEN at character " + std::to_string(fen.error.offset + 1) + ": " +
                            fen.error.message);
            break;
        }
        case CommandKind::WaitLog:
        case CommandKind::WaitFile: {
            // The frame limit first, then the text (the rest of the line).
            if (args < 2) return Fail(usage);
            const auto n = ParseInteger(w[1]);
            // A wait needs at least one frame, while the frames command below also takes 0. The
            // null test must stay first, since the others read the value.
            if (!n || *n < 1 || *n > kMaxFrames)
                return Fail(std::string(toString(c.kind)) + ": FRAMES '" + w[1] + "' is not a whole number from 1 to " + std::to_string(kMaxFrames));
            c.count = *n;
            c.text = JoinFrom(w, 2);
            break;
        }
        case CommandKind::Frames: {
            if (!needs(1)) return Fail(usage);
            const auto n = ParseInteger(w[1]);
            if (!n || *n < 0 || *n > kMaxFrames)
                return Fail("frames: " + Echo(w[1]) + " is not a whole number from 0 to " + std::to_string(kMaxFrames));
            c.count = *n;
            break;
        }
        case CommandKind::Seconds: {
            if (!needs(1)) return Fail(usage);
            const auto s = ParseNumber(w[1]);
            if (!s || *s < 0.0 || *s > kMaxSeconds)
                return Fail("seconds: " + Echo(w[1]) + " is not a number of seconds from 0 to 100000");
            c.x = *s;
            break;
        }
        case CommandKind::Tap: {
            if (!needs(2)) return Fail(usage);
            const auto x = ParseNumber(w[1]);
            const auto y = ParseNumber(w[2]);
            // Bounded so that the pixels fit a float (a finite double may not).
            if (!x || !y || std::fabs(*x) > kMaxPixel || std::fabs(*y) > kMaxPixel)
                return Fail("tap: screen coordinates must be numbers of pixels from -1000000 to 1000000");
            c.x = *x;
            c.y = *y;
            break;
        }
        case CommandKind::TapSquare: {
            if (!needs(2)) return Fail(usage);
            const auto col = ParseInteger(w[1]);
            const auto row = ParseInteger(w[2]);
            // The column travels in count and the row in row. The upper limit only bounds the
            // numbers; whether the square exists on the board is not checked here.
            if (!col || !row || *col < 0 || *row < 0 || *col > kMaxSquare || *row > kMaxSquare)
                return Fail("tap-square: column and row must be whole numbers from 0 to " + std::to_string(kMaxSquare));
            c.count = *col;
            c.row = *row;
            break;
        }
        case CommandKind::SetFloat: {
            if (!needs(2)) return Fail(usage);
            const auto v = ParseNumber(w[2]);
            // Guards a later narrowing to float: 1e39 is a fine double but beyond the largest
            // float, about 3.4e38. Tiny values pass.
            if (!v || std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max()))
                return Fail("set-float: " + Echo(w[2]) + " is not a 32-bit float");
            c.key = w[1];
            c.x = *v;
            break;
        }
        case CommandKind::SetInt: {
            if (!needs(2)) return Fail(usage);
            const auto v = ParseInteger(w[2]);
            // Parsing in 64 bits first lets 3000000000 be seen as out of range instead of being
            // cut to a wrong int.
            if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
                return Fail("set-int: " + Echo(w[2]) + " is not a 32-bit whole number");
            c.key = w[1];
            c.count = *v;
            break;
        }
        case CommandKind::Type:
        case CommandKind::ExpectText:
            // One word names the object (quote a name with blanks); the rest is the text.
            if (args < 2) return Fail(usage);
            c.key = w[1];
            c.text = JoinFrom(w, 2);
            break;
        case CommandKind::Wheel: {
            if (!needs(1)) return Fail(usage);
            const auto n = ParseNumber(w[1]);
            // Fractions and negative amounts are allowed.
            if (!n || std::fabs(*n) > kMaxWheel)
                return Fail("wheel: " + Echo(w[1]) + " is not a number of scroll units from -10000 to 10000");
            c.x = *n;
            break;
        }
        case CommandKind::TouchTap:
        case CommandKind::Drag:
        case CommandKind::TouchDrag:
        case CommandKind::Pinch:
        case CommandKind::Twist: {
            const bool tap = c.kind == CommandKind::TouchTap;
            // The number of arguments after the name, with FRAMES included for all but touch-tap:
            // twist has X Y D A1 A2 FRAMES, which makes 6, and the others have 5.
            const std::size_t wanted = tap ? 2 : c.kind == CommandKind::Twist ? 6 : 5;
            if (!needs(wanted)) return Fail(usage);
            std::string error;
            // FRAMES is left out of the numbers because it must be whole. For "pinch 400 300 100
            // 200 10" this gives 400, 300, 100 and 200, and the 10 is read below; the result is x
            // 400, y 300, from 100, to 200, count 10.
            const auto n = GestureNumbers(w, tap ? wanted : wanted - 1, error);
            if (!n) return Fail(error);
            if (!tap) {
                const auto frames = GestureFrames(w, error);
                if (!frames) return Fail(error);
                c.count = *frames;
            }
            const std::vector<double>& v = *n;
            c.x = v[0];
            c.y = v[1];
            if (c.kind == CommandKind::Drag || c.kind == CommandKind::TouchDrag) {
                c.x2 = v[2];
                c.y2 = v[3];
            } else if (c.kind == CommandKind::Pinch) {
                c.from = v[2];
                c.to = v[3];
                // At distance 0 both fingers would lie on one point and there would be no spread
                // to change.
                if (c.from <= 0.0 || c.to <= 0.0) return Fail("pinch: the finger distances must be above 0 pixels");
            } else if (c.kind == CommandKind::Twist) {
                // The distance stands before the two angles in the script, so from and to start
                // one place later than for pinch. The angles may be zero or negative.
                c.distance = v[2];
                c.from = v[3];
                c.to = v[4];
                if (c.distance <= 0.0) return Fail("twist: the finger distance must be above 0 pixels");
            }
            break;
        }
        case CommandKind::SetString:
            // An empty value is written as "", which counts as the second argument.
            if (args < 2) return Fail(usage);
            c.key = w[1];
            c.text = JoinFrom(w, 2);
            break;
        case CommandKind::Seed: {
            if (!needs(1)) return Fail(usage);
            const auto s = ParseUnsigned(w[1]);
            if (!s) return Fail("seed: " + Echo(w[1]) + " is not a whole number from 0 to 2^64-1");
            c.seed = *s;
            break;
        }
    }
    // The counts checked above already guarantee a key word, so it can be empty only when written
    // as "". Testing after the switch covers the three setting kinds in one place.
    if ((c.kind == CommandKind::SetInt || c.kind == CommandKind::SetFloat || c.kind == CommandKind::SetString) &&
        c.key.empty())
        return Fail("the settings key must not be empty");
    return LineResult{std::move(c), {}};
}

// Returns either the whole script or the first error, never a partial list. Numbering starts at 1,
// so an unknown third line in demo.txt gives "demo.txt:3: unknown command 'jump'".
ScriptResult ParseScript(std::istream& in, const std::string& source) {
    Script script;
    script.source = source;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        LineResult r = ParseLine(line, number);
        if (!r.error.empty()) return ScriptResult{std::nullopt, source + ":" + std::to_string(number) + ": " + r.error};
        // Blank and comment lines add no command but have been counted, so the numbers in messages
        // match the file.
        if (r.command) script.commands.push_back(std::move(*r.command));
    }
    // The loop ends in the same way at the end of the input and on a read error. bad() is set only
    // by the latter, so a script cut short by it is not taken for a complete one.
    if (in.bad()) return ScriptResult{std::nullopt, source + ": cannot be read"};
    return ScriptResult{std::move(script), {}};
}

}  // namespace c3d::headless
