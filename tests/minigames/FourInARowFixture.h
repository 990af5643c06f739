#pragma once
// A GameController on its own object in an engine without a scene builder, driven by taps given
// as pick rays (the frame step after the camera's pick), with the log captured.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "minigames/GameController.h"

namespace c3d::minigames::test {

class FourInARowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        controller = &engine.scene().CreateObject("GameController").AddComponent<GameController>();
        controller->advisorRun = GameController::AdvisorRun::InFrameFast;
        engine.Frame(0.02f);  // start: both boards made
        log->clear();
    }

    // A tap whose pick ray starts at world x (the scene's orthographic camera puts the world x
    // under the pointer there).
    static engine::Ray RayAt(float x) {
        engine::Ray ray;
        ray.origin = {x, 4.5f, -10.0f};
        ray.direction = {0.0f, 0.0f, 1.0f};
        return ray;
    }
    // One frame step with a tap on the middle of a column.
    void Tap(int column) {
        const engine::Ray ray = RayAt(static_cast<float>(column) + 0.5f);
        controller->FrameStep(&ray);
    }
    void TapAll(const std::vector<int>& columns) {
        for (const int c : columns) Tap(c);
    }
    [[nodiscard]] int DiskCount() const {
        int n = 0;
        for (const auto& row : controller->board)
            for (const auto cell : row) n += cell != 0;
        return n;
    }
    [[nodiscard]] std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (const auto& line : log->lines()) out.push_back(line.text);
        return out;
    }

    engine::ScopedLogCapture log;
    engine::Engine engine;
    GameController* controller = nullptr;
};

}  // namespace c3d::minigames::test
