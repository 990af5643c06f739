/*
 * Walks the 64 squares and clones a template onto twelve per side, leaving rows 3 and 4 empty.
 */
#include "board/GameBoard.h"

#include "board/PawnGrid.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace c3d {

void GameBoard::start() {
    for (int r = 0; r < kBoardSize; ++r) {
        for (int c = 0; c < kBoardSize; ++c) {
            pointZero = {static_cast<float>(c), 0.0f, static_cast<float>(r)};
            // Equal parity picks columns 0, 2, 4, 6 on row 0 and 1, 3, 5, 7 on row 1.
            if ((c % 2) != (r % 2)) continue;
            engine::GameObject* original = r <= 2 ? whitePawn : (r >= 5 ? blackPawn : nullptr);
            if (!original) continue;
            engine::GameObject& man = scene().Instantiate(
                *original, {pointZero.x, kManHeight, pointZero.z}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            man.SetActive(true);
        }
    }
}

}  // namespace c3d
