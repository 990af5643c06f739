/*
 * Redraws the turn text, hint arrow and result from the controller's state on each lateUpdate and
 * keeps no game state of its own. The winner, the side to move and the computer's player number
 * together choose the words and whether the arrow shows. Because the result is also refreshed
 * while play goes on, a restart hides the panel and line without any call to the HUD.
 */
#include "minigames/FourInARowHud.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"
#include "minigames/ComputerOpponent.h"
#include "minigames/GameController.h"

namespace c3d::minigames {

namespace {
constexpr glm::vec4 kRed{0.95f, 0.25f, 0.22f, 1.0f};
constexpr glm::vec4 kBlue{0.35f, 0.6f, 1.0f, 1.0f};
constexpr float kLineZ = -0.3f;  // in front of the disks, towards the camera
}  // namespace

std::string FourInARowHud::PlayerName(int player) { return player == 1 ? "Red" : "Blue"; }

// Takes the controller's outcome code: -1 for a full board without a winner, 1 or 2 for the
// winning player, and 0 while the game runs.
std::string FourInARowHud::ResultWords(int outcome) {
    if (outcome == -1) return "Draw";
    if (outcome == 1 || outcome == 2) return PlayerName(outcome) + " wins";
    return "";
}

void FourInARowHud::update() {
    if (engine().input().GetKeyDown(engine::kKeyCodeEscape)) engine().LoadScene(backSlot);
}

void FourInARowHud::lateUpdate() {
    if (!controller) return;
    const int outcome = controller->Winner();
    const int computer = opponent ? opponent->computerPlayer() : 0;
    const int player = controller->currentPlayer;
    if (turnText) {
        if (outcome != 0) {
            turnText->text = "";  // the result panel says it
        } else {
            turnText->color = player == 1 ? kRed : kBlue;
            if (computer == 0) turnText->text = PlayerName(player) + " to move";
            else if (player == computer) turnText->text = "The computer is thinking...";
            else turnText->text = "Your move (" + PlayerName(player) + ")";
        }
    }
    if (modeText)
        modeText->text = computer == 0 ? std::string("Two players")
                                       : "The computer plays " + PlayerName(computer);
    if (hintArrow) {
        const auto hint = controller->hintColumn();
        // The arrow is hidden on the computer's turns; with two people computer is 0, which
        // matches neither player, so both see hints.
        const bool show = showHint && outcome == 0 && hint && player != computer;
        hintArrow->SetActive(show);
        if (show) {
            hintArrow->transform().setPosition({static_cast<float>(*hint) + 0.5f, kArrowHeight, -0.2f});
            // It glows up and down so that the eye finds it; it does not move, which would
            // make the renderer redraw the shadows every frame.
            const auto t = static_cast<float>(engine().time().time);
            // Ranges from 0.6 to 1.0, so the arrow dims from its base colour and does not exceed
            // it.
            const float glow = 0.8f + 0.2f * std::sin(t * 4.0f);
            if (auto* mesh = hintArrow->GetComponent<engine::MeshRenderer>()) {
                const glm::vec4 base = player == 1 ? kRed : kBlue;
                mesh->color = glm::vec4(glm::vec3(base) * glow, 1.0f);
            }
        }
    }
    showResult(outcome);
}

void FourInARowHud::showResult(int outcome) {
    if (resultPanel) resultPanel->SetActive(outcome != 0);
    // Hidden first and shown again below only for a real line, so a draw or a new game leaves no
    // old line behind.
    if (winLine) winLine->visible = false;
    if (outcome == 0) return;
    if (resultText) resultText->text = ResultWords(outcome);
    if (resultDetail) {
        const int computer = opponent ? opponent->computerPlayer() : 0;
        if (computer == 0 || outcome == -1) resultDetail->text = outcome == -1 ? "The board is full" : "";
        else resultDetail->text = outcome == computer ? "The computer wins" : "You win!";
    }
    const WinningLine line = controller->FindWinner();
    if (line.winner == 0) return;
    // Cells hold the column in x and the row in y: cell (3, 0) has its centre at (3.5, 0.5).
    auto centre = [](glm::ivec2 cell) {
        return glm::vec3(static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, kLineZ);
    };
    if (winLine) {
        winLine->visible = true;
        winLine->SetPositionCount(2);
        winLine->SetPosition(0, centre(line.cells[0]));
        winLine->SetPosition(1, centre(line.cells[3]));
    }
    // Swings between 0.88 and 1.12 about once a second. The scale is set outright, not multiplied
    // into the old one, so it cannot drift.
    const float pulse = 1.0f + 0.12f * std::sin(static_cast<float>(engine().time().time) * 6.0f);
    for (const glm::ivec2 cell : line.cells)
        if (engine::GameObject* disk = controller->diskAt(cell.y, cell.x)) disk->transform().localScale = glm::vec3(pulse);
}

}  // namespace c3d::minigames
