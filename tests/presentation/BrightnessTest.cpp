// The brightness pass: first-run defaults, restoring after a restart, following the slider,
// saving, the cameras of other scenes, damaged stored values and devices without the pass.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ImageEffect.h"
#include "engine/Scene.h"
#include "engine/SqliteSettingsStore.h"
#include "engine/Ui.h"
#include "presentation/Brightness.h"

namespace c3d {
namespace {

// Runs small two-scene games over a memory or SQLite store and checks the brightness by recording
// the passes that the camera's image effects make. In the settings scene Brightness restores the
// stored values, follows its slider every frame and stores only on SaveBrightness; in the play
// scene Brightness1 takes the stored factor when it is made. The stored keys are what links the
// scenes and the runs. A scene must be opened before its pointers in GameRun are used, because the
// scene builders fill them.
constexpr int kSettingsSlot = 0;
constexpr int kPlaySlot = 1;

// A renderer that draws nothing and says what it can do.
struct FakeRenderer final : engine::RenderPort {
    // Both abilities start switched on, so a test turns off just the one it is about.
    bool effects = true;
    bool shader = true;
    void Render(engine::Engine&) override {}
    bool SupportsImageEffects() const override { return effects; }
    bool SupportsShader(std::string_view) const override { return shader; }
};

// A folder for one test's database, deleted with its contents when the test leaves scope. If
// mkdtemp fails, the path stays empty.
struct TempFolder {
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string rather
        // than a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "c3d-brightness-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// One run of the game: a settings scene (camera with Brightness and its slider) and a play scene
// (camera with Brightness1), over the given store.
struct GameRun {
    // Only registers the two scenes; nothing is built until Open. The builders capture this
    // object's address, so a GameRun must stay where it was made, and they copy the slider limits
    // because they run after the constructor has returned.
    explicit GameRun(std::unique_ptr<engine::SettingsStore> store, float sliderMin = BrightnessPass::kMinFactor,
                 float sliderMax = BrightnessPass::kMaxFactor, FakeRenderer* renderer = nullptr)
        : engine(std::move(store)) {
        // Set before any scene loads, so the components find it when they test for support. The
        // engine gets a plain pointer, so the tests declare the renderer before the run and it
        // outlives it.
        if (renderer) engine.setRenderer(renderer);
        engine.registry().Register(kSettingsSlot, "Settings", [this, sliderMin, sliderMax](engine::Scene& s) {
            engine::GameObject& cam = s.CreateObject("Main Camera", "MainCamera");
            camera = &cam.AddComponent<engine::Camera>();
            slider = &s.CreateObject("BrightnessSlider").AddComponent<engine::Slider>();
            slider->minValue = sliderMin;
            slider->maxValue = sliderMax;
            brightness = &cam.AddComponent<Brightness>();
            // Linked while the scene is still being built, so the slider is in place before the
            // component starts.
            brightness->slider1 = slider;
        });
        engine.registry().Register(kPlaySlot, "Play", [this](engine::Scene& s) {
            engine::GameObject& cam = s.CreateObject("Main Camera", "MainCamera");
            // Both scenes share this pointer, so Draw uses the camera of the scene built last.
            camera = &cam.AddComponent<engine::Camera>();
            reader = &cam.AddComponent<Brightness1>();
        });
    }
    // The frame after loading lets the new components start and update once. A failed ASSERT
    // returns only from this helper, not from the test that called it.
    void Open(int slot) {
        ASSERT_TRUE(engine.LoadSceneNow(slot));
        engine.Frame(0.02f);
    }
    // The passes one drawn frame of the main camera makes.
    std::vector<engine::Material> Draw() {
        // A new context for each call keeps the passes of earlier draws out of the result.
        engine::RecordingImageEffectContext context;
        camera->RunImageEffects(context);
        return context.passes;
    }
    engine::SettingsStore& store() { return engine.settings(); }

    engine::Engine engine;
    engine::Camera* camera = nullptr;
    engine::Slider* slider = nullptr;
    Brightness* brightness = nullptr;
    Brightness1* reader = nullptr;
};

TEST(Brightness, FirstRunWritesTheDefaults) {
    GameRun run(engine::makeMemorySettingsStore());
    run.Open(kSettingsSlot);
    EXPECT_EQ(run.store().GetInt("firstrunb"), 1);
    EXPECT_FLOAT_EQ(run.store().GetFloat("brightness"), 1.0f);
    EXPECT_FLOAT_EQ(run.store().GetFloat("sliderBr"), 1.0f);
    EXPECT_FLOAT_EQ(run.slider->value(), 1.0f);
    const auto passes = run.Draw();
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].shader, "Brightness");
    EXPECT_FLOAT_EQ(passes[0].GetFloat("_Brightness"), 1.0f);

    // A slider whose range leaves out 1 stores where it really stands.
    GameRun narrow(engine::makeMemorySettingsStore(), 1.5f, 2.0f);
    narrow.Open(kSettingsSlot);
    // The default of 1 lies below this range, so the slider stands at 1.5 and that is stored,
    // while the factor's own key still gets 1.
    EXPECT_FLOAT_EQ(narrow.store().GetFloat("sliderBr"), 1.5f);
    EXPECT_FLOAT_EQ(narrow.store().GetFloat("brightness"), 1.0f);
}

TEST(Brightness, TheSliderChangesThePictureAtOnceAndTheStoreOnlyOnSave) {
    GameRun run(engine::makeMemorySettingsStore());
    run.Open(kSettingsSlot);
    run.slider->setValue(0.6f);
    // The slider reaches the factor in the per-frame update, so drawing before this frame would
    // show the old value.
    run.engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(run.Draw().at(0).GetFloat("_Brightness"), 0.6f);
    EXPECT_FLOAT_EQ(run.store().GetFloat("brightness"), 1.0f) << "not saved yet";
    run.brightness->SaveBrightness();
    EXPECT_FLOAT_EQ(run.store().GetFloat("brightness"), 0.6f);
    EXPECT_FLOAT_EQ(run.store().GetFloat("sliderBr"), 0.6f);

    // Another scene's camera reads the saved factor when it is made.
    run.Open(kPlaySlot);
    EXPECT_FLOAT_EQ(run.reader->brightness, 0.6f);
    EXPECT_FLOAT_EQ(run.Draw().at(0).GetFloat("_Brightness"), 0.6f);
}

TEST(Brightness, TheSliderAndTheFactorSurviveARestart) {
    TempFolder folder;
    {
        GameRun first(engine::SqliteSettingsStore::open(folder.path));
        first.Open(kSettingsSlot);
        first.slider->setValue(1.4f);
        first.engine.Frame(0.02f);
        first.brightness->SaveBrightness();
        first.slider->setValue(0.5f);  // moved again but not saved
        first.engine.Frame(0.02f);
    }
    // The first run has gone out of scope with its engine and store, so the values below can only
    // come from the database in the folder.
    GameRun second(engine::SqliteSettingsStore::open(folder.path));
    second.Open(kPlaySlot);
    EXPECT_FLOAT_EQ(second.reader->brightness, 1.4f) << "the game opens at the saved brightness";
    second.Open(kSettingsSlot);
    // The flag was read back as 1, so this start restores the saved values instead of writing the
    // defaults over them.
    EXPECT_EQ(second.brightness->firstrunb, 1);
    EXPECT_FLOAT_EQ(second.slider->value(), 1.4f) << "the slider stands where it was saved";
    EXPECT_FLOAT_EQ(second.Draw().at(0).GetFloat("_Brightness"), 1.4f);
}

TEST(Brightness, SliderAndFactorAreRestoredEachFromItsOwnKey) {
    auto store = engine::makeMemorySettingsStore();
    // Marks the first run as done; without it the settings scene would write its defaults over the
    // two values below.
    store->SetInt("firstrunb", 1);
    store->SetFloat("brightness", 0.7f);
    store->SetFloat("sliderBr", 1.3f);
    GameRun run(std::move(store));
    ASSERT_TRUE(run.engine.LoadSceneNow(kSettingsSlot));
    // Runs the starts without a frame, which Open would not do: its frame would already replace
    // the restored 0.7 with the slider's 1.3.
    run.engine.scene().runPendingStarts();
    EXPECT_FLOAT_EQ(run.brightness->brightness, 0.7f) << "the stored factor first";
    EXPECT_FLOAT_EQ(run.slider->value(), 1.3f);
    run.engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(run.brightness->brightness, 1.3f) << "then the slider, every frame";
}

// One stored factor and what a play scene must make of it. When written is false the key stays
// absent and stored is not used.
struct StoredCase {
    const char* why;
    bool written;
    float stored;
    float read;
};
// Factors out of range go to the nearer bound, 0 to the minimum and 9 to the maximum. NaN needs
// its own rule, the default of 1, because every comparison with it is false and an ordinary clamp
// would let it through.
const StoredCase kStored[] = {
    {"never written: the default factor, not a black screen", false, 0.0f, 1.0f},
    {"a saved factor", true, 0.8f, 0.8f},
    {"a factor of 0 from a damaged row", true, 0.0f, BrightnessPass::kMinFactor},
    {"far too bright", true, 9.0f, BrightnessPass::kMaxFactor},
    {"not a number", true, std::numeric_limits<float>::quiet_NaN(), 1.0f},
};

TEST(Brightness, OtherScenesReadTheStoredFactorSafely) {
    for (const StoredCase& c : kStored) {
        auto store = engine::makeMemorySettingsStore();
        if (c.written) store->SetFloat("brightness", c.stored);
        GameRun run(std::move(store));
        run.Open(kPlaySlot);
        EXPECT_FLOAT_EQ(run.reader->brightness, c.read) << c.why;
        EXPECT_FALSE(run.store().HasKey("firstrunb")) << c.why << ": only the settings scene writes defaults";
    }
}

TEST(Brightness, ADeviceWithoutThePassDisablesItAfterTheFirstRun) {
    FakeRenderer noEffects;
    noEffects.effects = false;
    {
        GameRun run(engine::makeMemorySettingsStore(), BrightnessPass::kMinFactor, BrightnessPass::kMaxFactor, &noEffects);
        run.Open(kSettingsSlot);
        EXPECT_TRUE(run.brightness->enabled()) << "the first run makes no support test";
        // The same store now holds the first-run flag, so reopening the scene takes the path of a
        // later start.
        run.Open(kSettingsSlot);
        EXPECT_FALSE(run.brightness->enabled()) << "a later start does";
        EXPECT_TRUE(run.Draw().empty());
        run.Open(kPlaySlot);
        // Brightness1 has no first-run exception: without support it is disabled as soon as its
        // scene opens.
        EXPECT_FALSE(run.reader->enabled());
        EXPECT_TRUE(run.Draw().empty());
    }
    FakeRenderer noShader;
    noShader.shader = false;
    GameRun run(engine::makeMemorySettingsStore(), BrightnessPass::kMinFactor, BrightnessPass::kMaxFactor, &noShader);
    run.Open(kPlaySlot);
    EXPECT_FALSE(run.reader->enabled()) << "the shader does not draw on this device";

    // A scene that sets up no shader: the component's creation (after the scene is built)
    // finds none.
    GameRun missing(engine::makeMemorySettingsStore());
    // The builder reaches the run by reference, which holds because it is called by Open below
    // while the run still exists. Slot 5 is free beside the two scenes registered by GameRun.
    missing.engine.registry().Register(5, "NoShader", [&missing](engine::Scene& s) {
        engine::GameObject& cam = s.CreateObject("Main Camera", "MainCamera");
        missing.camera = &cam.AddComponent<engine::Camera>();
        missing.reader = &cam.AddComponent<Brightness1>();
        missing.reader->shaderDerp.clear();
    });
    missing.Open(5);
    EXPECT_FALSE(missing.reader->enabled());
    EXPECT_TRUE(missing.Draw().empty());
}

// The material is made by the first draw, not by starting or enabling the component, so each check
// of hasMaterial depends on whether Draw has run since the last change.
TEST(Brightness, DisablingDropsTheMaterialAndTheNextFrameMakesANewOne) {
    GameRun run(engine::makeMemorySettingsStore());
    run.Open(kPlaySlot);
    EXPECT_FALSE(run.reader->hasMaterial()) << "none until first needed";
    ASSERT_EQ(run.Draw().size(), 1u);
    EXPECT_TRUE(run.reader->hasMaterial());
    run.reader->setEnabled(false);
    EXPECT_FALSE(run.reader->hasMaterial());
    EXPECT_TRUE(run.Draw().empty()) << "a disabled pass does not run";
    run.reader->setEnabled(true);
    // Enabling alone brings nothing back; the draw below has to make the new material.
    EXPECT_FALSE(run.reader->hasMaterial());
    ASSERT_EQ(run.Draw().size(), 1u);
    EXPECT_TRUE(run.reader->hasMaterial());
}

}  // namespace
}  // namespace c3d
