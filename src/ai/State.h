#pragma once
// A node of the literal search: the position after the move that leads here, that move, and the
// node's value.
#include <optional>
#include <vector>

#include "ai/CompactPosition.h"

namespace c3d::ai {

class State {
public:
    // Takes iPawns as the node's position (moved, not copied). Without a move array the node
    // is a search root and holds fourteen zeros.
    explicit State(Cells iPawns, std::optional<std::vector<int>> iMoves = std::nullopt);

    Cells i_pawns1D;           // the position after the move
    std::vector<int> i_moves;  // [from, to], or [from, landing 1, ..., -1 ...] (15 cells)
    bool b_player = false;     // the value was computed from White's side
    float f_value = 0.0f;      // 0 until computed or set

    [[nodiscard]] float GetValue() const { return f_value; }
    void SetValue(float fValue) { f_value = fValue; }

    // Static value seen from Evaluation::s_viewer.
    void CountValue();
    // Static value seen from White's side when whiteView, else from Black's.
    void CountValue(bool whiteView);

    [[nodiscard]] float CalculateDifferencesInNumberOfPawns() const;
    [[nodiscard]] float EdgeFunction(int i) const;
    [[nodiscard]] float QueenDistaceFunction(int i) const;
    // A fourth per-man term kept at 0 (a hook for, e.g., a man with a capture at hand).
    [[nodiscard]] float CheckBeating(int i) const;
};

}  // namespace c3d::ai
