// Scripts run against a small scene built here: taps reach objects through the real ray pick
// and widgets through the UI, keys and settings reach the game, dumps show the scene and log.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../engine/ProbeComponent.h"
#include "HeadlessRunner.h"
#include "ScriptParser.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

using enginetest::Probe;

namespace {

// Script text is parsed and run by a HeadlessRunner against small scenes registered here, and the
// tests check the exit code, the error lines, the JSON dumps and the engine's state. The scene's
// objects answer input by writing log lines, which scripts check with expect-log and tests read
// from the dumps. HeadlessRunnerTest owns the engine and both output streams, so these carry over
// from one Run to the next within a test. GestureTest adds an object that records the input of
// each frame, and AddWidgets adds a panel of controls for the widget tests.
constexpr int kTinySlot = 5;
constexpr int kNoCameraSlot = 6;

// A board seen from behind White's side, one piece on (2, 2), a button in the top-right corner.
void BuildTiny(engine::Scene& scene) {
    engine::GameObject& cam = scene.CreateObject("Main Camera", "MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().localPosition = {3.5f, 9.0f, -3.0f};
    cam.transform().LookAt({3.5f, 0.0f, 3.5f});

    engine::GameObject& board = scene.CreateObject("Board");
    // Centred on 3.5 and 8 wide, the board spans -0.5 to 7.5 in x and z, so whole numbers are the
    // middles of squares. Its top lies at 0.25 + 0.05 = 0.3.
    board.transform().localPosition = {3.5f, 0.25f, 3.5f};
    board.AddComponent<engine::BoxCollider>().size = {8.0f, 0.1f, 8.0f};
    // Rounding turns the hit point into a square: a hit at x 4.8, z 6.3 logs "square 5,6".
    board.AddComponent<Probe>().onDown = [](Probe&, const engine::PointerEvent& e) {
        engine::Log::Info("square " + std::to_string(engine::RoundToInt(e.worldPoint.x)) + "," +
                          std::to_string(engine::RoundToInt(e.worldPoint.z)));
    };

    engine::GameObject& piece = scene.CreateObject("Piece", "WhitePawn");
    // The collider reaches from y 0.15 to 0.45, above the board's top at 0.3, so a ray from the
    // camera overhead meets the piece before the board.
    piece.transform().localPosition = {2.0f, 0.3f, 2.0f};
    piece.AddComponent<engine::BoxCollider>().size = {0.8f, 0.3f, 0.8f};
    piece.AddComponent<Probe>().onDown = [](Probe&, const engine::PointerEvent&) { engine::Log::Info("tapped Piece"); };
    // Shares the piece's tag but is inactive: a dump filtered by tag has to list it, while
    // tap-object has to refuse it.
    scene.CreateObject("Spare", "WhitePawn").SetActive(false);

    engine::GameObject& play = scene.CreateObject("Play");
    auto& button = play.AddComponent<engine::Button>();
    button.rect = {0.8f, 0.05f, 0.15f, 0.1f};
    button.label = "Play";
    button.AddListener([] { engine::Log::Info("clicked Play"); });
    auto& caption = scene.CreateObject("Caption").AddComponent<engine::Text>();
    caption.text = "Your move";

    Probe& keys = scene.CreateObject("Keys").AddComponent<Probe>();
    // The count lives in the closure, so it starts at 0 when the scene is built and would go on
    // counting over a second hold in the same scene.
    keys.onUpdate = [held = 0](Probe& self) mutable {
        const engine::Input& in = self.engine().input();
        if (in.GetKeyDown("space")) engine::Log::Info("space down");
        if (in.GetKey("left shift")) ++held;
        // Reports on release. The script that holds the key, runs 3 frames and lets go expects 4,
        // so one frame besides those three sees the key held.
        if (in.GetKeyUp("left shift")) engine::Log::Info("held " + std::to_string(held) + " frames");
        if (in.GetKeyDown("s")) engine::Log::Info("volume = " + std::to_string(self.engine().settings().GetInt("volume")));
        // The draw comes from the shared random generator, so its value in the log shows whether
        // the script's seed command took hold.
        if (in.GetKeyDown("r")) engine::Log::Info("draw " + std::to_string(engine::Random::Range(0, 1000000)));
        if (in.GetKeyDown("q")) self.engine().platform().Quit();
        if (in.GetKeyDown("w")) engine::Log::Warning("careful");
    };
}

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scripts and expected messages spell this slot as the digit 5 ("load 5", "slot 5"), so
        // the constant cannot be changed alone.
        engine.registry().Register(kTinySlot, "Tiny", BuildTiny);
        engine.registry().Register(kNoCameraSlot, "Bare", [](engine::Scene& s) { s.CreateObject("Lonely"); });
        // A camera low in front of the board, looking along +z ("Low") or away from it ("Away").
        for (const auto& [slot, name, lookZ] : {std::tuple{7, "Low", 0.0f}, std::tuple{8, "Away", -10.0f}}) {
            // A plain copy, because C++17 lambdas cannot capture a structured binding. It is
            // captured by value since the builder runs later, when the scene is loaded.
            const float z = lookZ;
            engine.registry().Register(slot, name, [z](engine::Scene& s) {
                engine::GameObject& cam = s.CreateObject("Main Camera", "MainCamera");
                cam.AddComponent<engine::Camera>();
                cam.transform().localPosition = {3.5f, 2.0f, -5.0f};
                // From z -5, a target at z 0 makes the camera look along +z and one at z -10 makes
                // it look along -z, at the same height so the view is level.
                cam.transform().LookAt({3.5f, 2.0f, z});
            });
        }
        ASSERT_TRUE(engine.LoadSceneNow(kTinySlot));
    }

    // Runs a script; returns the exit code. Dump lines land in `dumps`, errors in `errors`.
    int Run(const std::string& text, c3d::headless::ScreenshotFunction screenshot = {}) {
        std::istringstream in(text);
        auto parsed = c3d::headless::ParseScript(in, "t.txt");
        // A script that does not parse is a mistake in the test: it is reported here, and -1
        // matches neither the success nor the failure code the tests expect.
        EXPECT_TRUE(parsed.script.has_value()) << parsed.error;
        if (!parsed.script) return -1;
        c3d::headless::RunnerOptions options;
        options.out = &out;
        options.err = &err;
        // When empty, as by default, the screenshot command fails with "this run has no GL
        // context".
        options.screenshot = std::move(screenshot);
        c3d::headless::HeadlessRunner runner(engine, options);
        return runner.Run(*parsed.script);
    }

    // Returns the dumps of all runs so far, oldest first. Each line has to be a complete JSON
    // document, or parse throws and the test fails.
    std::vector<nlohmann::json> Dumps() const {
        std::vector<nlohmann::json> dumps;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }

    // Drops the level of each line; a test that cares about it compares the dump's "log" array
    // directly.
    static std::vector<std::string> LogTexts(const nlohmann::json& dump) {
        std::vector<std::string> texts;
        for (const auto& l : dump.at("log")) texts.push_back(l.at("text").get<std::string>());
        return texts;
    }

    engine::Engine engine;
    std::ostringstream out, err;
};

TEST_F(HeadlessRunnerTest, ScriptedInputReachesTheGameByTheRealRoads) {
    // Each expect-log follows the command that causes its line, so a failure names the step that
    // went wrong.
    const int code = Run(
        "tap-object Piece\n"
        "expect-log tapped Piece\n"
        "tap-square 5 6\n"
        "expect-log square 5,6\n"
        "tap-square 0 0\n"
        "expect-log square 0,0\n"
        "tap-object Play\n"
        "expect-log clicked Play\n"
        "key space\n"
        "expect-log space down\n"
        "hold left shift\n"
        "frames 3\n"
        "release left shift\n"
        "expect-log held 4 frames\n"
        "set-int volume 7\n"
        "key s\n"
        "expect-log volume = 7\n"
        "dump\n");
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    const auto log = LogTexts(dumps[0]);
    // The button press is taken by the UI: the board behind it hears nothing of it.
    const std::vector<std::string> expected = {"tapped Piece", "square 5,6", "square 0,0", "clicked Play",
                                               "space down",   "held 4 frames", "volume = 7"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(engine.settings().GetInt("volume"), 7);
}

TEST_F(HeadlessRunnerTest, SetFloatWritesAFloatTheGameReadsAsOne) {
    // The second write replaces the first, so 1.25 is read back and not 0.55.
    ASSERT_EQ(Run("set-float brightness 0.55\nset-float brightness 1.25\n"), 0) << err.str();
    EXPECT_FLOAT_EQ(engine.settings().GetFloat("brightness"), 1.25f);
    // -1 is the fallback given to GetInt, returned because the key holds no integer.
    EXPECT_EQ(engine.settings().GetInt("brightness", -1), -1) << "written as a float, not an integer";
}

TEST_F(HeadlessRunnerTest, DumpShowsSceneTimeObjectsAndTheLogSinceTheLastDump) {
    // The key press logs the one warning. The first dump is unfiltered, the second lists just the
    // objects with the WhitePawn tag.
    const int code = Run("seconds 1\nkey w\ndump\ndump WhitePawn\n");
    ASSERT_EQ(code, 0) << err.str();
    const auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    const nlohmann::json& all = dumps[0];
    EXPECT_EQ(all.at("scene"), "Tiny");
    EXPECT_EQ(all.at("slot"), kTinySlot);
    EXPECT_EQ(all.at("frame"), 62) << "one second at 1/60 is 60 frames, a key press two more";
    EXPECT_NEAR(all.at("time").get<double>(), 62.0 / 60.0, 1e-4);
    // Without a filter, inactive objects such as Spare are listed too.
    ASSERT_EQ(all.at("objects").size(), engine.scene().objects().size());
    const nlohmann::json& first = all.at("objects").at(0);
    EXPECT_EQ(first.at("name"), "Main Camera");
    EXPECT_EQ(first.at("tag"), "MainCamera");
    EXPECT_EQ(first.at("active"), true);
    ASSERT_EQ(first.at("position").size(), 3u);
    // The position is an array of x, y, z, so index 1 is the camera's height.
    EXPECT_FLOAT_EQ(first.at("position")[1].get<float>(), 9.0f);
    // Compares the whole array, so another log line or another field in the entry fails here.
    EXPECT_EQ(all.at("log"), nlohmann::json::parse(R"([{"level":"warning","text":"careful"}])"));

    const nlohmann::json& pawns = dumps[1];
    ASSERT_EQ(pawns.at("objects").size(), 2u);
    EXPECT_EQ(pawns.at("objects")[0].at("name"), "Piece");
    EXPECT_EQ(pawns.at("objects")[1].at("name"), "Spare");
    EXPECT_EQ(pawns.at("objects")[1].at("active"), false);
    EXPECT_TRUE(pawns.at("log").empty()) << "the first dump took the lines";
}

TEST_F(HeadlessRunnerTest, SeedMakesDrawsRepeatable) {
    ASSERT_EQ(Run("seed 42\nkey r\ndump\nseed 42\nkey r\ndump\n"), 0) << err.str();
    const auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(LogTexts(dumps[0]), LogTexts(dumps[1]));
    // Without this, two empty logs would compare equal and the test would pass with no draw made.
    EXPECT_EQ(LogTexts(dumps[0]).size(), 1u);
}

TEST_F(HeadlessRunnerTest, ExpectTextReadsLabelsAndButtons) {
    // The first word is the object and the rest of the line the expected text, so "Your move"
    // needs no quotes. Caption is read from a text label, Play from a button.
    EXPECT_EQ(Run("expect-text Caption Your move\nexpect-text Play Play\n"), 0) << err.str();
}

TEST_F(HeadlessRunnerTest, LoadByNameOrSlotSwitchesScenes) {
    ASSERT_EQ(Run("load Bare\ndump\nload 5\ndump\n"), 0) << err.str();
    const auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0].at("scene"), "Bare");
    // Just Lonely is left, so loading replaced the objects of the scene before it.
    EXPECT_EQ(dumps[0].at("objects").size(), 1u);
    EXPECT_EQ(dumps[1].at("scene"), "Tiny");
}

struct FailingScript {
    const char* why;
    const char* script;
    const char* error;  // the start of the error line
};
// The number after "t.txt:" is the line of the command that failed. The Low camera stands at x
// 3.5, z -5, so square 15,0 is 11.5 to the side at a depth of 5 and falls outside the view. The
// Away camera looks towards -z, so square 3,3 lies 8 units behind it.
const FailingScript kFailingScripts[] = {
    {"an expected log line that never came", "frames 1\nexpect-log Green Win\n",
     "t.txt:2: expect-log: no log line since the last dump is 'Green Win'"},
    {"a line logged before the last dump no longer counts", "key space\ndump\nexpect-log space down\n",
     "t.txt:3: expect-log:"},
    {"tapping an object that is not there", "tap-object Ghost\n", "t.txt:1: tap-object: no active object named 'Ghost'"},
    {"tapping a hidden object", "tap-object Spare\n", "t.txt:1: tap-object: no active object named 'Spare'"},
    {"loading a scene nobody registered", "load Nowhere\n", "t.txt:1: load: no scene 'Nowhere' is registered"},
    {"loading an empty slot", "load 99\n", "t.txt:1: load: no scene '99' is registered"},
    {"tapping a square without a camera", "load Bare\ntap-square 1 1\n", "t.txt:2: tap-square: the scene has no active main camera"},
    {"a square off the screen", "load Low\ntap-square 15 0\n", "t.txt:2: tap-square: the point is off the screen"},
    {"a square behind the camera", "load Away\ntap-square 3 3\n", "t.txt:2: tap-square: the point lies behind the main camera"},
    {"the square in view of that camera is fine until the log is asked", "load Low\ntap-square 3 3\nexpect-log x\n",
     "t.txt:3: expect-log:"},
    {"a screenshot without a GL context", "screenshot a.png\n", "t.txt:1: screenshot: this run has no GL context"},
    {"a position for a scene that is no play scene", "load Tiny w@0,0\n",
     "t.txt:1: load: slot 5 holds no checkers play scene"},
    {"a label that shows something else", "expect-text Caption Your turn\n",
     "t.txt:1: expect-text: 'Caption' shows 'Your move', not 'Your turn'"},
    {"a hidden object's text does not count", "expect-text Spare x\n",
     "t.txt:1: expect-text: no active object named 'Spare'"},
    {"an object without words", "expect-text Piece x\n", "t.txt:1: expect-text: 'Piece' has no text label or button"},
};

TEST_F(HeadlessRunnerTest, FailingCommandsEndTheScriptWithExitOneAndTheLine) {
    for (const FailingScript& f : kFailingScripts) {
        // An earlier case may have loaded Bare, Low or Away; each script expects to start in Tiny.
        engine.LoadSceneNow(kTinySlot);
        err.str("");
        EXPECT_EQ(Run(f.script), 1) << f.why;
        // rfind with position 0 can match just at the start, so the error must be the first thing
        // written. That is why `err` is emptied before each run.
        EXPECT_EQ(err.str().rfind(f.error, 0), 0u) << f.why << " gave: " << err.str();
    }
}

TEST_F(HeadlessRunnerTest, QuitOrTheGameQuittingEndsTheRunWithSuccess) {
    // "never" is not logged, so reaching the expect-log would end the run with 1. An exit code of
    // 0 therefore shows that the script stopped at the quit.
    EXPECT_EQ(Run("quit\nexpect-log never\n"), 0);
    EXPECT_EQ(Run("key q\nexpect-log never\n"), 0) << "the game asked to quit: nothing more runs";
    EXPECT_EQ(err.str(), "");
}

TEST_F(HeadlessRunnerTest, ScreenshotGoesToTheGivenWriter) {
    std::vector<std::string> written;
    // Takes the place of a real image writer and creates no file. It shows that the path reaches
    // the writer unchanged.
    const int code = Run("screenshot shots/board.png\n", [&](engine::Engine&, const std::string& path, std::string&) {
        written.push_back(path);
        return true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(written, std::vector<std::string>{"shots/board.png"});
    const int failing = Run("screenshot x.png\n", [](engine::Engine&, const std::string&, std::string& error) {
        // The writer supplies the reason and the runner puts the script's name and line in front
        // of it.
        error = "screenshot: cannot write x.png";
        return false;
    });
    EXPECT_EQ(failing, 1);
    EXPECT_NE(err.str().find("t.txt:1: screenshot: cannot write x.png"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, CoveredObjectIsReportedAndTheTapGoesToWhatCoversIt) {
    engine::GameObject* piece = engine.scene().Find("Piece");
    engine::GameObject& lid = engine.scene().CreateObject("Lid");
    // The lid hangs at y 1.3 and covers x and z from 1 to 3. A line from the camera at (3.5, 9,
    // -3) to the piece at (2, 0.3, 2) crosses that height near x 2.17, z 1.43, so it meets the lid
    // first.
    lid.transform().localPosition = piece->transform().position() + glm::vec3(0, 1, 0);
    lid.AddComponent<engine::BoxCollider>().size = {2, 0.2f, 2};
    // A covered target is a warning and not a failure: the tap is still made and the run ends with
    // 0.
    EXPECT_EQ(Run("tap-object Piece\ndump\n"), 0);
    EXPECT_NE(err.str().find("t.txt:1: warning: tap-object: 'Piece' is covered by 'Lid'"), std::string::npos)
        << err.str();
    const auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(LogTexts(dumps[0]).empty()) << "the lid has no listener; the piece must not hear the tap";
}

// What the game reads of the pointer and the touches in one frame.
struct InputFrame {
    glm::vec2 pointer{0.0f};
    // The state of mouse button 0: pressed in this frame, down during it, released in it.
    bool down = false, held = false, up = false;
    float wheel = 0.0f;
    std::vector<engine::Touch> touches;
};

// Adds a recorder to the Tiny scene, so `seen` gets one entry for each frame a gesture takes and
// its size is the gesture's length. Scripts here must not load another scene, which would drop the
// recorder.
class GestureTest : public HeadlessRunnerTest {
protected:
    void SetUp() override {
        HeadlessRunnerTest::SetUp();
        engine.scene().CreateObject("Recorder").AddComponent<Probe>().onUpdate = [this](Probe& self) {
            const engine::Input& in = self.engine().input();
            // The values are given in the order of InputFrame's fields, so a field added or moved
            // there needs the same change here.
            seen.push_back({in.mousePosition(), in.GetMouseButtonDown(0), in.GetMouseButton(0),
                            in.GetMouseButtonUp(0), in.mouseScrollDelta().y, in.touches()});
        };
        Run("frames 1\n");  // the recorder's start
        // Drops what the warm-up frame recorded, so seen[0] is the first frame of the script under
        // test.
        seen.clear();
    }
    std::vector<InputFrame> seen;
};

TEST_F(GestureTest, DragHoldsThePrimaryButtonAndMovesInEvenSteps) {
    ASSERT_EQ(Run("drag 100 50 400 350 3\n"), 0) << err.str();
    ASSERT_EQ(seen.size(), 5u) << "press, three steps, release";
    // The way is (300, 300) in 3 steps, so each moves by (100, 100): (200, 150), (300, 250), (400,
    // 350). The release repeats the end point.
    const glm::vec2 expected[] = {{100, 50}, {200, 150}, {300, 250}, {400, 350}, {400, 350}};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_FLOAT_EQ(seen[i].pointer.x, expected[i].x) << "frame " << i;
        EXPECT_FLOAT_EQ(seen[i].pointer.y, expected[i].y) << "frame " << i;
        EXPECT_EQ(seen[i].down, i == 0) << "frame " << i;
        EXPECT_EQ(seen[i].held, i < 4) << "frame " << i << ": held from the press until the release";
        EXPECT_EQ(seen[i].up, i == 4) << "frame " << i << ": the release has a frame of its own";
        EXPECT_TRUE(seen[i].touches.empty());
    }
}

TEST_F(GestureTest, WheelScrollsInOneFrame) {
    ASSERT_EQ(Run("wheel 2.5\nwheel -1\n"), 0) << err.str();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0].wheel, 2.5f);
    // Reads -1 and not 1.5, so the first turn does not carry over into the next frame.
    EXPECT_FLOAT_EQ(seen[1].wheel, -1.0f);
    EXPECT_FALSE(seen[0].down || seen[0].held);
}

TEST_F(GestureTest, OneFingerStrokesReportPhasesAndEmulateThePointer) {
    ASSERT_EQ(Run("touch-drag 10 20 50 20 2\n"), 0) << err.str();
    EXPECT_TRUE(engine.input().touchSupported());
    ASSERT_EQ(seen.size(), 4u);
    // Two steps over 40 pixels move 20 each, from 10 to 30 to 50. The lift is a fourth frame at
    // the same place, with no movement.
    const engine::TouchPhase phases[] = {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                         engine::TouchPhase::Moved, engine::TouchPhase::Ended};
    const float xs[] = {10, 30, 50, 50};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        ASSERT_EQ(seen[i].touches.size(), 1u) << "frame " << i;
        const engine::Touch& t = seen[i].touches[0];
        EXPECT_EQ(t.phase, phases[i]) << "frame " << i;
        EXPECT_FLOAT_EQ(t.position.x, xs[i]) << "frame " << i;
        EXPECT_FLOAT_EQ(t.deltaPosition.x, i == 1 || i == 2 ? 20.0f : 0.0f) << "frame " << i;
        // A touch screen's first finger also drives the pointer, as SDL reports it.
        EXPECT_FLOAT_EQ(seen[i].pointer.x, xs[i]) << "frame " << i;
        EXPECT_EQ(seen[i].down, i == 0);
        EXPECT_EQ(seen[i].up, i == 3);
    }

    seen.clear();
    ASSERT_EQ(Run("touch-tap 70 80\n"), 0) << err.str();
    ASSERT_EQ(seen.size(), 3u) << "down, up, and the frame after";
    EXPECT_EQ(seen[0].touches.at(0).phase, engine::TouchPhase::Began);
    // A lifted finger is still listed in the frame it ends, so the game can see the Ended phase
    // before the touch disappears.
    EXPECT_EQ(seen[1].touches.at(0).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(seen[2].touches.empty()) << "a lifted finger is gone";
    EXPECT_TRUE(seen[0].down && seen[1].up);
}

TEST_F(GestureTest, PinchAndTwistMoveTwoFingers) {
    ASSERT_EQ(Run("pinch 640 360 100 150 1\n"), 0) << err.str();
    ASSERT_EQ(seen.size(), 3u);
    // Distance between the two fingers; at() throws, and so fails the test, when a frame has fewer
    // than two touches.
    auto gap = [](const InputFrame& f) { return glm::distance(f.touches.at(0).position, f.touches.at(1).position); };
    EXPECT_FLOAT_EQ(gap(seen[0]), 100.0f);
    // The fingers start 50 to each side of x 640, at 590 and 690, and end 75 to each side, at 565
    // and 715.
    EXPECT_FLOAT_EQ(gap(seen[1]), 150.0f);
    EXPECT_EQ(seen[1].touches[0].phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(seen[1].touches[1].deltaPosition.x, 25.0f) << "each finger moves half the spread";
    EXPECT_FLOAT_EQ(seen[1].touches[0].position.y, 360.0f) << "on a level line";
    EXPECT_FLOAT_EQ(seen[1].pointer.x, seen[1].touches[0].position.x) << "the pointer follows the first finger";

    seen.clear();
    ASSERT_EQ(Run("twist 640 360 200 350 370 2\n"), 0) << err.str();
    ASSERT_EQ(seen.size(), 4u);
    auto angle = [](const InputFrame& f) {
        const glm::vec2 v = f.touches.at(1).position - f.touches.at(0).position;
        // atan2 answers between -180 and 180 degrees, so the starting angle of 350 reads as -10.
        // The turn of 20 degrees in 2 steps then gives -10, 0 and 10.
        return glm::degrees(std::atan2(v.y, v.x));
    };
    EXPECT_NEAR(angle(seen[0]), -10.0f, 1e-3f);
    EXPECT_NEAR(angle(seen[1]), 0.0f, 1e-3f) << "turned in even steps through the 0/360 line";
    EXPECT_NEAR(angle(seen[2]), 10.0f, 1e-3f);
    EXPECT_NEAR(gap(seen[1]), 200.0f, 1e-3f) << "the fingers keep their distance while they turn";
    // The point midway between the fingers has to stay on the given centre, so the pair turns
    // without drifting.
    EXPECT_NEAR(glm::distance((seen[2].touches[0].position + seen[2].touches[1].position) * 0.5f,
                              glm::vec2(640, 360)), 0.0f, 1e-3f);
}

// A small panel of every widget kind: what the dump and expect-widget see of them.
void AddWidgets(engine::Scene& scene) {
    auto& slider = scene.CreateObject("Volume").AddComponent<engine::Slider>();
    slider.rect = {0.05f, 0.3f, 0.2f, 0.05f};
    slider.label = "Volume";
    slider.setValueWithoutNotify(0.25f);
    auto& toggle = scene.CreateObject("Mute").AddComponent<engine::Toggle>();
    toggle.rect = {0.05f, 0.4f, 0.2f, 0.05f};
    toggle.label = "Mute";
    toggle.setIsOnWithoutNotify(true);
    auto& field = scene.CreateObject("Name").AddComponent<engine::InputField>();
    field.rect = {0.05f, 0.5f, 0.2f, 0.05f};
    // Placeholder and typed text differ on purpose: the dump gives "Your name" as the field's text
    // and "Ann" as its value.
    field.placeholder = "Your name";
    field.setTextWithoutNotify("Ann");
    auto& locked = scene.CreateObject("Locked").AddComponent<engine::Button>();
    locked.rect = {0.05f, 0.6f, 0.2f, 0.05f};
    // The line break makes expect-widget read its expected text in quotes with \n written out.
    locked.label = "Level 2\n(locked)";
    locked.interactable = false;
    auto& under = scene.CreateObject("Under").AddComponent<engine::Button>();
    under.rect = {0.5f, 0.6f, 0.2f, 0.05f};
    under.label = "Under";
    auto& lid = scene.CreateObject("Lid").AddComponent<engine::Panel>();
    // Covers 0.45 to 0.75 across and 0.55 to 0.75 down, which takes in all of Under, and the
    // higher sort order puts it in front. Under stays enabled but cannot be pressed.
    lid.rect = {0.45f, 0.55f, 0.3f, 0.2f};
    lid.sortOrder = 5;
    lid.title = "Over";
    // Inactive: it is left out of the dump, yet expect-widget can still tell it from a name the
    // scene does not have.
    scene.CreateObject("Hidden").AddComponent<engine::Button>().gameObject().SetActive(false);
}

TEST_F(HeadlessRunnerTest, DumpListsShownWidgetsWithTextValueAndWhetherAPressReachesThem) {
    AddWidgets(engine.scene());
    ASSERT_EQ(Run("dump\n"), 0) << err.str();
    const auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    // Looked up by name, so the checks do not depend on the order of the dump. Two widgets with
    // one name would leave just the later one.
    std::map<std::string, nlohmann::json> byName;
    for (const auto& w : dumps[0].at("widgets")) byName[w.at("name").get<std::string>()] = w;
    EXPECT_EQ(byName.count("Hidden"), 0u) << "a hidden widget is not shown";
    // Locked and Under are both not pressable, one because it is disabled and the other because it
    // is covered. Play comes from the Tiny scene itself.
    const struct {
        const char* name;
        const char* kind;
        const char* text;
        bool pressable;
    } expected[] = {{"Play", "button", "Play", true},           {"Volume", "slider", "Volume", true},
                    {"Mute", "toggle", "Mute", true},       {"Name", "field", "Your name", true},
                    {"Locked", "button", "Level 2\n(locked)", false}, {"Under", "button", "Under", false},
                    {"Lid", "panel", "Over", false}};
    for (const auto& e : expected) {
        ASSERT_EQ(byName.count(e.name), 1u) << e.name;
        const auto& w = byName[e.name];
        EXPECT_EQ(w.at("kind"), e.kind) << e.name;
        EXPECT_EQ(w.at("text"), e.text) << e.name;
        EXPECT_EQ(w.at("pressable"), e.pressable) << e.name;
        EXPECT_EQ(w.at("rect").size(), 4u) << e.name;
    }
    // The value's type follows the widget: a number for the slider, true or false for the toggle,
    // a string for the field. A button has none.
    EXPECT_FLOAT_EQ(byName["Volume"].at("value").get<float>(), 0.25f);
    EXPECT_EQ(byName["Mute"].at("value"), true);
    EXPECT_EQ(byName["Name"].at("value"), "Ann");
    EXPECT_FALSE(byName["Play"].contains("value"));
}

TEST_F(HeadlessRunnerTest, ExpectWidgetChecksWhatThePlayerSees) {
    AddWidgets(engine.scene());
    // The commands run in one script, so the tap on Mute turns its value from true to false for
    // the check after it. "shown false" also holds for Ghost, which does not exist.
    EXPECT_EQ(Run("expect-widget Volume value 0.25\n"
                  "expect-widget Mute value true\n"
                  "expect-widget Name value Ann\n"
                  "expect-widget Locked text \"Level 2\\n(locked)\"\n"
                  "expect-widget Locked pressable false\n"
                  "expect-widget Under pressable false\n"
                  "expect-widget Play pressable true\n"
                  "expect-widget Hidden shown false\n"
                  "expect-widget Ghost shown false\n"
                  "tap-object Mute\n"
                  "expect-widget Mute value false\n"
                  "expect-scene Tiny\n"
                  "expect-scene 5\n"),
              0)
        << err.str();
    // A missing or hidden widget fails a check on its other properties, even "pressable false", so
    // a misspelt name cannot pass as a disabled button. None of these scripts changes the scene,
    // so it is not loaded again between them.
    const struct {
        const char* script;
        const char* error;
    } failing[] = {
        {"expect-widget Volume value 0.5\n", "t.txt:1: expect-widget: 'Volume' value is 0.25, not \"0.5\""},
        {"expect-widget Locked pressable true\n", "t.txt:1: expect-widget: 'Locked' takes no presses"},
        {"expect-widget Hidden pressable false\n", "t.txt:1: expect-widget: 'Hidden' is hidden"},
        {"expect-widget Ghost text x\n", "t.txt:1: expect-widget: 'Ghost' is no widget of the scene"},
        {"expect-widget Lid value x\n", "t.txt:1: expect-widget: 'Lid' is a panel, which has no value"},
        {"expect-widget Play shown false\n", "t.txt:1: expect-widget: 'Play' is shown"},
        {"expect-scene Bare\n", "t.txt:1: expect-scene: the scene is 'Tiny' (slot 5), not 'Bare'"},
    };
    for (const auto& f : failing) {
        err.str("");
        EXPECT_EQ(Run(f.script), 1) << f.script;
        EXPECT_EQ(err.str().rfind(f.error, 0), 0u) << f.script << " gave: " << err.str();
    }
}

TEST_F(HeadlessRunnerTest, TappingAWidgetThatTakesNoPressesWarns) {
    AddWidgets(engine.scene());
    // The exit code is 0 because the objects exist and are active; a tap that cannot reach them
    // only warns. The two warnings give different reasons, disabled and covered.
    EXPECT_EQ(Run("tap-object Locked\ntap-object Under\n"), 0);
    EXPECT_NE(err.str().find("t.txt:1: warning: tap-object: 'Locked' takes no presses now"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("t.txt:2: warning: tap-object: 'Under' is covered by 'Lid'"), std::string::npos) << err.str();
}

struct SecondsCase {
    float frameTime;
    double seconds;
    std::int64_t frames;
};
// A part of a frame counts as a whole one: 0.25 s at 0.1 s is 2.5 frames and gives 3. The float
// 0.02 is slightly below 0.02, so 0.5 s divided by it comes out just above 25; plain rounding up
// would give 26 where 25 is expected.
constexpr SecondsCase kSecondsCases[] = {
    {1.0f / 60.0f, 1.0, 60}, {1.0f / 60.0f, 0.0, 0}, {0.02f, 0.5, 25}, {0.1f, 0.25, 3}, {1.0f / 30.0f, 2.0, 60},
};

TEST(HeadlessRunnerFrames, SecondsCoverTheTimeWithWholeFrames) {
    for (const SecondsCase& c : kSecondsCases) {
        engine::Engine engine;
        c3d::headless::RunnerOptions options;
        options.frameTime = c.frameTime;
        // No scene is loaded and no script run: the frame count follows from the options' frame
        // time and the seconds asked for.
        c3d::headless::HeadlessRunner runner(engine, options);
        EXPECT_EQ(runner.FramesFor(c.seconds), c.frames) << c.seconds << " s at " << c.frameTime;
    }
}

}  // namespace
