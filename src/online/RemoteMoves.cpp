/*
 * Judges a remote player's commands against the host's board and the side in Game::s_player, and
 * tells whether pieces are still travelling. The checks return a reason at the first failed test,
 * so an empty text means every test passed. They read squares from where pieces stand, so callers
 * run them only once PiecesMoving is false.
 */
#include "online/RemoteMoves.h"

#include <algorithm>
#include <vector>

#include "board/Board.h"
#include "board/Game.h"
#include "engine/Animator.h"
#include "engine/Scene.h"

namespace c3d::online {

namespace {

std::string SquareText(const glm::vec3& p) {
    return "(" + std::to_string(engine::RoundToInt(p.x)) + ", " + std::to_string(engine::RoundToInt(p.z)) + ")";
}

}  // namespace

// The square is resolved first because PieceAt needs a valid one; a position off the board ends
// here and never reaches the grid.
std::string RefuseSelection(const Board& board, const std::string& senderSide, const glm::vec3& position) {
    const auto square = SquareOf(position);
    if (!square) return "square " + SquareText(position) + " is off the board";
    if (Game::s_player != senderSide) return senderSide + " is not to move";
    engine::GameObject* piece = PieceAt(board.G_Pawns(), *square);
    if (!piece) return "no piece on " + SquareText(position);
    if (piece->tag() != senderSide + "Pawn") return "the piece on " + SquareText(position) + " is not " + senderSide + "'s";
    return {};
}

std::string RefuseTarget(Board& board, const std::string& senderSide, const glm::vec3& position) {
    const auto square = SquareOf(position);
    if (!square) return "square " + SquareText(position) + " is off the board";
    if (Game::s_player != senderSide) return senderSide + " is not to move";
    engine::GameObject* piece = board.GetActivePawn();
    if (!piece || piece->removed()) return "no piece is selected";
    if (piece->tag() != senderSide + "Pawn") return "the selected piece is not " + senderSide + "'s";
    // The markers the board would show for the selected piece, gone again before anyone sees
    // them (removal is immediate).
    engine::Scene& scene = board.scene();
    // Markers from an earlier selection would otherwise be collected too, and a target of another
    // piece would pass as legal.
    Game::DestroyQuads(scene);
    board.FindMove(piece->transform().position());
    std::vector<Square> targets;
    for (engine::GameObject* marker : scene.FindGameObjectsWithTag("Quad"))
        if (auto s = SquareOf(marker->transform().position())) targets.push_back(*s);
    Game::DestroyQuads(scene);
    if (std::find(targets.begin(), targets.end(), *square) == targets.end())
        return "square " + SquareText(position) + " is not a move of the selected piece";
    return {};
}

// The host has normally passed the turn itself by now: after Black's move its board says White, so
// "White" is accepted and "Black" refused.
std::string RefuseSideChange(const std::string& changeTo) {
    if (changeTo != "White" && changeTo != "Black") return "'" + changeTo + "' is no side";
    if (changeTo != Game::s_player) return changeTo + " is not to move on the host's board";
    return {};
}

// One playing animator on either side is enough; pieces without an animator count as standing.
bool PiecesMoving(const engine::Scene& scene) {
    for (const char* tag : {"WhitePawn", "BlackPawn"})
        for (engine::GameObject* piece : scene.FindGameObjectsWithTag(tag))
            if (const auto* animator = piece->GetComponent<engine::Animator>(); animator && animator->isPlaying())
                return true;
    return false;
}

}  // namespace c3d::online
