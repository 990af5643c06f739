#pragma once
// The game's scenes in a headless engine with a memory settings store, the app shell installed
// as the game installs it, and a finger for widgets: a tap lands on the centre of a widget's
// rect (the part not in force, for a two-part switch), a press in one frame, the release in
// the next, through the engine's own UI routing.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "board/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/Ui.h"
#include "modes/PlayerLocal1vs1.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"
#include "shell/AdManager.h"
#include "shell/AppShell.h"

namespace c3d::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Game::s_player = "White";
        PlayerLocal1vs1::isAnimating = false;
        std::string pattern = (std::filesystem::temp_directory_path() / "c3d-shell-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Random::Seed(99);
        MakeEngine();
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A fresh engine on the settings store in the test's folder: the game started again, with
    // what the last run stored.
    void MakeEngine() {
        engine.reset();
        engine = std::make_unique<engine::Engine>(engine::SqliteSettingsStore::open(folder), folder);
        scenes::RegisterAll(engine->registry());
        shell::InstallAppShell(*engine, options);
    }

    void Load(int slot) { ASSERT_TRUE(engine->LoadSceneNow(slot)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    void Advance(double seconds) {
        const double until = engine->time().time + seconds - 1e-6;
        while (engine->time().time < until) engine->Frame(kFrame);
    }

    engine::Scene& scene() { return engine->scene(); }
    engine::GameObject* Object(const std::string& name) { return scene().FindIncludingInactive(name); }
    template <class T>
    T* Widget(const std::string& name) {
        engine::GameObject* o = Object(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Shown(const std::string& name) {
        engine::GameObject* o = Object(name);
        return o && o->activeInHierarchy();
    }
    // Whether a tap on the widget's centre reaches it now.
    bool Pressable(const std::string& name) {
        auto* w = Widget<engine::Widget>(name);
        if (!w || !w->visible() || !w->effectivelyInteractable()) return false;
        return engine->ui().HitTest(scene(), ScreenPoint(*w), {engine->screen().width, engine->screen().height}) == w;
    }
    glm::vec2 ScreenPoint(const engine::Widget& w) {
        glm::vec2 c = w.rect.center();
        if (const auto* t = dynamic_cast<const engine::Toggle*>(&w); t && t->isSwitch())
            c.x = w.rect.x + w.rect.w * (t->isOn() ? 0.75f : 0.25f);
        return {c.x * static_cast<float>(engine->screen().width), (1.0f - c.y) * static_cast<float>(engine->screen().height)};
    }
    // Taps the widget as a finger would; fails the test when it is not shown.
    void TapWidget(const std::string& name) {
        auto* w = Widget<engine::Widget>(name);
        ASSERT_NE(w, nullptr) << name;
        ASSERT_TRUE(w->visible()) << name << " is hidden";
        engine->input().queuePointerPosition(ScreenPoint(*w));
        engine->input().queueButtonDown(0);
        Frames(1);
        engine->input().queueButtonUp(0);
        Frames(1);
    }
    void Key(const std::string& key) {
        engine->input().queueKeyDown(key);
        Frames(1);
        engine->input().queueKeyUp(key);
        Frames(1);
    }
    engine::SettingsStore& store() { return engine->settings(); }

    shell::AppShellOptions options;
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
    engine::ScopedLogCapture log;
};

}  // namespace c3d::test
