// The pan-and-zoom scripts played on the game's own scenes through the headless runner, as the
// binary plays them: what the dumps show after each gesture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "ScriptParser.h"
#include "board/Game.h"
#include "engine/Engine.h"
#include "scenes/LevelScenes.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

namespace {

struct Played {
    int code = -1;
    std::string errors;
    std::vector<nlohmann::json> dumps;
};

Played Play(engine::Engine& engine, std::istream& in, const std::string& path) {
    Played played;
    auto parsed = c3d::headless::ParseScript(in, path);
    EXPECT_TRUE(parsed.script.has_value()) << parsed.error;
    if (!parsed.script) return played;
    std::ostringstream out, err;
    c3d::headless::RunnerOptions options;
    options.frameTime = 0.02f;
    options.out = &out;
    options.err = &err;
    c3d::headless::HeadlessRunner runner(engine, options);
    played.code = runner.Run(*parsed.script);
    played.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) played.dumps.push_back(nlohmann::json::parse(line));
    return played;
}

Played PlayScript(engine::Engine& engine, const std::string& name) {
    const std::string path = std::string(C3D_PRESENTATION_SCRIPTS) + "/" + name;
    std::ifstream file(path);
    return Play(engine, file, path);
}

Played PlayText(engine::Engine& engine, const std::string& text) {
    std::istringstream in(text);
    return Play(engine, in, "inline.txt");
}

std::vector<float> CameraAt(const nlohmann::json& dump) {
    return dump.at("camera").at("position").get<std::vector<float>>();
}
float FieldOfView(const nlohmann::json& dump) { return dump.at("camera").at("fieldOfView").get<float>(); }

// "x,z" of every shown object with the tag, sorted: where a side's men stand.
std::vector<std::string> Squares(const nlohmann::json& dump, const std::string& tag) {
    std::vector<std::string> out;
    for (const auto& o : dump.at("objects"))
        if (o.at("tag") == tag && o.at("active") == true) {
            const auto p = o.at("position").get<std::vector<float>>();
            out.push_back(std::to_string(static_cast<int>(p[0])) + "," + std::to_string(static_cast<int>(p[2])));
        }
    std::sort(out.begin(), out.end());
    return out;
}

bool Shown(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump.at("objects"))
        if (o.at("name") == name) return o.at("active").get<bool>();
    ADD_FAILURE() << "no object " << name;
    return false;
}

std::vector<std::string> LogTexts(const nlohmann::json& dump) {
    std::vector<std::string> texts;
    for (const auto& l : dump.at("log")) texts.push_back(l.at("text").get<std::string>());
    return texts;
}

TEST(PanZoomScript, ADragPansWithoutTouchingAManAndTapsStillPlay) {
    c3d::Game::s_player = "White";
    engine::Engine engine;
    c3d::scenes::RegisterAll(engine.registry());
    const Played played = PlayScript(engine, "pan-zoom-ai.txt");
    ASSERT_EQ(played.code, 0) << played.errors;
    ASSERT_EQ(played.dumps.size(), 7u);
    const auto& before = played.dumps[0];
    const auto& dragged = played.dumps[1];
    const auto& moved = played.dumps[2];
    const auto& zoomed = played.dumps[3];
    const auto& home = played.dumps[4];

    // An eighth of the width to the left takes the camera 2.5 units to the right.
    const auto start = CameraAt(before);
    ASSERT_EQ(start.size(), 3u);
    EXPECT_NEAR(CameraAt(dragged)[0] - start[0], 2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(CameraAt(dragged)[1], start[1]);
    EXPECT_EQ(Squares(dragged, "WhitePawn"), Squares(before, "WhitePawn")) << "the drag moved no man";
    EXPECT_TRUE(Squares(dragged, "Quad").empty()) << "and selected none";
    EXPECT_TRUE(LogTexts(dragged).empty()) << "nothing was picked";

    auto expected = Squares(before, "WhitePawn");
    std::replace(expected.begin(), expected.end(), std::string("2,2"), std::string("3,3"));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Squares(moved, "WhitePawn"), expected) << "the taps after the pan moved (2, 2) to (3, 3)";

    EXPECT_FLOAT_EQ(FieldOfView(before), 50.0f);
    EXPECT_FLOAT_EQ(FieldOfView(zoomed), 47.0f) << "six units of wheel, half a degree each";
    EXPECT_EQ(CameraAt(home), start) << "Home put the camera back";
    EXPECT_FLOAT_EQ(FieldOfView(home), 50.0f) << "and the zoom";

    const auto& touched = played.dumps[5];
    EXPECT_NEAR(CameraAt(touched)[2] - start[2], -2.0f, 1e-3f) << "a finger pans as the mouse does";
    EXPECT_FLOAT_EQ(FieldOfView(touched), 40.0f) << "100 pixels of spread, a tenth of a degree each";
    EXPECT_EQ(Squares(touched, "WhitePawn"), expected) << "neither gesture moved a man";
    EXPECT_EQ(Shown(touched, "ResetView"), true);
    const auto& reset = played.dumps[6];
    EXPECT_EQ(CameraAt(reset), start) << "the button put the view back";
    EXPECT_FLOAT_EQ(FieldOfView(reset), 50.0f);
    EXPECT_EQ(Shown(reset, "ResetView"), false);
    EXPECT_EQ(Shown(before, "ResetView"), false) << "nothing to reset before the first pan";
    c3d::Game::s_player = "White";
}

// Every checkers play scene of the scene table: the two-player board, the game against the
// computer, each challenge level and the trials. A scene built without the shared play scene
// would lose the pan, the zoom and the way back; this catches it.
TEST(PanZoomScript, EveryPlaySceneOfTheGamePansZoomsAndGoesBack) {
    std::vector<std::pair<std::string, const char*>> scenes = {
        {"AI", "frames 2"}, {"Local", "seconds 3"}, {"AivsAi", "frames 2"}};  // Local: after its flights
    for (int n = 1; n <= c3d::scenes::kLevelCount; ++n) scenes.emplace_back(c3d::scenes::LevelSceneName(n), "frames 2");
    for (const auto& [name, settle] : scenes) {
        c3d::Game::s_player = "White";
        engine::Engine engine;
        c3d::scenes::RegisterAll(engine.registry());
        // A tenth of the width to the left, in the middle of the screen: the camera goes 2 units
        // the other way along the ground. Four units of wheel: 2 degrees narrower.
        const Played played = PlayText(engine, "seed 3\nload " + name + "\n" + settle +
                                                   "\ndump\ndrag 700 300 572 300 4\nwheel 4\ndump\nkey home\ndump\n");
        ASSERT_EQ(played.code, 0) << name << ": " << played.errors;
        ASSERT_EQ(played.dumps.size(), 3u) << name;
        const auto before = CameraAt(played.dumps[0]);
        const auto moved = CameraAt(played.dumps[1]);
        const auto home = CameraAt(played.dumps[2]);
        ASSERT_EQ(before.size(), 3u) << name;
        const float ground = std::hypot(moved[0] - before[0], moved[2] - before[2]);
        EXPECT_NEAR(ground, 2.0f, 1e-3f) << name << ": panned";
        EXPECT_FLOAT_EQ(moved[1], before[1]) << name << ": at the same height";
        EXPECT_FLOAT_EQ(FieldOfView(played.dumps[1]), FieldOfView(played.dumps[0]) - 2.0f) << name << ": zoomed";
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(home[i], before[i], 1e-4f) << name << ": Home put the camera back";
        EXPECT_FLOAT_EQ(FieldOfView(played.dumps[2]), FieldOfView(played.dumps[0])) << name << ": and the zoom";
    }
    c3d::Game::s_player = "White";
}

}  // namespace
