// Animation controller: triggers, boolean transitions, playing states by name, clip poses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeComponent.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

// One second moving one unit along +x, from wherever the object stands.
engine::AnimationClip StepRight() {
    engine::AnimationClip clip;
    clip.length = 1.0f;
    // Key positions are offsets from where the object stood when the state was entered: half a
    // second in, the pose is that start plus 0.5 on x.
    clip.keys = {{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}};
    return clip;
}

engine::AnimationClip Still() {
    engine::AnimationClip clip;
    clip.length = 0.5f;
    // A single key with a zero offset gives the same pose for the whole half second, so entering
    // this state does not move the piece.
    clip.keys = {{0.0f, {0, 0, 0}}};
    return clip;
}

// Gives each test a pawn at x 2, z 3 whose animator has already entered its default state. The
// expected positions in the tests are counted from that start.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        piece = &engine.scene().CreateObject("WhitePawn");
        piece->transform().localPosition = {2, 0, 3};
        animator = &piece->AddComponent<engine::Animator>();
        animator->AddState("idle", Still());
        animator->AddState("wprawo", StepRight());
        animator->AddState("change", Still());
        animator->AddTrigger("right", "wprawo");
        // Each value of the boolean has its own target state, and a transition is taken when the
        // value changes, not whenever it is set.
        animator->AddBoolTransition("turn", true, "change");
        animator->AddBoolTransition("turn", false, "idle");
        animator->defaultState = "idle";
        // The first frame starts the animator and enters the default state. The next line then
        // empties the list of played states, so a test sees only what it caused itself.
        engine.Frame(0.1f);
        animator->TakePlayedStates();
    }
    engine::Engine engine;
    engine::GameObject* piece = nullptr;
    engine::Animator* animator = nullptr;
};

// The calls are replayed in order on the shared animator. The state is compared after the last
// call, while played lists each state entered on the way, restarts included.
struct ControlCase {
    const char* why;
    std::vector<std::string> calls;  // "trigger:X", "bool:X=1", "play:X"
    std::string state;
    std::vector<std::string> played;
};
const ControlCase kControlCases[] = {
    {"a trigger jumps to its state", {"trigger:right"}, "wprawo", {"wprawo"}},
    {"an unknown trigger changes nothing", {"trigger:left"}, "idle", {}},
    {"a boolean that turns true takes its transition", {"bool:turn=1"}, "change", {"change"}},
    {"setting a boolean to its value again does not restart", {"bool:turn=1", "bool:turn=1"}, "change", {"change"}},
    {"a boolean turning back takes the other transition", {"bool:turn=1", "bool:turn=0"}, "idle", {"change", "idle"}},
    {"a boolean already false takes no transition", {"bool:turn=0"}, "idle", {}},
    {"a state can be played by name", {"play:wprawo"}, "wprawo", {"wprawo"}},
    {"an unknown state is not entered", {"play:nowhere"}, "idle", {}},
    {"the same trigger twice restarts the state", {"trigger:right", "trigger:right"}, "wprawo", {"wprawo", "wprawo"}},
};

TEST_F(AnimatorTest, TriggersBooleansAndPlayChooseTheState) {
    EXPECT_EQ(animator->currentStateName(), "idle") << "the default state is entered at start";
    for (const ControlCase& c : kControlCases) {
        // The cases share one animator, so each begins by undoing the last. After a case that left
        // turn true, Play brings back idle, SetBool(false) takes the transition to idle once more,
        // and TakePlayedStates throws both entries away. Emptying the list before these two calls
        // would leak them into the case's expected list.
        animator->Play("idle");
        animator->SetBool("turn", false);
        animator->TakePlayedStates();
        for (const std::string& call : c.calls) {
            const auto colon = call.find(':');
            const std::string kind = call.substr(0, colon), arg = call.substr(colon + 1);
            if (kind == "trigger") animator->SetTrigger(arg);
            if (kind == "play") animator->Play(arg);
            // For "turn=1" the name is what stands before the equals sign and the value is the
            // last character, so the value must be a single digit.
            if (kind == "bool") animator->SetBool(arg.substr(0, arg.find('=')), arg.back() == '1');
        }
        EXPECT_EQ(animator->currentStateName(), c.state) << c.why;
        EXPECT_EQ(animator->TakePlayedStates(), c.played) << c.why;
    }
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAsWarnings) {
    // The capture has to exist before the calls, as the warnings are logged while they run.
    engine::ScopedLogCapture log;
    animator->SetTrigger("left");
    animator->Play("nowhere");
    EXPECT_TRUE(log->contains("Animator on 'WhitePawn' has no trigger 'left'"));
    EXPECT_TRUE(log->contains("Animator on 'WhitePawn' has no state 'nowhere'"));
}

TEST_F(AnimatorTest, RelativeClipMovesFromWhereThePieceStandsAndHoldsItsLastPose) {
    animator->SetTrigger("right");
    // Five frames of 0.1 make half of the one-second clip: x is 2 + 0.5.
    enginetest::Frames(engine, 5, 0.1f);
    EXPECT_NEAR(piece->transform().localPosition.x, 2.5f, 1e-4f);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
    // Two seconds have now passed, twice the clip's length; x stays at 2 + 1 rather than moving on
    // or springing back.
    enginetest::Frames(engine, 15, 0.1f);
    EXPECT_NEAR(piece->transform().localPosition.x, 3.0f, 1e-4f) << "a finished clip holds its pose";
    EXPECT_EQ(animator->currentStateName(), "wprawo");

    animator->SetTrigger("right");  // a second step starts from the new square
    // 1.2 seconds outlast the clip, so the full unit is added to the 3.0 reached before. Counting
    // from the original place would give 3.0 again.
    enginetest::Frames(engine, 12, 0.1f);
    EXPECT_NEAR(piece->transform().localPosition.x, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(piece->transform().localPosition.z, 3.0f);
}

TEST_F(AnimatorTest, PlayFromANormalizedTimeAppliesThatPoseAtOnce) {
    // No frame runs between this call and the checks, so Play itself must set the pose: a quarter
    // of the clip adds 0.25 to x 2.
    animator->Play("wprawo", 0, 0.25f);
    EXPECT_NEAR(piece->transform().localPosition.x, 2.25f, 1e-4f);
    EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, HiddenObjectsDoNotAnimate) {
    animator->SetTrigger("right");
    // Hidden after the trigger, so the state is already entered; with the object active these five
    // frames would bring x to 2.5.
    piece->SetActive(false);
    enginetest::Frames(engine, 5, 0.1f);
    EXPECT_FLOAT_EQ(piece->transform().localPosition.x, 2.0f);
}

}  // namespace
