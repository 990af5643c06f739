/*
 * Adds undo and redo, the hint, keyboard play and the move list to a play scene that is already
 * built. The components share one board and one PlayMode, and the buttons and the keyboard act on
 * the same history, hint and list, so both ways of playing stay in step. Creation follows the
 * dependencies: history and hint come before the keyboard, and the list's callbacks are given to
 * the keyboard once the list exists. A small component then keeps the buttons' enabled state
 * current.
 */
#include "scenes/PlayComforts.h"

#include "board/Board.h"
#include "board/Game.h"
#include "comforts/GameHistory.h"
#include "comforts/Hint.h"
#include "comforts/KeyboardPlay.h"
#include "comforts/MoveList.h"
#include "comforts/PlayMode.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "scenes/ModeSceneParts.h"

namespace c3d::scenes {

namespace {

constexpr glm::vec4 kHintColor{0.30f, 0.62f, 1.0f, 0.75f};
constexpr glm::vec4 kCursorColor{0.35f, 0.92f, 1.0f, 1.0f};
// The squares lie at coordinates 0 to 7, so a mark left here is far off the board.
constexpr glm::vec3 kParking{1000.0f, -1000.0f, 1000.0f};

// Undo, Redo and Hint accept a press only when they can act.
class ComfortButtons final : public engine::Component {
public:
    // history, mode and board are used without a null check as soon as the matching button is set;
    // the buttons themselves may be null.
    comforts::GameHistory* history = nullptr;
    comforts::PlayMode* mode = nullptr;
    Board* board = nullptr;
    engine::Button* undo = nullptr;
    engine::Button* redo = nullptr;
    engine::Button* hint = nullptr;

protected:
    void lateUpdate() override {
        if (undo) undo->interactable = history->CanUndo();
        if (redo) redo->interactable = history->CanRedo();
        // Three conditions: the game is still running, the mode is not busy, and a person plays
        // the side in Game::s_player. During a computer's turn the button is therefore disabled.
        if (hint) hint->interactable = !board->GameOver() && !mode->Busy() && mode->PersonPlays(Game::s_player);
    }
};

engine::GameObject& FlatMark(engine::Scene& scene, const std::string& name, float scale) {
    engine::GameObject& mark = scene.CreateObject(name);
    mark.transform().localPosition = kParking;
    mark.transform().localScale = {scale, 1.0f, scale};
    auto& mesh = mark.AddComponent<engine::MeshRenderer>();
    mesh.mesh = "quad";
    mesh.color = kHintColor;
    mesh.castShadows = false;
    mark.SetActive(false);
    return mark;
}

}  // namespace

PlayComforts AddComforts(engine::Scene& scene, const PlayScene& play, comforts::PlayMode& mode, std::string event,
                         bool blackIsComputer) {
    PlayComforts out;
    Board& board = *play.board;

    engine::GameObject& object = scene.CreateObject("PlayComforts");
    auto& history = object.AddComponent<comforts::GameHistory>();
    history.board = &board;
    history.mode = &mode;
    // Lets the history create men that match those of the start, with the same mesh, collider and
    // animations. The return type is spelled out because a lambda would otherwise deduce a
    // GameObject by value instead of a reference.
    history.makePiece = [](engine::Scene& s, const std::string& name, const glm::vec3& position) -> engine::GameObject& {
        return MakePiece(s, name, position);
    };
    // The string is moved from here, so event must not be read after this line.
    history.event = std::move(event);
    history.blackIsComputer = blackIsComputer;
    out.history = &history;

    auto& hint = object.AddComponent<comforts::Hint>();
    hint.board = &board;
    hint.mode = &mode;
    hint.fromMark = &FlatMark(scene, "HintFrom", 0.96f);
    hint.landingMark = &FlatMark(scene, "HintTo", 0.45f);
    out.hint = &hint;

    engine::GameObject& cursorObject = scene.CreateObject("KeyboardCursor");
    auto& cursor = cursorObject.AddComponent<engine::LineRenderer>();
    cursor.startWidth = comforts::KeyboardPlay::kCursorWidth;
    cursor.endWidth = comforts::KeyboardPlay::kCursorWidth;
    cursor.color = kCursorColor;
    // Starts unseen; KeyboardPlay holds the pointer to this line.
    cursor.visible = false;
    auto& keyboard = object.AddComponent<comforts::KeyboardPlay>();
    keyboard.board = &board;
    keyboard.mode = &mode;
    keyboard.history = &history;
    keyboard.hint = &hint;
    keyboard.cursor = &cursor;
    out.keyboard = &keyboard;

    // The move list: the latest moves, the captures, what the last save did.
    engine::GameObject& listObject = scene.CreateObject("MoveList");
    auto& listPanel = listObject.AddComponent<engine::Panel>();
    listPanel.rect = kMoveListRect;
    listPanel.title = "Moves";
    listPanel.sortOrder = 1;
    listPanel.raycastTarget = false;  // the board behind stays tappable
    auto& list = listObject.AddComponent<comforts::MoveListPanel>();
    list.history = &history;
    const float x = kMoveListRect.x + 0.01f;
    const float w = kMoveListRect.w - 0.02f;
    // Rows start at 0.13 + 0.045 = 0.175 and step by 0.031, so the thirteenth spans 0.547 to
    // 0.577. The captures line starts at 0.67 - 0.07 = 0.60; a fourteenth row would end at 0.608
    // and run into it, so more rows need a taller panel.
    for (int r = 0; r < kMoveListRows; ++r) {
        const float y = kMoveListRect.y + 0.045f + 0.031f * static_cast<float>(r);
        list.lines.push_back(&parts::Label(scene, "MoveListRow" + std::to_string(r), {x, y, w, 0.03f}, "", 0.95f,
                                           glm::vec4(1.0f), &listObject, engine::TextAlign::Left, 11));
    }
    const float bottom = kMoveListRect.y + kMoveListRect.h;
    list.captured = &parts::Label(scene, "MoveListCaptured", {x, bottom - 0.07f, w, 0.03f}, "", 0.9f,
                                  {1.0f, 0.85f, 0.45f, 1.0f}, &listObject, engine::TextAlign::Left, 11);
    list.status = &parts::Label(scene, "MoveListStatus", {x, bottom - 0.038f, w, 0.03f}, "", 0.75f,
                                {0.7f, 0.9f, 0.7f, 1.0f}, &listObject, engine::TextAlign::Left, 11);
    out.moveList = &list;
    // Set only now because the list is created after the keyboard. The Save PDN and Moves buttons
    // call the same two methods.
    keyboard.saveGame = [&list] { list.Save(); };
    keyboard.toggleMoveList = [&list] { list.Toggle(); };

    out.undo = &parts::ButtonAt(scene, "Undo", kUndoRect, "Undo", [&history] { history.Undo(); }, &object);
    out.redo = &parts::ButtonAt(scene, "Redo", kRedoRect, "Redo", [&history] { history.Redo(); }, &object);
    // One button both shows and hides: the hint's own state decides, so a hint opened or closed
    // from the keyboard does not put the button out of step.
    out.hintButton = &parts::ButtonAt(scene, "Hint", kHintRect, "Hint", [&hint] {
        if (hint.Shown()) hint.Hide();
        else hint.Show();
    }, &object);
    parts::ButtonAt(scene, "Moves", kMovesRect, "Moves", [&list] { list.Toggle(); }, &object);
    parts::ButtonAt(scene, "SavePdn", kSaveRect, "Save PDN", [&list] { list.Save(); }, &object);
    // Added after the buttons because it copies their pointers from out, which are null until
    // then.
    auto& buttons = object.AddComponent<ComfortButtons>();
    buttons.history = &history;
    buttons.mode = &mode;
    buttons.board = &board;
    buttons.undo = out.undo;
    buttons.redo = out.redo;
    buttons.hint = out.hintButton;
    return out;
}

}  // namespace c3d::scenes
