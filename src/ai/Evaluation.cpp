/*
 * Grades a man's advance by bands of rows; Black's limits mirror White's through cell 34 - i, so
 * 16 pairs with 18 and 25 with 9.
 */
#include "ai/Evaluation.h"

#include "ai/Constants.h"

namespace c3d::ai {

float Evaluation::AdvanceStep(int code, int cell) {
    if (code == Constants::WhitePawnNumber) {
        if (cell <= 3) return 2.0f;
        if (cell <= 16) return 1.5f;
        if (cell <= 25) return 1.0f;
        return 0.0f;
    }
    if (code == Constants::BlackPawnNumber) {
        if (cell >= 31) return 2.0f;
        if (cell >= 18) return 1.5f;
        if (cell >= 9) return 1.0f;
        return 0.0f;
    }
    return 0.0f;
}

}  // namespace c3d::ai
