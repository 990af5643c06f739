// The presentation in the game's menus, played through the headless runner on the game's own
// scenes: choosing a side by a man or by the switch, the camera's move down before a game, the
// spinning pieces, the piece to turn on the statistics page, the brightness row.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "ScriptParser.h"
#include "board/Game.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ImageEffect.h"
#include "engine/Scene.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/Ui.h"
#include "modes/PlayerLocal1vs1.h"
#include "presentation/Brightness.h"
#include "presentation/rotationplease.h"
#include "scenes/SceneTable.h"
#include "shell/AppShell.h"
#include "shell/GameManager.h"

namespace c3d {
namespace {

// Owns one temporary directory for as long as the object lives: the constructor makes it and the
// destructor deletes it with everything inside. If the directory cannot be made, path stays empty.
struct TempFolder {
    TempFolder() {
        // mkdtemp writes the final name over the six X characters in place, so the pattern has to
        // be a modifiable string. It is copied to path only when the call succeeds.
        std::string pattern = (std::filesystem::temp_directory_path() / "c3d-menu-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        // With an error code, remove_all reports a failure instead of throwing, and a destructor
        // must not throw. A failed removal is ignored.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// googletest builds a new fixture for each test, so every test starts with an empty data folder.
// The statics Game::s_player and PlayerLocal1vs1::isAnimating outlive the engine, which is why
// both SetUp and TearDown put them back.
class MenuPresentation : public ::testing::Test {
protected:
    void SetUp() override {
        Game::s_player = "White";
        PlayerLocal1vs1::isAnimating = false;
        MakeEngine();
    }
    void TearDown() override {
        engine.reset();
        Game::s_player = "White";
        PlayerLocal1vs1::isAnimating = false;
    }
    // A fresh run of the game over the same data folder (a restart).
    void MakeEngine() {
        // The old engine goes before the new one opens its settings store on the same folder, so
        // two stores are not open there at once. Pointers to objects or components taken before
        // this call are dead after it.
        engine.reset();
        engine = std::make_unique<engine::Engine>(engine::SqliteSettingsStore::open(folder.path), folder.path);
        scenes::RegisterAll(engine->registry());
        shell::AppShellOptions shellOptions;
        shellOptions.adverts = false;  // no advert placeholder over the screens
        shell::InstallAppShell(*engine, shellOptions);
    }
    // Runs script lines; returns the dumps they printed. Fails the test when the script fails.
    std::vector<nlohmann::json> Play(const std::string& text) {
        std::istringstream in(text);
        auto parsed = headless::ParseScript(in, "menu.txt");
        // ASSERT macros return without a value and cannot be used in a function that returns one,
        // so a parse error is recorded here and the next line leaves with an empty list.
        EXPECT_TRUE(parsed.script.has_value()) << parsed.error;
        if (!parsed.script) return {};
        std::ostringstream out, err;
        headless::RunnerOptions options;
        // Each frame advances the game by 0.02 s, so "frames 30" in a script is 0.6 s.
        options.frameTime = 0.02f;
        options.out = &out;
        options.err = &err;
        // The runner is new for every call but drives the fixture's engine, so the scene and its
        // state carry over. A test can split one course of play over several calls and look at
        // objects in between.
        headless::HeadlessRunner runner(*engine, options);
        EXPECT_EQ(runner.Run(*parsed.script), 0) << err.str();
        std::vector<nlohmann::json> dumps;
        std::istringstream lines(out.str());
        // Each output line is read as one JSON document, and a line that is not JSON throws and
        // fails the test. Errors go to their own stream for that reason.
        for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }
    // Finds switched-off objects as well, so a test can hold on to one whose panel is closed. The
    // result is null when no object has the name.
    engine::GameObject* Object(const std::string& name) { return engine->scene().FindIncludingInactive(name); }
    // Counts an object as shown only if its parents are active too, so closing a panel hides what
    // is in it. A name that is not in the scene gives false, the same as a hidden object.
    bool Shown(const std::string& name) {
        engine::GameObject* o = Object(name);
        return o && o->activeInHierarchy();
    }
    // Gives null when there is no main camera or it has no animator, so callers check the result.
    // It reads the current scene and has to be asked again after a load.
    engine::Animator* CameraAnimator() {
        engine::Camera* cam = engine->mainCamera();
        return cam ? cam->gameObject().GetComponent<engine::Animator>() : nullptr;
    }

    // Declared before the engine because members are destroyed in reverse order: the engine lets
    // go of its files first, then the folder is deleted.
    TempFolder folder;
    std::unique_ptr<engine::Engine> engine;
};

// Shared way into the panel for two players. Each run reloads the menu scene, so object pointers
// from before it must be looked up again.
constexpr const char* kOpenTwoPlayers =
    "load MainManu\n"
    "frames 30\n"
    "tap-object PlayTwo\n"
    "frames 30\n";

TEST_F(MenuPresentation, TappingTheBlackManStartsTheGameForTwoWithBlackOnTheCameraSide) {
    Play(kOpenTwoPlayers);
    EXPECT_TRUE(Shown("ChoosePawnWhite"));
    EXPECT_TRUE(Shown("ChoosePawnBlack"));
    EXPECT_FALSE(Shown("SpinningMan")) << "the home panel's pieces leave with it";
    Play("tap-object InpPlayer1T2\n");
    // The tap goes through the interface, but the text is set directly on the field. The later
    // check on "p2" shows that choosing a side also stores the name.
    Object("InpPlayer1T2")->GetComponent<engine::InputField>()->setText("Zoe");

    // The press chooses at once; the next frame logs the side and loads the board.
    const auto dumps = Play(
        "tap-object ChoosePawnBlack\n"
        "expect-log Black\n"
        "expect-scene Local\n"
        "seconds 3\n"
        "dump\n");
    EXPECT_EQ(Game::s_player, "Black");
    EXPECT_EQ(engine->settings().GetString("p2"), "Zoe") << "the names typed were kept";
    ASSERT_EQ(dumps.size(), 1u);
    // The position is listed as x, y, z. The x of 3.5 is the middle of the board, and z tells the
    // sides apart: 11 is Black's view, -4 White's. The three seconds in the script let the opening
    // flights end first.
    const auto camera = dumps[0].at("camera").at("position").get<std::vector<float>>();
    EXPECT_NEAR(camera[0], 3.5f, 1e-3f);
    EXPECT_NEAR(camera[2], 11.0f, 1e-3f) << "the camera came down on Black's side";
    EXPECT_TRUE(Shown("BlackTurn"));
    EXPECT_FALSE(Shown("WhiteTurn"));
}

TEST_F(MenuPresentation, TheSwitchChoosesAndPlayGoesDownWithTheCameraFirst) {
    Play(kOpenTwoPlayers);
    ASSERT_TRUE(Shown("FirstMove"));
    auto* sideSwitch = Object("FirstMove")->GetComponent<engine::Toggle>();
    ASSERT_NE(sideSwitch, nullptr);
    EXPECT_TRUE(sideSwitch->isOn()) << "White first when the panel opens";
    // The right part of the switch: Black first.
    const engine::UiRect r = sideSwitch->rect;
    // The rectangle holds fractions of the screen, while the tap takes pixels. Three quarters of
    // the width lands in the right half of the switch.
    const float x = (r.x + r.w * 0.75f) * static_cast<float>(engine->screen().width);
    // The rectangle's y runs the opposite way to the tap's, hence the subtraction from one: a
    // centre at 0.25 on a screen 720 pixels high is tapped at 540.
    const float y = (1.0f - (r.y + r.h * 0.5f)) * static_cast<float>(engine->screen().height);
    Play("tap " + std::to_string(x) + " " + std::to_string(y) + "\n");
    EXPECT_FALSE(sideSwitch->isOn());
    EXPECT_EQ(Game::s_player, "Black");

    // Taking the played states also empties the list. The first take is thrown away, so the one
    // after the tap holds only what the tap started.
    engine::Animator* animator = CameraAnimator();
    ASSERT_NE(animator, nullptr);
    (void)animator->TakePlayedStates();
    // The scene must still be the menu right after the tap, because the board loads only once the
    // camera has moved down. Half a second later it has to be there.
    Play("tap-object StartTwo\nexpect-scene MainManu\n");
    EXPECT_EQ(animator->TakePlayedStates(), std::vector<std::string>{"CameraGoDown"});
    Play("seconds 0.5\nexpect-scene Local\n");
    EXPECT_EQ(Game::s_player, "Black") << "the game opens with the side the switch chose";

    // Opening the panel again starts from White.
    Play(kOpenTwoPlayers);
    EXPECT_TRUE(Object("FirstMove")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(Game::s_player, "White");
}

TEST_F(MenuPresentation, TheTrialsButtonGoesDownIntoTheTrials) {
    Play("load MainManu\nframes 30\ntap-object ModeSwitch\nframes 30\n");
    engine::Animator* animator = CameraAnimator();
    ASSERT_NE(animator, nullptr);
    (void)animator->TakePlayedStates();
    // The height is noted before the tap. Ten frames, or 0.2 s, must bring the camera at least
    // half a unit lower while the menu is still loaded.
    const float startY = engine->mainCamera()->transform().position().y;
    Play("tap-object PlayTrials\nframes 10\nexpect-scene MainManu\n");
    EXPECT_EQ(animator->TakePlayedStates(), std::vector<std::string>{"CameraGoDown"});
    EXPECT_LT(engine->mainCamera()->transform().position().y, startY - 0.5f) << "the camera is on its way down";
    Play("seconds 0.4\nexpect-scene AivsAi\n");
}

TEST_F(MenuPresentation, TheHomePanelsPiecesSpinAndTheStatisticsQueenTurnsWhenDragged) {
    Play("load MainManu\nframes 2\n");
    engine::GameObject* man = Object("SpinningMan");
    engine::GameObject* queen = Object("SpinningQueen");
    ASSERT_TRUE(man && queen);
    EXPECT_TRUE(Shown("SpinningMan"));
    EXPECT_FALSE(Shown("LevelsMan")) << "the level page is not open";
    // The rotation is copied, since the object's own value changes as frames run.
    const glm::quat manBefore = man->transform().rotation();
    const glm::quat queenBefore = queen->transform().rotation();
    Play("seconds 0.5\n");
    // The dot product of two unit quaternions is the cosine of half the angle between them, and q
    // and -q are the same turn, hence the absolute value. Below 0.999 means a turn of more than
    // about 5 degrees.
    EXPECT_LT(std::fabs(glm::dot(manBefore, man->transform().rotation())), 0.999f) << "the man spins";
    EXPECT_LT(std::fabs(glm::dot(queenBefore, queen->transform().rotation())), 0.999f) << "the queen spins";

    // The level page has its own smaller pair; the home panel's leave with the home panel.
    auto* menus = engine->scene().FindObjectOfType<shell::GameManager>();
    ASSERT_NE(menus, nullptr);
    // The page is opened by calling the manager directly, without a tap, and the frames that
    // follow let the change take effect.
    menus->OpenLevelScecne(0);
    Play("frames 2\n");
    EXPECT_TRUE(Shown("LevelsMan"));
    EXPECT_TRUE(Shown("LevelsQueen"));
    EXPECT_FALSE(Shown("SpinningMan"));
    const glm::quat levelsBefore = Object("LevelsMan")->transform().rotation();
    Play("seconds 0.5\n");
    EXPECT_LT(std::fabs(glm::dot(levelsBefore, Object("LevelsMan")->transform().rotation())), 0.999f);
    menus->OpenMainMenu();
    Play("frames 2\n");
    EXPECT_TRUE(Shown("SpinningMan"));
    EXPECT_FALSE(Shown("LevelsMan"));

    Play("load Statistics\nframes 2\n");
    engine::GameObject* turning = Object("TurningQueen");
    ASSERT_NE(turning, nullptr);
    const glm::quat still = turning->transform().rotation();
    Play("seconds 1\n");
    // Compared exactly, with no tolerance: without a drag nothing may write to the rotation.
    EXPECT_EQ(turning->transform().rotation(), still) << "it turns only when dragged";
    // The drag has to begin on the piece, so its place in the world is projected to screen pixels.
    // The same point serves the twist and the pinch below.
    const glm::vec3 at = engine->mainCamera()->WorldToScreenPoint(turning->transform().position());
    Play("drag " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.x + 120.0f) + " " +
         std::to_string(at.y) + " 6\n");
    EXPECT_LT(std::fabs(glm::dot(still, turning->transform().rotation())), 0.99f) << "a drag on it turns it";

    // Two fingers twist it about its own z; a pinch moves it along z but not out of reach.
    const glm::quat beforeTwist = turning->transform().rotation();
    const glm::vec3 place = turning->transform().position();
    Play("twist " + std::to_string(at.x) + " " + std::to_string(at.y) + " 200 0 20 2\n");
    // Multiplying on the right turns the piece about its own axis, however the drag left it; on
    // the left it would turn about the world's z. Twenty degrees of twist become -20 times the
    // ratio.
    const glm::quat expected = beforeTwist * glm::angleAxis(glm::radians(-20.0f * rotationplease::pinchTurnRatio),
                                                            glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_GT(std::fabs(glm::dot(turning->transform().rotation(), expected)), 0.9999f) << "twisted about its own z";
    Play("pinch " + std::to_string(at.x) + " " + std::to_string(at.y) + " 100 400 3\n");
    EXPECT_NEAR(turning->transform().position().z, place.z + 1.5f, 1e-3f) << "300 pixels of spread, held at 1.5";

    // The wheel zooms in a degree a frame however far it turns, and stops at the page's floor.
    const float fov = engine->mainCamera()->fieldOfView;
    Play("wheel 5\n");
    EXPECT_FLOAT_EQ(engine->mainCamera()->fieldOfView, fov - 1.0f);
    Play("wheel -3\n");
    EXPECT_FLOAT_EQ(engine->mainCamera()->fieldOfView, fov - 1.0f) << "scrolling down does nothing";
    // Each call is one frame with one wheel step, so up to forty degrees could come off. The view
    // must rest at 24 and not go below it.
    for (int i = 0; i < 40; ++i) Play("wheel 1\n");
    EXPECT_FLOAT_EQ(engine->mainCamera()->fieldOfView, 24.0f);
}

TEST_F(MenuPresentation, TheBrightnessRowLightsEveryScreenAndIsKeptAcrossARestart) {
    Play("load Settings\nframes 2\n");
    EXPECT_EQ(engine->settings().GetInt("firstrunb"), 1) << "the first visit writes the defaults";
    auto* slider = Object("BrightnessSlider")->GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    engine::GameObject& camera = engine->mainCamera()->gameObject();
    ASSERT_NE(camera.GetComponent<Brightness>(), nullptr);
    EXPECT_EQ(camera.GetComponent<Brightness1>(), nullptr) << "one brightness pass on this camera";

    slider->setValue(0.6f);
    Play("frames 1\n");
    // The recording context keeps the passes the camera asks for, so the brightness value can be
    // read without drawing anything.
    engine::RecordingImageEffectContext drawn;
    engine->mainCamera()->RunImageEffects(drawn);
    ASSERT_EQ(drawn.passes.size(), 1u);
    EXPECT_FLOAT_EQ(drawn.passes[0].GetFloat("_Brightness"), 0.6f) << "the picture follows the slider";
    EXPECT_FLOAT_EQ(engine->settings().GetFloat("brightness"), 0.6f);

    // The slider and camera above belong to the engine destroyed here. Only the data folder
    // carries the 0.6 over to the new one.
    MakeEngine();
    for (const char* scene : {"MainManu", "Statistics", "Splash", "AI", "Local"}) {
        Play(std::string("load ") + scene + "\nframes 1\n");
        // A new context for each scene, so the count of one pass is that scene's own.
        engine::RecordingImageEffectContext pass;
        ASSERT_NE(engine->mainCamera(), nullptr) << scene;
        engine->mainCamera()->RunImageEffects(pass);
        ASSERT_EQ(pass.passes.size(), 1u) << scene;
        EXPECT_FLOAT_EQ(pass.passes[0].GetFloat("_Brightness"), 0.6f) << scene << " after a restart";
    }
    Play("load Settings\nframes 1\n");
    // Opening the page again must not write the first-visit defaults over the stored value, which
    // would show 1.0 here.
    EXPECT_FLOAT_EQ(Object("BrightnessSlider")->GetComponent<engine::Slider>()->value(), 0.6f);
}

}  // namespace
}  // namespace c3d
