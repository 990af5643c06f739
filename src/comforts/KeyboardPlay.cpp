#include "comforts/KeyboardPlay.h"

#include <cmath>

#include "board/Board.h"
#include "comforts/GameHistory.h"
#include "comforts/Hint.h"
#include "comforts/PlayMode.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"

namespace c3d::comforts {

namespace {

constexpr glm::ivec2 kSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

glm::vec3 Centre(Square s) { return {static_cast<float>(s.column), 0.3f, static_cast<float>(s.row)}; }

}  // namespace

void KeyboardPlay::MoveCursorTo(Square square) {
    if (!IsInside(square.column, square.row)) return;
    square_ = square;
    shown_ = true;
}

void KeyboardPlay::Step(int right, int up) {
    if (!shown_) {
        // The first arrow shows the cursor where it stands, on the player's own side.
        shown_ = true;
        if (mode && mode->ViewingSide() == "Black" && square_ == Square{2, 2}) square_ = {5, 5};
        return;
    }
    // As the board is seen: of the four neighbouring squares, the one whose picture lies most in
    // the arrow's direction on the screen (the camera turns to the side to move in the game for
    // two, and a player may turn it). Without a camera, from the viewing side's edge.
    glm::ivec2 best{right, up};
    if (const engine::Camera* camera = engine().mainCamera()) {
        const glm::vec3 here = camera->WorldToScreenPoint(Centre(square_));
        const glm::vec2 want{static_cast<float>(right), static_cast<float>(up)};
        float bestScore = -2.0f;
        for (glm::ivec2 d : kSteps) {
            const glm::vec3 there = camera->WorldToScreenPoint(Centre({square_.column + d.x, square_.row + d.y}));
            glm::vec2 seen{there.x - here.x, there.y - here.y};
            if (glm::length(seen) < 1e-3f) continue;
            const float score = glm::dot(glm::normalize(seen), want);
            if (score > bestScore) {
                bestScore = score;
                best = d;
            }
        }
    } else if (mode && mode->ViewingSide() == "Black") {
        best = -best;
    }
    const Square next{square_.column + best.x, square_.row + best.y};
    if (IsInside(next.column, next.row)) square_ = next;
}

engine::GameObject* KeyboardPlay::ObjectUnderCursor() const {
    for (engine::GameObject* marker : scene().FindGameObjectsWithTag("Quad"))
        if (SquareOf(marker->transform().position()) == square_) return marker;
    return board ? PieceAt(board->g_pawns, square_) : nullptr;
}

void KeyboardPlay::update() {
    const engine::Input& in = engine().input();
    const bool ctrl = in.GetKey("left ctrl") || in.GetKey("right ctrl");
    const bool shift = in.GetKey("left shift") || in.GetKey("right shift");

    if (in.GetKeyDown("up")) Step(0, 1);
    if (in.GetKeyDown("down")) Step(0, -1);
    if (in.GetKeyDown("left")) Step(-1, 0);
    if (in.GetKeyDown("right")) Step(1, 0);
    if (!ctrl && (in.GetKeyDown("return") || in.GetKeyDown("keypad enter") || in.GetKeyDown("space"))) {
        if (!shown_) {
            shown_ = true;  // the first press shows where the cursor is
        } else if (mode) {
            mode->TapObject(ObjectUnderCursor());
        }
    }
    if (ctrl && in.GetKeyDown("z") && history) {
        if (shift) history->Redo();
        else history->Undo();
    }
    if (ctrl && in.GetKeyDown("y") && history) history->Redo();
    if (!ctrl && in.GetKeyDown("h") && hint) {
        if (hint->Shown()) hint->Hide();
        else hint->Show();
    }
    if (ctrl && in.GetKeyDown("s") && saveGame) saveGame();
    if (!ctrl && in.GetKeyDown("m") && toggleMoveList) toggleMoveList();
}

void KeyboardPlay::lateUpdate() {
    if (!cursor) return;
    cursor->visible = shown_;
    const float x = static_cast<float>(square_.column);
    const float z = static_cast<float>(square_.row);
    const float h = kCursorHalf;
    cursor->SetPositionCount(5);
    cursor->SetPosition(0, {x - h, kCursorHeight, z - h});
    cursor->SetPosition(1, {x + h, kCursorHeight, z - h});
    cursor->SetPosition(2, {x + h, kCursorHeight, z + h});
    cursor->SetPosition(3, {x - h, kCursorHeight, z + h});
    cursor->SetPosition(4, {x - h, kCursorHeight, z - h});
}

}  // namespace c3d::comforts
