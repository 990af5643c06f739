#pragma once
// A mode scene loaded into a headless engine (memory settings store, a private data folder),
// with the player's input as a finger would give it: taps land on world points seen through the
// main camera, a press in one frame and the release in the next.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/Evaluation.h"
#include "board/Board.h"
#include "board/Game.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "modes/PlayerLocal1vs1.h"
#include "modes/TrialsPace.h"
#include "scenes/ModeScenes.h"
#include "scenes/PlayScene.h"

namespace c3d::test {

inline constexpr float kFrame = 0.02f;  // one physics step per frame

class ModeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetClassWide();
        std::string pattern = (std::filesystem::temp_directory_path() / "c3d-modes-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine = std::make_unique<engine::Engine>(nullptr, folder);
        engine::Random::Seed(1234);
    }
    void TearDown() override {
        engine.reset();
        ResetClassWide();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static void ResetClassWide() {
        Game::s_player = "White";
        PlayerLocal1vs1::isAnimating = false;
        TrialsPace::s_pace = 0;
        ai::Evaluation::s_viewer.clear();
    }

    static scenes::PlaySceneOptions Pieces(const std::string& text) {
        scenes::PlaySceneOptions options;
        options.pieces = scenes::ParsePieces(text);
        EXPECT_TRUE(options.pieces.has_value()) << text;
        return options;
    }

    // Registers `build` in `slot` under `name` and loads it (no frame runs).
    void Load(int slot, const std::string& name, std::function<void(engine::Scene&)> build) {
        engine->registry().Register(slot, name, std::move(build));
        ASSERT_TRUE(engine->LoadSceneNow(slot));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    // Runs frames until `seconds` of game time have passed.
    void Advance(double seconds) {
        const double until = engine->time().time + seconds - 1e-6;
        while (engine->time().time < until) engine->Frame(kFrame);
    }

    // A quick tap on the screen point where `world` appears: the press and the release in one
    // frame, which runs (the tap is taken in it); the next frame's physics step acts on it.
    void Press(const glm::vec3& world) {
        engine::Camera* camera = engine->mainCamera();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        engine->input().queuePointerPosition({s.x, s.y});
        engine->input().queueButtonDown(0);
        engine->input().queueButtonUp(0);
        engine->Frame(kFrame);
    }
    // A whole tap: the tap's frame and the next one, in which the tap is acted on.
    void Tap(const glm::vec3& world) {
        Press(world);
        engine->Frame(kFrame);
    }
    // A tap on the centre of a visible widget, through the UI as a finger's.
    void TapWidget(const std::string& name) {
        engine::GameObject* object = scene().Find(name);
        ASSERT_NE(object, nullptr) << "no active " << name;
        const auto* widget = object->GetComponent<engine::Widget>();
        ASSERT_NE(widget, nullptr) << name << " is no widget";
        const glm::vec2 c = widget->rect.center();
        const auto& screen = engine->screen();
        engine->input().queuePointerPosition(
            {c.x * static_cast<float>(screen.width), (1.0f - c.y) * static_cast<float>(screen.height)});
        engine->input().queueButtonDown(0);
        engine->Frame(kFrame);
        engine->input().queueButtonUp(0);
        engine->Frame(kFrame);
    }
    // The text an object shows, or "(hidden)" when it is not shown.
    std::string TextOf(const std::string& name) {
        engine::GameObject* object = scene().FindIncludingInactive(name);
        if (!object || !object->activeInHierarchy()) return "(hidden)";
        if (auto* t = object->GetComponent<engine::Text>()) return t->text;
        if (auto* b = object->GetComponent<engine::Button>()) return b->label;
        return "(no text)";
    }
    static glm::vec3 PiecePoint(int c, int r) { return {static_cast<float>(c), 0.45f, static_cast<float>(r)}; }
    static glm::vec3 MarkerPoint(int c, int r) { return {static_cast<float>(c), Board::kMarkerHeight, static_cast<float>(r)}; }
    void TapPiece(int c, int r) { Tap(PiecePoint(c, r)); }
    void TapMarker(int c, int r) { Tap(MarkerPoint(c, r)); }

    engine::Scene& scene() { return engine->scene(); }

    // The live piece standing on a square (by its world position), or null.
    engine::GameObject* PieceOn(int c, int r) {
        for (const char* tag : {"WhitePawn", "BlackPawn"})
            for (engine::GameObject* o : scene().FindGameObjectsWithTag(tag))
                if (SquareOf(o->transform().position()) == Square{c, r}) return o;
        return nullptr;
    }
    std::vector<Square> Markers() {
        std::vector<Square> out;
        for (engine::GameObject* m : scene().FindGameObjectsWithTag("Quad"))
            if (auto s = SquareOf(m->transform().position())) out.push_back(*s);
        return out;
    }
    // Every piece of a side as (name, square), in square order: a picture of the side's men.
    std::vector<std::string> SideLayout(const std::string& tag) {
        std::vector<std::string> out;
        for (engine::GameObject* o : scene().FindGameObjectsWithTag(tag))
            if (auto s = SquareOf(o->transform().position()))
                out.push_back(o->name() + "@" + std::to_string(s->column) + "," + std::to_string(s->row));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string ReadFile(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
    engine::ScopedLogCapture log;
};

}  // namespace c3d::test
