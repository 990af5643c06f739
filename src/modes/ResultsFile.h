#pragma once
// The trials' results file "wyniki.csv": semicolon-separated, only ever appended to. Its first
// line is the header; then one line per finished game. Every line starts with ";" so that the
// first column is empty, and ends with the platform's line end ("\n" here).
//
//   ;DEEP WHITE; DEEP BLACK; WHITE WIN; BLACK WIN; MOVES WHITE; MOVES BLACK
//   ;5;3;1;0;40;0        White (depth 5) won after 40 moves of both sides
//   ;3;4;0;0;0;0         a draw
//
// The winner's move column holds the moves of both sides together; the loser's holds 0.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Files;
struct FileResult;
}  // namespace engine

namespace c3d::modes {

inline constexpr std::string_view kResultsFileName = "wyniki.csv";
inline constexpr std::string_view kResultsHeader =
    ";DEEP WHITE; DEEP BLACK; WHITE WIN; BLACK WIN; MOVES WHITE; MOVES BLACK";
inline constexpr std::string_view kLineEnd = "\n";

enum class Outcome { WhiteWins, BlackWins, Draw };

// One result line, field by field.
struct GameResult {
    int deepWhite = 0;
    int deepBlack = 0;
    int whiteWin = 0;
    int blackWin = 0;
    int whiteMoves = 0;
    int blackMoves = 0;

    [[nodiscard]] Outcome outcome() const {
        if (whiteWin != 0) return Outcome::WhiteWins;
        if (blackWin != 0) return Outcome::BlackWins;
        return Outcome::Draw;
    }
    friend bool operator==(const GameResult&, const GameResult&) = default;
};

// The result line of an outcome as the trials write it; moves = moves of both sides in the game.
[[nodiscard]] GameResult MakeResult(int deepWhite, int deepBlack, Outcome outcome, int moves);

// The header line with its line end.
[[nodiscard]] std::string HeaderLine();
// ";w;b;ww;bw;mw;mb" and the line end.
[[nodiscard]] std::string FormatResultLine(const GameResult& result);

// Appends one result line to "wyniki.csv" in the files' folder. A new (or empty) file gets its
// header in the same write as the first line, so a failed append leaves nothing behind: no half
// line, no file with a header alone. The reason comes back when it fails.
[[nodiscard]] engine::FileResult AppendResult(const engine::Files& files, const GameResult& result);

// A line of the file that is not a header, a result line or empty.
struct ResultsParseError {
    std::size_t line = 0;  // 1-based
    std::string reason;
};

// The longest results file that is read: a whole series is about 12 KB, so this holds over a
// thousand series joined; anything longer is not a results file.
inline constexpr std::uintmax_t kMaxResultsFileBytes = std::uintmax_t{16} << 20;

// The whole text of a file, or why it cannot be read: it must be a regular file (not a folder,
// a device or a pipe) of at most `limit` bytes.
struct FileText {
    std::optional<std::string> text;
    std::string error;  // "cannot read "<path>": why" / ""<path>" is a folder" / ...
};
[[nodiscard]] FileText ReadResultsFile(const std::filesystem::path& path,
                                       std::uintmax_t limit = kMaxResultsFileBytes);

// Reads a whole results file. Accepts "\n" and "\r\n" line ends, header lines (also in the
// middle, where two files were joined) and empty lines. A result line must have exactly the six
// fields as whole decimal numbers: depths 0..99, win flags 0 or 1 and not both 1, move counts
// 0 or more. The first line that breaks this is the error; a field it names is quoted short.
[[nodiscard]] std::variant<std::vector<GameResult>, ResultsParseError> ParseResults(
    std::string_view text);

}  // namespace c3d::modes
