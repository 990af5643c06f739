#pragma once
// The scenes of the two extra games, both for two people on one device:
//   "DragBoard"   drag-and-drop checkers (G12Board): pieces are dragged with the pointer
//   "FourInARow"  the 14 × 9 four-in-a-row (GameController) with the advisor's hint arrow, the
//                 result panel with a restart, and a game against the computer (ComputerOpponent)
// Escape (the back key) and the "Menu" buttons load the main menu.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace c3d::minigames {
class ComputerOpponent;
class FourInARowHud;
class G12Board;
class GameController;
}  // namespace c3d::minigames

namespace c3d::scenes {

struct DragBoardScene {
    minigames::G12Board* board = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* surface = nullptr;  // the pick surface on the layer "Board"
};
DragBoardScene BuildDragBoardScene(engine::Scene& scene);

struct FourInARowScene {
    minigames::GameController* controller = nullptr;
    minigames::ComputerOpponent* opponent = nullptr;
    minigames::FourInARowHud* hud = nullptr;
    engine::GameObject* camera = nullptr;
};
FourInARowScene BuildFourInARowScene(engine::Scene& scene);

}  // namespace c3d::scenes
