/*
 * Looks for a man of the side that can step or jump and stops at the first one found.
 */
#include "board/MoveRules.h"

#include <string>

namespace c3d {

bool HasLegalMove(const PawnGrid& grid, std::string_view side) {
    const std::string man = std::string(side) + "Pawn";
    const std::string enemyTag = std::string(side == "White" ? "Black" : "White") + "Pawn";
    for (int c = 0; c < kBoardSize; ++c) {
        for (int r = 0; r < kBoardSize; ++r) {
            const engine::GameObject* piece = PieceAt(grid, {c, r});
            if (!piece || piece->name() != man) continue;  // queens and the enemy's pieces
            for (auto [dc, dr] : {std::pair{-1, -1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{1, 1}}) {
                if (IsInside(c + dc, r + dr) && !PieceAt(grid, {c + dc, r + dr})) return true;
                // A landing square on the board implies the neighbour is on it too, so both
                // lookups below stay in range; from column 6 going right, landing on 8 is skipped
                // here.
                if (!IsInside(c + 2 * dc, r + 2 * dr)) continue;
                const engine::GameObject* neighbour = PieceAt(grid, {c + dc, r + dr});
                // The enemy is matched by tag, not name, so a queen can be jumped too.
                if (neighbour && neighbour->tag() == enemyTag && !PieceAt(grid, {c + 2 * dc, r + 2 * dr}))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace c3d
