#pragma once
// Choosing the side that moves first, in the menus. The choice is the class-wide side to move,
// Game::s_player, which the board scene then opens with (its camera flies to that side).
//
// ChooseClick sits on one of two pickable 3D men, "ChoosePawnWhite" and "ChoosePawnBlack": a
// press on it chooses the side by the object's name (another name keeps the side as it is) and
// one frame later writes the side to the log and loads the board scene. BlackButton and
// WhiteButton are the same choice from a button, without the scene change.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace engine {
class Camera;
}

namespace c3d {

class ChooseClick final : public engine::Cloneable<ChooseClick> {
public:
    static constexpr const char* kWhiteName = "ChoosePawnWhite";
    static constexpr const char* kBlackName = "ChoosePawnBlack";
    // The board scene's slot (the two-player game), set by the scene from the slot table.
    int boardSlot = 1;
    // Runs just before the board scene is loaded (the menu saves the names typed meanwhile).
    std::function<void()> beforeLoad;

    // Waits one frame (a frame of the press), writes Game::s_player to the log, loads boardSlot.
    engine::Coroutine CameraAnimation();

protected:
    void onPointerDown(const engine::PointerEvent& event) override;
};

class BlackButton final : public engine::Component {
public:
    engine::Camera* mainCamera = nullptr;  // set up in the scene; nothing reads it
    void BlackButtonFunction();            // Game::s_player = "Black"
};

class WhiteButton final : public engine::Component {
public:
    engine::Camera* mainCamera = nullptr;  // set up in the scene; nothing reads it
    void WhiteButtonFunction();            // Game::s_player = "White"
};

}  // namespace c3d
