// Choosing a side by pressing a 3D man or a button, the menu camera's move down and its scene
// changes, the board scene's opening flight by side, and naming objects by position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Game.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "presentation/CameraAnimations.h"
#include "presentation/SideChoice.h"
#include "presentation/TempName.h"

namespace c3d {
namespace {

// Scenes are loaded by slot number. The slot after kBoardSlot is taken as well, by the scene named
// Trials.
constexpr int kMenuSlot = 0;
constexpr int kBoardSlot = 7;

// A half-second clip whose two keys go from (0, 0, 0) to (0, -1, 0). The tests look only at which
// state was played, so the same movement serves every state.
engine::AnimationClip Still(const std::string& name) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = 0.5f;
    clip.keys = {{0.0f, {0, 0, 0}}, {0.5f, {0, -1, 0}}};
    return clip;
}

// A menu: a camera looking down -z at three pickable men side by side, and a board scene to go to.
struct SideChoiceTest : ::testing::Test {
    void SetUp() override {
        // The side is a static member shared by all tests in the program, so it is set before each
        // test and put back in TearDown, even when a check has failed.
        Game::s_player = "White";
        engine.registry().Register(kMenuSlot, "Menu", [this](engine::Scene& s) {
            engine::GameObject& cam = s.CreateObject("Main Camera", "MainCamera");
            cam.AddComponent<engine::Camera>();
            cam.transform().localPosition = {0, 0, 10};
            auto& animator = cam.AddComponent<engine::Animator>();
            animator.AddState(AnimationsHandling::kGoDownState, Still(AnimationsHandling::kGoDownState));
            animator.AddState(LocalSceneCameraAnim::kWhiteState, Still(LocalSceneCameraAnim::kWhiteState));
            animator.AddState(LocalSceneCameraAnim::kBlackState, Still(LocalSceneCameraAnim::kBlackState));
            const char* names[] = {ChooseClick::kWhiteName, ChooseClick::kBlackName, "ChoosePawnGreen"};
            for (int i = 0; i < 3; ++i) {
                engine::GameObject& man = s.CreateObject(names[i], "Untagged");
                // The men stand at x = -3, 0 and 3 with boxes one unit wide, so a press on the
                // middle of one cannot hit its neighbour.
                man.transform().localPosition = {static_cast<float>(i - 1) * 3.0f, 0, 0};
                man.AddComponent<engine::BoxCollider>().size = {1, 1, 1};
                man.AddComponent<ChooseClick>().boardSlot = kBoardSlot;
            }
            // Set again whenever the menu is built, so after a reload the tests work with the new
            // scene's component and not with the one that went away with the old scene.
            handling = &s.CreateObject("AnimationsHandling").AddComponent<AnimationsHandling>();
            // The two scene changes get different slots, so a mix-up between them would show in
            // the active scene's name.
            handling->localMultiSlot = kBoardSlot;
            handling->aivsAiSlot = kBoardSlot + 1;
        });
        engine.registry().Register(kBoardSlot, "Board", [](engine::Scene& s) { s.CreateObject("Board"); });
        engine.registry().Register(kBoardSlot + 1, "Trials", [](engine::Scene& s) { s.CreateObject("Trials"); });
        ASSERT_TRUE(engine.LoadSceneNow(kMenuSlot));
        engine.Frame(0.02f);
    }
    void TearDown() override { Game::s_player = "White"; }

    // A press on the man's screen point (the press and its release in one frame).
    void PressOn(const char* name) {
        engine::GameObject* man = engine.scene().Find(name);
        ASSERT_NE(man, nullptr) << name;
        // The man's world position is projected through the main camera, so the press lands on him
        // wherever the camera stands. The depth in s.z is not needed for a pointer position.
        const glm::vec3 s = engine.mainCamera()->WorldToScreenPoint(man->transform().position());
        engine.input().queuePointerPosition({s.x, s.y});
        engine.input().queueButtonDown(0);
        engine.input().queueButtonUp(0);
        engine.Frame(0.02f);
    }

    engine::Engine engine;
    // Declared after the engine and therefore destroyed before it, so the capture ends while the
    // engine still exists.
    engine::ScopedLogCapture log;
    AnimationsHandling* handling = nullptr;
};

struct ChoiceCase {
    const char* man;
    const char* before;
    const char* after;
};
// In the first two rows the side before differs from the man pressed, so the change can be seen.
// The third chooses the side already set and must still lead to the board.
constexpr ChoiceCase kChoices[] = {
    {ChooseClick::kBlackName, "White", "Black"},
    {ChooseClick::kWhiteName, "Black", "White"},
    {ChooseClick::kWhiteName, "White", "White"},
    {"ChoosePawnGreen", "Black", "Black"},  // another name keeps the side and still goes on
};

TEST_F(SideChoiceTest, APressChoosesTheSideAndLoadsTheBoardOneFrameLater) {
    for (const ChoiceCase& c : kChoices) {
        // The row before ended in the board scene, which has no men to press, so each row loads
        // the menu again.
        ASSERT_TRUE(engine.LoadSceneNow(kMenuSlot));
        engine.Frame(0.02f);
        Game::s_player = c.before;
        // Cleared so that the counts below cover this press alone.
        log->clear();
        PressOn(c.man);
        EXPECT_EQ(Game::s_player, c.after) << c.man << ": chosen in the frame of the press";
        EXPECT_EQ(engine.activeSceneName(), "Menu") << c.man;
        // The order is fixed over two frames: the press frame sets the side but writes no log line
        // and stays in the menu, and the next frame writes exactly one line and ends in the board
        // scene.
        EXPECT_EQ(log->count(c.after), 0u) << c.man << ": the log line comes a frame later";
        engine.Frame(0.02f);
        EXPECT_EQ(log->count(c.after), 1u) << c.man;
        EXPECT_EQ(engine.activeSceneName(), "Board") << c.man << ": loaded at the end of the next frame";
    }
}

TEST_F(SideChoiceTest, ButtonsChooseWithoutLeavingTheMenu) {
    engine::GameObject& buttons = engine.scene().CreateObject("Buttons");
    auto& black = buttons.AddComponent<BlackButton>();
    auto& white = buttons.AddComponent<WhiteButton>();
    // The button functions are called directly, without a pointer press.
    black.BlackButtonFunction();
    EXPECT_EQ(Game::s_player, "Black");
    white.WhiteButtonFunction();
    EXPECT_EQ(Game::s_player, "White");
    // A requested scene change would take effect in a frame, so one is run before checking that
    // the menu is still active.
    engine.Frame(0.02f);
    EXPECT_EQ(engine.activeSceneName(), "Menu");
}

TEST_F(SideChoiceTest, TheMenuCameraGoesDownAndTheTwoChangesLoadTheirScenes) {
    auto* animator = engine.mainCamera()->gameObject().GetComponent<engine::Animator>();
    ASSERT_EQ(handling->cam, engine.mainCamera()) << "taken at the first frame";
    (void)animator->TakePlayedStates();
    handling->SetCameraDownTrigger();
    // The states played up to here were taken and dropped just before, so the list holds only what
    // the trigger started.
    EXPECT_EQ(animator->TakePlayedStates(), std::vector<std::string>{AnimationsHandling::kGoDownState});
    handling->ChangeSceneToAivsAi();
    engine.Frame(0.02f);
    EXPECT_EQ(engine.activeSceneName(), "Trials");
    // The menu has to be loaded again before the second change: this gives handling a live
    // component, as the first one belonged to the scene just left.
    ASSERT_TRUE(engine.LoadSceneNow(kMenuSlot));
    engine.Frame(0.02f);
    handling->ChangeSceneToLocalMulti();
    engine.Frame(0.02f);
    EXPECT_EQ(engine.activeSceneName(), "Board");
}

struct OpeningCase {
    const char* side;
    std::vector<std::string> played;
};

TEST_F(SideChoiceTest, TheBoardSceneOpensWithTheFlightOfTheSideToMove) {
    const OpeningCase cases[] = {
        {"White", {LocalSceneCameraAnim::kWhiteState}},
        {"Black", {LocalSceneCameraAnim::kBlackState}},
        {"Green", {}},  // neither side: nothing plays
    };
    for (const OpeningCase& c : cases) {
        ASSERT_TRUE(engine.LoadSceneNow(kMenuSlot));
        engine::GameObject& camera = engine.mainCamera()->gameObject();
        // The component is added to a freshly loaded menu whose camera already has both flight
        // states, so the board scene itself is not needed here.
        auto& opening = engine.scene().CreateObject("Opening").AddComponent<LocalSceneCameraAnim>();
        auto* animator = camera.GetComponent<engine::Animator>();
        (void)animator->TakePlayedStates();
        // Set before the frame, because the component reads the side and finds its camera when
        // that frame runs.
        Game::s_player = c.side;
        engine.Frame(0.02f);
        EXPECT_EQ(opening.cam, engine.mainCamera()) << c.side;
        EXPECT_EQ(animator->TakePlayedStates(), c.played) << c.side;
    }
}

struct NameCase {
    float x, z;
    const char* name;
};
// Numbers are written with as few digits as still give back the same float: 2.0 becomes 2, a third
// becomes 0.33333334, and 1e-5 turns to exponent form.
constexpr NameCase kNames[] = {
    {-3.5f, 2.0f, "-3.5, 2"},
    {0.0f, 0.0f, "0, 0"},
    {0.1f, -7.25f, "0.1, -7.25"},
    {1.0f / 3.0f, 1e-5f, "0.33333334, 1e-05"},
};

TEST(TempName, NamesTheObjectAfterItsWorldXAndZAtTheFirstFrame) {
    for (const NameCase& c : kNames) EXPECT_EQ(TempName::PositionName(c.x, c.z), c.name);

    engine::Engine engine;
    engine::GameObject& parent = engine.scene().CreateObject("Shelf");
    // The parent is moved off the origin so that local and world positions differ. A name made
    // from local values would read "-2, 1.5" instead of "-3.5, 2".
    parent.transform().localPosition = {-1.5f, 4.0f, 0.5f};
    engine::GameObject& object = engine.scene().CreateObject("Square", "Untagged", &parent);
    object.transform().localPosition = {-2.0f, -4.0f, 1.5f};  // world (-3.5, 0, 2)
    object.AddComponent<TempName>();
    EXPECT_EQ(object.name(), "Square") << "not before its first frame";
    engine.Frame(0.02f);
    EXPECT_EQ(object.name(), "-3.5, 2");
    // This moves the object to world x = -1.5 + 5 = 3.5, so a second naming would give "3.5, 2".
    object.transform().localPosition.x = 5.0f;
    engine.Frame(0.02f);
    EXPECT_EQ(object.name(), "-3.5, 2") << "named once, not every frame";
}

}  // namespace
}  // namespace c3d
