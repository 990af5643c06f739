#pragma once
// What a tap means to the board, shared by the controllers of the games on one device: the
// object under the pointer is picked by a ray from the main camera (up to 500 units); a move
// marker hands its position to the board as the tapped target, a piece of the side to move
// becomes the selected piece. The rest follows in the next physics step (the controller's).
#include <optional>
#include <string>

#include "board/Game.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace c3d {

class Board;

inline constexpr float kTapPickDistance = 500.0f;
inline constexpr const char* kMarkerTag = "Quad";

// The object under the pointer, or null when the ray meets nothing within 500 units (or there is
// no main camera).
[[nodiscard]] engine::GameObject* PickUnderPointer(engine::Engine& engine);

// Logs the hit object's name and gives the board the tap: a marker's world position goes to
// SetClickQuad; a piece tagged with the side to move followed by "Pawn" refreshes the capture
// flag (FindAllBeatings) and becomes the selected piece. Returns the hit's tag (also when it was
// neither), or none for no hit.
std::optional<std::string> HandTapToBoard(Board& board, engine::GameObject* hit);

// The physics-step half of a tap whose hit had `tag`: a marker carries out the move (`move`), a
// piece of the side to move gets its markers (Game::CheckActivePawn); anything else is ignored.
template <class MoveFn>
void ActOnTap(const std::optional<std::string>& tag, Game* game, MoveFn&& move) {
    if (tag == kMarkerTag) {
        move();
    } else if (tag == Game::s_player + "Pawn") {
        if (game) game->CheckActivePawn();
    }
}

}  // namespace c3d
