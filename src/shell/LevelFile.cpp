/*
 * Turns a level's text into a LevelDefinition, or into one error at the first problem found.
 * ParseLevel goes line by line in two modes: key lines, and the eight board rows that follow
 * "board:". Checks that need the whole file, such as missing keys and a piece for each side, come
 * after the loop. ReadLevelFile only opens the file and passes its path on as the name used in
 * errors.
 */
#include "shell/LevelFile.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <sstream>

namespace c3d::shell {

namespace {

// The carriage return is in the set so that files with Windows line ends parse the same.
std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// The line without its comment.
std::string Content(const std::string& line) {
    // The first '#' ends the content wherever it stands, so a title or goal cannot contain one.
    const auto hash = line.find('#');
    return Trim(hash == std::string::npos ? line : line.substr(0, hash));
}

// The number must fill the whole text: "90" passes, while "90s", "+5" and a value too big for int
// give nothing. A minus sign is accepted here and left to the callers' range checks.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Null marks a letter that is no piece; the parser uses that to check cells too.
const char* PieceName(char c) {
    switch (c) {
        case 'w': return "WhitePawn";
        case 'b': return "BlackPawn";
        case 'W': return "WhiteQueen";
        case 'B': return "BlackQueen";
        default: return nullptr;
    }
}

}  // namespace

LevelParse ParseLevel(std::istream& in, const std::string& source) {
    LevelDefinition level;
    auto fail = [&source](int line, const std::string& what) {
        return LevelParse{std::nullopt, source + ":" + std::to_string(line) + ": " + what};
    };
    // Indexed in step with kKeys, so the order of both must stay the same.
    bool seen[7] = {};  // title goal controller depth unlocks time board
    constexpr const char* kKeys[] = {"title", "goal", "controller", "depth", "unlocks", "time", "board"};
    // It is -1 before the board and 0 after its last row; both mean key lines, so keys may also
    // follow the board.
    int boardRowsLeft = -1;  // rows still to come after "board:"
    int number = 0;
    std::string raw;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = Content(raw);
        // While rows are due, any line with content is read as a row, even one that looks like a
        // key.
        if (boardRowsLeft > 0) {
            if (line.empty()) continue;  // blank and comment lines may sit between rows
            // Rows arrive from the top: with 8 left this is row 7, with 1 left row 0.
            const int row = boardRowsLeft - 1;
            std::istringstream cells(line);
            std::string cell;
            int column = 0;
            while (cells >> cell) {
                // Checked before the cell is used, so a ninth cell never becomes a piece in column
                // 8.
                if (column == 8) return fail(number, "a board row has eight cells, this one more");
                if (cell.size() != 1 || (cell[0] != '.' && !PieceName(cell[0])))
                    return fail(number, "'" + cell + "' is no cell: use . w b W B");
                if (cell[0] != '.') {
                    // Column 1 in row 7 sums to 8 and is a playing square; column 0 in row 7 sums
                    // to 7 and is refused.
                    if ((column + row) % 2 != 0)
                        return fail(number, "the piece in column " + std::to_string(column) +
                                                " stands on a light square (pieces stand where column and row are both even or both odd)");
                    level.pieces.push_back({PieceName(cell[0]), column, row});
                }
                ++column;
            }
            if (column != 8) return fail(number, "a board row has eight cells, this one " + std::to_string(column));
            --boardRowsLeft;
            continue;
        }
        if (line.empty()) continue;
        // Only the first colon splits, so "goal: Win: fast" keeps "Win: fast" as its value.
        const auto colon = line.find(':');
        if (colon == std::string::npos) return fail(number, "expected 'key: value', got '" + line + "'");
        const std::string key = Trim(line.substr(0, colon));
        const std::string value = Trim(line.substr(colon + 1));
        int k = -1;
        for (int i = 0; i < 7; ++i)
            if (key == kKeys[i]) k = i;
        if (k < 0) return fail(number, "unknown key '" + key + "' (keys: title, goal, controller, depth, unlocks, time, board)");
        if (seen[k]) return fail(number, "'" + key + "' is given twice");
        seen[k] = true;
        if (key == "board") {
            // This must come before the empty-value check below, as the board is the one key that
            // needs an empty value.
            if (!value.empty()) return fail(number, "the board's rows go on the lines after 'board:'");
            boardRowsLeft = 8;
        } else if (value.empty()) {
            return fail(number, "'" + key + "' has no value");
        } else if (key == "title") {
            if (value.size() > 24) return fail(number, "the title is longer than 24 characters (it labels a button)");
            level.title = value;
        } else if (key == "goal") {
            if (value.size() > 60) return fail(number, "the goal is longer than 60 characters (one line on the screen)");
            level.goal = value;
        } else if (key == "controller") {
            if (value != "computer") return fail(number, "controller '" + value + "' is unknown (a level has: computer)");
            level.controller = value;
        } else {
            // The keys left are depth, unlocks and time, all whole numbers; time falls to the last
            // branch.
            const auto n = WholeNumber(value);
            if (key == "depth") {
                if (!n || *n < 1 || *n > kMaxLevelDepth)
                    return fail(number, "depth '" + value + "' is not a whole number from 1 to " + std::to_string(kMaxLevelDepth));
                level.depth = *n;
            } else if (key == "unlocks") {
                if (!n || *n < 1 || *n > 15) return fail(number, "unlocks '" + value + "' is not a level from 1 to 15");
                level.unlocks = *n;
            } else {
                if (!n || *n < 10 || *n > 3600) return fail(number, "time '" + value + "' is not a whole number of seconds from 10 to 3600");
                level.timeLimit = static_cast<float>(*n);
            }
        }
    }
    // Tested first, so a read that broke off is not reported as a short board or a missing key.
    if (in.bad()) return fail(number, "cannot be read");
    // With 3 rows left the message says 5 rows. When "board:" never came the count is -1, and the
    // missing key is reported below.
    if (boardRowsLeft > 0)
        return fail(number, "the board has " + std::to_string(8 - boardRowsLeft) + " rows; it needs eight");
    // Index 5 is time, the one optional key.
    for (int i = 0; i < 7; ++i)
        if (!seen[i] && i != 5) return fail(number, std::string("'") + kKeys[i] + ":' is missing");
    bool white = false, black = false;
    // The name's prefix picks which flag to set, so a queen counts for its side as much as a pawn.
    for (const LevelPiece& p : level.pieces) (p.name.rfind("White", 0) == 0 ? white : black) = true;
    if (!white || !black) return fail(number, std::string("the board has no ") + (white ? "black" : "white") + " piece");
    return {std::move(level), {}};
}

LevelParse ReadLevelFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return {std::nullopt, path.string() + ": cannot be read"};
    return ParseLevel(in, path.string());
}

}  // namespace c3d::shell
