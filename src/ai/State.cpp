/*
 * Scores a position by adding up a value for each man and subtracting one side's sum from the
 * other's. CountValue stores the viewing side and then the result, while the helper methods supply
 * the terms for a single cell. Float rounding makes the order of the additions part of the result.
 */
#include "ai/State.h"

#include "ai/Evaluation.h"

namespace c3d::ai {

State::State(Cells iPawns, std::optional<std::vector<int>> iMoves)
    : i_pawns1D(std::move(iPawns)),
      i_moves(iMoves ? std::move(*iMoves) : std::vector<int>(14, 0)) {}

void State::CountValue() { CountValue(Evaluation::ViewerIsWhite()); }

void State::CountValue(bool whiteView) {
    // Set before the calculation, which reads b_player to choose the sign.
    b_player = whiteView;
    f_value = CalculateDifferencesInNumberOfPawns();
}

float State::CalculateDifferencesInNumberOfPawns() const {
    float white = 0.0f;
    float black = 0.0f;
    for (int i = 0; i < kCellCount; ++i) {
        const int code = i_pawns1D[static_cast<std::size_t>(i)];
        // Queens, empty cells and padding get no sum and are skipped, so they add nothing to the
        // value.
        float* sum = code == Constants::WhitePawnNumber   ? &white
                     : code == Constants::BlackPawnNumber ? &black
                                                          : nullptr;
        if (sum == nullptr) continue;
        // One rounding to float after each addition, in this order.
        *sum = *sum + 1.0f;
        *sum = *sum + EdgeFunction(i);
        *sum = *sum + QueenDistaceFunction(i);
        *sum = *sum + CheckBeating(i);
    }
    // Sums of 12.5 for White and 11 for Black give 1.5 from White's side and -1.5 from Black's.
    return b_player ? white - black : black - white;
}

float State::EdgeFunction(int i) const {
    const float weight = Evaluation::kEdgeWeights[static_cast<std::size_t>(i)];
    const int code = i_pawns1D[static_cast<std::size_t>(i)];
    if (code == Constants::WhitePawnNumber || code == Constants::BlackPawnNumber) {
        return weight * Evaluation::kEdgeFactor;
    }
    return weight;
}

float State::QueenDistaceFunction(int i) const {
    const int code = i_pawns1D[static_cast<std::size_t>(i)];
    if (code != Constants::WhitePawnNumber && code != Constants::BlackPawnNumber) return 0.0f;
    return Evaluation::AdvanceStep(code, i) * Evaluation::kAdvanceFactor;
}

float State::CheckBeating(int /*i*/) const { return 0.0f; }

}  // namespace c3d::ai
