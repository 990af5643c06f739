// The trials' speed control: one move a frame unless a person slows them down; the chosen pace
// holds through the reload that starts each next game.
#include "modes/AivsAi.h"
#include "modes/TrialsPace.h"
#include "scenes/SceneSlots.h"
#include "ModeFixture.h"

namespace c3d::test {
namespace {

class TrialsPaceTest : public ModeFixture {
protected:
    void Start(std::optional<std::string> pieces = std::nullopt) {
        const scenes::PlaySceneOptions options = pieces ? Pieces(*pieces) : scenes::PlaySceneOptions{};
        Load(scenes::kTrials, std::string(scenes::kTrialsName),
             [this, options](engine::Scene& s) { parts = scenes::BuildTrialsScene(s, scenes::kTrials, options); });
    }
    int Moves() { return parts.controller->i_number_of_moves; }
    scenes::TrialsScene parts;
};

TEST_F(TrialsPaceTest, FullPaceIsOneMoveAFrame) {
    Start();
    Frames(10);
    EXPECT_EQ(Moves(), 10);
    EXPECT_EQ(TextOf("TrialsSpeed"), "Speed: full");
}

TEST_F(TrialsPaceTest, ASlowerPaceSpacesTheMovesForAPersonWatching) {
    Start();
    Frames(2);
    TapWidget("TrialsSpeed");  // 10 moves a second
    EXPECT_EQ(TextOf("TrialsSpeed"), "Speed: 10 a second");
    const int before = Moves();
    Advance(2.0);
    EXPECT_GE(Moves() - before, 16);
    EXPECT_LE(Moves() - before, 21);
    TapWidget("TrialsSpeed");
    TapWidget("TrialsSpeed");  // 1 a second
    EXPECT_EQ(TextOf("TrialsSpeed"), "Speed: 1 a second");
    const int slow = Moves();
    Advance(3.0);
    EXPECT_GE(Moves() - slow, 2);
    EXPECT_LE(Moves() - slow, 4);
    TapWidget("TrialsSpeed");  // back to full
    EXPECT_EQ(TextOf("TrialsSpeed"), "Speed: full");
    const int full = Moves();
    Frames(10);
    EXPECT_EQ(Moves() - full, 10);
}

TEST_F(TrialsPaceTest, ThePaceHoldsForTheNextGame) {
    // Black cannot move after White's first move: the game ends and the scene reloads.
    Start("w@0,0 w@6,6 w@5,5 b@7,7");
    TapWidget("TrialsSpeed");
    const AivsAi* first = parts.controller;
    for (int i = 0; i < 200 && parts.controller == first; ++i) Frames(1);
    ASSERT_NE(parts.controller, first) << "the game ended and the next one began";
    EXPECT_EQ(TextOf("TrialsSpeed"), "Speed: 10 a second");
    Frames(1);
    const int before = Moves();
    Frames(2);
    EXPECT_EQ(Moves(), before) << "no move in every frame at 10 a second";
}

}  // namespace
}  // namespace c3d::test
