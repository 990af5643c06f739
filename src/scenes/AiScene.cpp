// The scene "AI": a person (White) against the computer (Black, six plies).
#include "board/Board.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "modes/PlayControls.h"
#include "modes/PlayerLocal.h"
#include "modes/ThinkingIndicator.h"
#include "scenes/ModeSceneParts.h"
#include "scenes/ModeScenes.h"

namespace c3d::scenes {

// Builds the shared play scene first, then rewrites its texts and adds what this mode needs. The
// order matters: the labels, the controls and the controller's T1 and T2 all come from out.play.
AiScene BuildAiScene(engine::Scene& scene, const PlaySceneOptions& given) {
    AiScene out;
    // From here on use options, not given: the same value feeds the board and computerMovesFirst
    // below, so both agree on who is to move.
    const PlaySceneOptions options = WithResumedStart(scene, given);
    out.play = BuildPlayScene(scene, options);
    if (auto* t = out.play.whiteTurn->GetComponent<engine::Text>()) t->text = "Your move (White)";
    if (auto* t = out.play.blackTurn->GetComponent<engine::Text>()) t->text = "Computer's move";
    // The end panel speaks to the person, who plays White; the person is the one who resigns.
    if (auto* t = out.play.board->LevelComplete->GetComponent<engine::Text>()) t->text = "You win";
    if (auto* t = out.play.board->LevelFailed->GetComponent<engine::Text>()) t->text = "The computer wins";
    out.play.controls->resigningSide = [] { return std::string("White"); };

    engine::Text& label = parts::Label(scene, "thinking", {0.34f, 0.10f, 0.32f, 0.05f}, "Computer is thinking",
                                       1.4f, {1.0f, 0.82f, 0.35f, 1.0f});
    // The indicator sits on the very label it drives, and the controller gets that same object as
    // its thinking field.
    label.gameObject().AddComponent<ThinkingIndicator>().label = &label;
    out.thinking = &label.gameObject();

    engine::GameObject& object = scene.CreateObject("PlayerLocal");
    auto& controller = object.AddComponent<PlayerLocal>();
    controller.T1 = out.play.whiteTurn;
    controller.T2 = out.play.blackTurn;
    controller.thinking = out.thinking;
    // An exact text match: any value other than "Black" leaves the first move to the person.
    controller.computerMovesFirst = options.sideToMove == "Black";
    out.controller = &controller;
    out.comforts = AddComforts(scene, out.play, controller, "Checkers 3D: against the computer", true);
    return out;
}

}  // namespace c3d::scenes
