#pragma once
// Everything that makes up a position on the board of a play scene, so that a game can be taken
// back (undo, redo) or resumed exactly: the pieces (kind and square), the grid, both scores, the
// capture flags, the count of quiet moves for the draw rule and the side to move.
//
// Restoring goes through the board's own operations: pieces that stand where they should are
// kept; others are moved there or removed; missing ones are made by the scene's piece maker
// (the same one the scene was built with); then FillArrayg_pawns rebuilds the grid,
// RestoreScores sets the scores and their labels, and the flags, the quiet count and the side
// to move are set. The selection, the markers and the computer's path lines go.
#include <functional>
#include <string>
#include <vector>

#include "board/PawnGrid.h"
#include "comforts/PlayRules.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace c3d {
class Board;
}

namespace c3d::comforts {

struct PieceState {
    std::string name;  // "WhitePawn", "BlackPawn", "WhiteQueen", "BlackQueen"
    Square square;
    float height = 0.35f;  // world y: a man placed without animation stands lower
    friend bool operator==(const PieceState&, const PieceState&) = default;
};

struct BoardState {
    std::vector<PieceState> pieces;  // by square: column, then row
    int whiteScore = 0;
    int blackScore = 0;
    bool b_kill = false;
    bool a_kill = false;
    int quietMoves = 0;
    std::string sideToMove = "White";
    friend bool operator==(const BoardState&, const BoardState&) = default;
};

// Makes a piece object of a kind at a world position (the scene builder's MakePiece).
using PieceMaker = std::function<engine::GameObject&(engine::Scene&, const std::string& name, const glm::vec3& position)>;

[[nodiscard]] BoardState CaptureBoardState(const Board& board);
void RestoreBoardState(Board& board, const BoardState& state, const PieceMaker& makePiece);

// The same position in the notation's terms, and back. The capture flags of a position made
// from a TurnState are what the controllers leave after such a move: a kept turn has both set;
// otherwise a_kill is clear and b_kill says whether the side to move can capture.
[[nodiscard]] TurnState TurnStateOf(const BoardState& state);
[[nodiscard]] BoardState BoardStateOf(const TurnState& state, int quietMoves);

}  // namespace c3d::comforts
