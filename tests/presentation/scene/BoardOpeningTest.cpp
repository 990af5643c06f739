// The two-player board opens on the side chosen in the menu: the camera flies to that side's
// view and that side moves first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Game.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "modes/PlayerLocal1vs1.h"
#include "presentation/CameraAnimations.h"
#include "scenes/ModeScenes.h"

namespace c3d {
namespace {

struct OpeningCase {
    const char* side;
    const char* flight;
    glm::vec3 view;  // where the camera comes to rest, looking at the board's centre
};
const OpeningCase kOpenings[] = {
    {"White", LocalSceneCameraAnim::kWhiteState, {3.5f, 9.0f, -4.0f}},
    {"Black", LocalSceneCameraAnim::kBlackState, {3.5f, 9.0f, 11.0f}},
};

TEST(BoardOpening, TheCameraFliesToTheChosenSideWhichMovesFirst) {
    for (const OpeningCase& c : kOpenings) {
        Game::s_player = c.side;
        PlayerLocal1vs1::isAnimating = false;
        engine::Engine engine;
        scenes::LocalScene parts;
        engine.registry().Register(1, "Local", [&](engine::Scene& s) { parts = scenes::BuildLocalScene(s); });
        ASSERT_TRUE(engine.LoadSceneNow(1));
        engine.Frame(0.02f);
        auto* animator = parts.play.camera->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->TakePlayedStates(), std::vector<std::string>{c.flight}) << c.side;
        for (int i = 0; i < 150; ++i) engine.Frame(0.02f);  // 3 s: the opening and the fly-down
        EXPECT_EQ(animator->TakePlayedStates(), std::vector<std::string>{"GoFullDown"}) << c.side;
        EXPECT_FALSE(animator->isPlaying()) << c.side;

        const engine::Transform& t = parts.play.camera->transform();
        EXPECT_NEAR(glm::distance(t.position(), c.view), 0.0f, 1e-3f) << c.side;
        const glm::vec3 toCentre = glm::normalize(glm::vec3(3.5f, 0.0f, 3.5f) - t.position());
        EXPECT_GT(glm::dot(t.forward(), toCentre), 0.9999f) << c.side << ": looking at the board's centre";
        const glm::vec3 centre = engine.mainCamera()->WorldToScreenPoint({3.5f, 0.0f, 3.5f});
        EXPECT_NEAR(centre.x, 640.0f, 1.0f) << c.side;
        EXPECT_NEAR(centre.y, 360.0f, 1.0f) << c.side;

        EXPECT_EQ(Game::s_player, c.side) << "the chosen side is to move";
        EXPECT_EQ(parts.play.whiteTurn->activeSelf(), std::string(c.side) == "White") << c.side;
        EXPECT_EQ(parts.play.blackTurn->activeSelf(), std::string(c.side) == "Black") << c.side;
        // The coin shows the colour to move: its white face is up unless the coin lies turned over.
        const glm::vec3 whiteFaceUp = parts.turnCoin->transform().rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR(whiteFaceUp.y, std::string(c.side) == "White" ? 1.0f : -1.0f, 1e-4f) << c.side;
    }
    Game::s_player = "White";
}

}  // namespace
}  // namespace c3d
