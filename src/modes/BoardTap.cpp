/*
 * Turns the pointer's position into a scene object, and that object's tag into a call on the
 * board.
 */
#include "modes/BoardTap.h"

#include "board/Board.h"
#include "board/Game.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace c3d {

engine::GameObject* PickUnderPointer(engine::Engine& engine) {
    engine::Camera* camera = engine.mainCamera();
    if (!camera) return nullptr;
    const auto hit = engine.Raycast(camera->ScreenPointToRay(engine.input().mousePosition()),
                                    kTapPickDistance);
    return hit ? hit->object : nullptr;
}

std::optional<std::string> HandTapToBoard(Board& board, engine::GameObject* hit) {
    if (!hit) return std::nullopt;
    engine::Log::Info(hit->name());
    if (hit->tag() == kMarkerTag) {
        board.SetClickQuad(hit->transform().position());
    } else if (hit->tag() == Game::s_player + "Pawn") {
        board.FindAllBeatings();
        board.SetActivePawn(hit);
    }
    // The caller gets the tag as a string of its own, so ActOnTap can finish the tap in a later
    // step without touching the hit object again.
    return hit->tag();
}

}  // namespace c3d
