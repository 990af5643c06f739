/*
 * Passes the side to move on to the board: a tap swaps the move markers, while update repeats a
 * capture search that can only raise b_kill, so the flag stays up until Fixkill or another caller
 * lowers it.
 */
#include "board/Game.h"

#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace c3d {

void Game::start() { b_Board = gameObject().GetComponent<Board>(); }

void Game::CheckActivePawn() {
    if (!b_Board) return;
    engine::GameObject* piece = b_Board->g_activePawn;
    if (!piece || piece->removed()) return;
    const std::string& name = piece->name();
    const bool ours = (s_player == "White" && (name == "WhitePawn" || name == "WhiteQueen")) ||
                      (s_player == "Black" && (name == "BlackPawn" || name == "BlackQueen"));
    if (!ours) return;
    // Old markers go first, since FindMove's new ones carry the same tag and would be swept away
    // too.
    DestroyQuads(scene());
    b_Board->FindMove(piece->transform().position());
}

void Game::DestroyQuads(engine::Scene& scene) {
    for (engine::GameObject* marker : scene.FindGameObjectsWithTag("Quad")) scene.DestroyImmediate(*marker);
}

void Game::Fixkill() {
    if (b_Board) b_Board->b_kill = false;
}

void Game::update() {
    if (!b_Board) return;
    // temp drops after one search, so Black is searched for here only when it is to move at that
    // first one.
    if (s_player == "White" || (temp && s_player == "Black")) {
        b_Board->FindAllBeatings();
        temp = false;
    }
    if (!debugKeys) return;
    const engine::Input& input = engine().input();
    if (input.GetKey("d")) SiVsSi = true;
    if (input.GetKey("k")) engine::Log::Info(std::string("kill = ") + (b_Board->b_kill ? "True" : "False"));
    if (input.GetKey("p")) engine::Log::Info("player = " + s_player);
    if (input.GetKey("r")) b_Board->b_kill = false;
}

}  // namespace c3d
