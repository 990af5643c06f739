#pragma once
// What the host accepts from a remote player, judged on its own board with the board's own
// operations: a selection is a piece of the sender's side, on the board, while that side is to
// move; a target is one of the markers the selected piece would get (Board::FindMove shows
// them; they are removed again at once); a change of side only says what the host's board says
// already. Each returns why it refuses, or an empty text.
#include <string>

#include <glm/vec3.hpp>

namespace engine {
class Scene;
}

namespace c3d {
class Board;
}

namespace c3d::online {

[[nodiscard]] std::string RefuseSelection(const Board& board, const std::string& senderSide, const glm::vec3& position);
[[nodiscard]] std::string RefuseTarget(Board& board, const std::string& senderSide, const glm::vec3& position);
[[nodiscard]] std::string RefuseSideChange(const std::string& changeTo);

// True while a piece's move clip still carries it: the grid read from where pieces stand would
// be wrong, so remote commands and taps wait.
[[nodiscard]] bool PiecesMoving(const engine::Scene& scene);

}  // namespace c3d::online
