/*
 * Stores the chosen side in the shared Game::s_player; a press on a pickable man also starts the
 * coroutine that opens the board.
 */
#include "presentation/SideChoice.h"

#include "board/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace c3d {

void ChooseClick::onPointerDown(const engine::PointerEvent&) {
    const std::string& name = gameObject().name();
    if (name == kWhiteName) Game::s_player = "White";
    else if (name == kBlackName) Game::s_player = "Black";
    // Starts whatever the name was, so an unmatched object still loads the board.
    StartCoroutine(CameraAnimation());
}

engine::Coroutine ChooseClick::CameraAnimation() {
    co_await engine::waitSeconds(0.0);  // resumes at the next frame
    engine::Log::Info(Game::s_player);
    if (beforeLoad) beforeLoad();
    engine().LoadScene(boardSlot);
}

void BlackButton::BlackButtonFunction() { Game::s_player = "Black"; }
void WhiteButton::WhiteButtonFunction() { Game::s_player = "White"; }

}  // namespace c3d
