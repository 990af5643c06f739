// The line between two objects and the victory effects' clips.
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Visuals.h"
#include "presentation/LineRendering.h"
#include "presentation/ParticalAnim.h"
#include "presentation/ParticalAnimbalck.h"
#include "presentation/VictoryClips.h"

namespace c3d {
namespace {

// The callback given to Register captures this fixture and fills its pointers while the scene is
// being built, so they stay null until SetUp loads slot 0. The objects live in the engine's scene;
// the fixture only points at them.
struct EffectsTest : ::testing::Test {
    void SetUp() override {
        engine.registry().Register(0, "Effects", [this](engine::Scene& s) {
            one = &s.CreateObject("One");
            two = &s.CreateObject("Two");
            one->transform().localPosition = {1.0f, 0.0f, 2.0f};
            two->transform().localPosition = {5.0f, 1.0f, 6.0f};
            engine::GameObject& holder = s.CreateObject("Line");
            line = &holder.AddComponent<engine::LineRenderer>();
            line->SetPositionCount(2);
            rendering = &holder.AddComponent<LineRendering>();
            rendering->objectOne = one;
            rendering->objectTwo = two;
            rendering->lineRenderer = line;
            engine::GameObject& w = s.CreateObject("WhiteEffect");
            w.AddComponent<engine::ClipPlayer>().AddClip(presentation::WhiteVictoryClip());
            white = &w.AddComponent<ParticalAnim>();
            engine::GameObject& b = s.CreateObject("BlackEffect");
            b.AddComponent<engine::ClipPlayer>().AddClip(presentation::BlackVictoryClip());
            black = &b.AddComponent<ParticalAnimbalck>();
        });
        // A fatal failure here ends SetUp and keeps the test body from running, so no test
        // dereferences a pointer that the callback has not set.
        ASSERT_TRUE(engine.LoadSceneNow(0));
        engine.Frame(0.02f);
    }
    engine::Engine engine;
    engine::GameObject* one = nullptr;
    engine::GameObject* two = nullptr;
    engine::LineRenderer* line = nullptr;
    LineRendering* rendering = nullptr;
    ParticalAnim* white = nullptr;
    ParticalAnimbalck* black = nullptr;
};

TEST_F(EffectsTest, LineFollowsItsEndsOnlyWhenAsked) {
    rendering->linereder();
    EXPECT_EQ(line->GetPosition(0), glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(line->GetPosition(1), glm::vec3(5.0f, 1.0f, 6.0f));
    // Only the second end moves. The frame that follows must leave the old point (5, 1, 6) in the
    // line, and the next call to linereder must copy both ends afresh.
    two->transform().setPosition({-3.0f, 2.0f, 0.5f});
    engine.Frame(0.02f);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(5.0f, 1.0f, 6.0f));  // no per-frame follow
    rendering->linereder();
    EXPECT_EQ(line->GetPosition(0), glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(line->GetPosition(1), glm::vec3(-3.0f, 2.0f, 0.5f));
}

TEST_F(EffectsTest, VictoryEffectsPlayTheirNamedClips) {
    white->playanimatioofpartical();
    black->playblackparticalanim();
    auto* wp = white->gameObject().GetComponent<engine::ClipPlayer>();
    auto* bp = black->gameObject().GetComponent<engine::ClipPlayer>();
    // Clip names are compared letter by letter, so the spelling here has to match the clips
    // exactly.
    EXPECT_EQ(wp->lastPlayed(), "winiinParticalanim");
    EXPECT_EQ(bp->lastPlayed(), "BalckParticleAnim");
    EXPECT_TRUE(wp->isPlaying());
    // Read before any further frame runs, because the clip's rise of 2 units is measured from
    // where the object stood when play began.
    const float startY = white->transform().position().y;
    // 120 frames of 0.02 s make 2.4 s, enough for the clip to end and leave the object at its last
    // height.
    for (int i = 0; i < 120; ++i) engine.Frame(0.02f);
    EXPECT_FALSE(wp->isPlaying());
    EXPECT_NEAR(white->transform().position().y, startY + 2.0f, 1e-4f);
    // Played again, it starts from its beginning (and from where the object now is).
    white->playanimatioofpartical();
    EXPECT_TRUE(wp->isPlaying());
}

}  // namespace
}  // namespace c3d
