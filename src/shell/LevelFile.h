#pragma once
// A challenge level's file (data/levels/levelNN.txt): what the level is called, the goal shown
// to the player, the mode controller, the computer's search depth, the level a White win
// unlocks, an optional time limit, and the starting position as a board diagram. Lines:
//
//   # a comment (also after a value or a board row)
//   title: Two last men              short: it labels the level's button
//   goal: Capture both black men     one line, shown in the level
//   controller: computer             the only controller a level has today: you play White
//   depth: 1                         the computer's search depth, 1 to 8
//   unlocks: 2                       the level a White win here unlocks, 1 to 15
//   time: 90                         optional: seconds to win in, 10 to 3600
//   board:                           then eight rows, Black's back row (row 7) first
//   . b . b . b . b                  eight cells a row, separated by blanks:
//   ...                              . empty, w/b a white/black man, W/B a white/black queen
//   w . w . w . w .                  row 0, White's back row; column 0 on the left
//
// Pieces stand only on the playing squares (column and row of equal parity); each side needs
// at least one. The file is outside input: anything else is an error naming the file and line.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace c3d::shell {

struct LevelPiece {
    std::string name;  // "WhitePawn", "BlackPawn", "WhiteQueen", "BlackQueen"
    int column = 0;
    int row = 0;
    friend bool operator==(const LevelPiece&, const LevelPiece&) = default;
};

struct LevelDefinition {
    std::string title;
    std::string goal;
    std::string controller;  // "computer"
    int depth = 1;
    int unlocks = 0;
    std::optional<float> timeLimit;  // seconds
    std::vector<LevelPiece> pieces;  // row 7 first, left to right
};

struct LevelParse {
    std::optional<LevelDefinition> level;
    std::string error;  // "source:line: what is wrong" when level is empty
};

[[nodiscard]] LevelParse ParseLevel(std::istream& in, const std::string& source);
// The file at `path`; an unreadable file is an error naming it.
[[nodiscard]] LevelParse ReadLevelFile(const std::filesystem::path& path);

inline constexpr int kMaxLevelDepth = 8;

}  // namespace c3d::shell
