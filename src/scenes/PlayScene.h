#pragma once
// The content every checkers play scene shares: the object "StartPoint" with Board and Game,
// the marker template "InstantiateQuad", the pieces, camera, light, board mesh, the in-play
// labels, turn panel, end panel, victory effects, sounds and move path lines.
//
// The modes build their scenes ("AI", "Local", the levels, online) on it and add their
// controller to StartPoint afterwards (still inside the scene builder, so every component's
// creation runs once the whole scene exists).
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ui.h"

namespace engine {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace c3d {
class Board;
class Game;
class PlayControls;
}  // namespace c3d

namespace c3d::scenes {

// One piece a scene places itself: its object name ("WhitePawn", "BlackPawn", "WhiteQueen" or
// "BlackQueen"; the tag follows the side) on (column, row).
struct PieceSpec {
    std::string name;
    int column = 0;
    int row = 0;
};

struct PlaySceneOptions {
    // None: the standard start, placed by GameBoard at the first frame. Otherwise exactly these
    // pieces, placed while the scene is built (challenge levels, tests).
    std::optional<std::vector<PieceSpec>> pieces;
    // The challenge level a White win in this scene unlocks (0 outside the levels).
    int nextToUnlock = 0;
    // "White" or "Black" to move first; empty: the mode's own choice.
    std::string sideToMove;
};

// The options with the start of a saved game that is about to be resumed in this scene's slot
// (comforts/Journal.h), when the options give no pieces of their own and that start is not the
// standard one: the resumed game then counts its captures against the pieces it began with.
[[nodiscard]] PlaySceneOptions WithResumedStart(engine::Scene& scene, PlaySceneOptions options);

// The pieces of a compact position, for PlaySceneOptions::pieces.
[[nodiscard]] std::vector<PieceSpec> PiecesOfCells(const std::vector<int>& cells);

// What the builder made, for the callers that wire a mode onto it.
struct PlayScene {
    engine::GameObject* startPoint = nullptr;
    Board* board = nullptr;
    Game* game = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* quadTemplate = nullptr;
    engine::GameObject* turnPanel = nullptr;
    engine::GameObject* whiteTurn = nullptr;  // "White to move" inside the turn panel
    engine::GameObject* blackTurn = nullptr;  // "Black to move" inside the turn panel
    engine::GameObject* winPanel = nullptr;   // callers may add buttons (menu, again) to it
    PlayControls* controls = nullptr;         // Resign and Restart (AddGameControls)
};

// The Resign and Restart buttons of a play scene, at the bottom-right corner; a pause or back
// button belongs beside them, to the left of kRestartRect. BuildPlayScene adds them; a mode
// builder may set who resigns (PlayControls::resigningSide) and the trials hide them. Restart
// reloads the current slot (MainManu::Restart) with the side that started this game to move.
inline constexpr engine::UiRect kRestartRect{0.78f, 0.90f, 0.10f, 0.06f};
inline constexpr engine::UiRect kResignRect{0.89f, 0.90f, 0.10f, 0.06f};
struct GameControls {
    PlayControls* controls = nullptr;
    engine::Button* restart = nullptr;
    engine::Button* resign = nullptr;
};
GameControls AddGameControls(engine::Scene& scene, Board& board);

// The tag of a piece name's side: "WhitePawn" for white pieces, "BlackPawn" for black ones.
[[nodiscard]] std::string SideTagOf(const std::string& pieceName);

// A piece object with its look, collider and animation controller, named and tagged for its
// kind. Used for the GameBoard templates and for pieces a scene places itself.
engine::GameObject& MakePiece(engine::Scene& scene, const std::string& name, const glm::vec3& position);

// Builds the shared play-scene content into a scene that is being built.
PlayScene BuildPlayScene(engine::Scene& scene, const PlaySceneOptions& options);

// "w@0,0 b@1,1 BQ@3,3 WQ@4,4": white/black men (w, b) and queens (WQ, BQ) on (column, row),
// separated by spaces; for level files and tests. Unknown tokens give none.
[[nodiscard]] std::optional<std::vector<PieceSpec>> ParsePieces(const std::string& text);

}  // namespace c3d::scenes
