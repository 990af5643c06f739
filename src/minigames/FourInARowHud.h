#pragma once
// What the four-in-a-row players see besides the disks: whose turn it is, the advisor's hint
// arrow over its column once the search has answered, and at the end the result — the winner
// (or a draw) on a panel with a restart, the four disks of the line pulsing and a line drawn
// through them. The back key leaves the scene for the main menu.
#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
class LineRenderer;
class Text;
}  // namespace engine

namespace c3d::minigames {

class ComputerOpponent;
class GameController;

class FourInARowHud final : public engine::Component {
public:
    static constexpr float kArrowHeight = 9.75f;  // world y of the arrow's tip, above the top row

    GameController* controller = nullptr;    // set in the scene
    ComputerOpponent* opponent = nullptr;    // set in the scene (may stay null)
    engine::Text* turnText = nullptr;        // "Red to move" / "Blue to move" / …
    engine::GameObject* hintArrow = nullptr; // moved over the advisor's column
    engine::GameObject* resultPanel = nullptr;
    engine::Text* resultText = nullptr;      // "Red wins" / "Blue wins" / "Draw"
    engine::Text* resultDetail = nullptr;    // against the computer: "You win!" / "The computer wins"
    engine::LineRenderer* winLine = nullptr; // through the four disks of the line
    engine::Text* modeText = nullptr;        // "Two players" / "The computer plays Blue"
    bool showHint = true;
    int backSlot = 0;  // the scene slot the back key (Escape) loads: the main menu

    // The result as the panel words it: "Red wins", "Blue wins", "Draw", or "" while playing.
    [[nodiscard]] static std::string ResultWords(int outcome);
    [[nodiscard]] static std::string PlayerName(int player);  // "Red" / "Blue"

protected:
    void update() override;
    void lateUpdate() override;

private:
    void showResult(int outcome);
};

}  // namespace c3d::minigames
