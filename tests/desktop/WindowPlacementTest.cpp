// The window's size and place are remembered between runs, and what is read back is checked.
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "desktop/DesktopApp.h"
#include "desktop/WindowPlacement.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"

using namespace c3d::desktop;
using namespace c3d::desktop::testing;

namespace {

// Table rows are written key by key into a fresh settings store and read back with
// LoadWindowPlacement, which gives nothing for an unusable size and a size without a position for
// an unusable place. A second test saves and loads through one store. The last test runs the
// desktop app twice on one engine, first without and then with rememberPlacement, and looks at the
// settings after each run. Both runs share those settings, so the one that must leave no trace has
// to come first.
struct StoredCase {
    const char* why;
    std::optional<int> width, height, x, y;  // none: the key is absent
    std::optional<glm::ivec2> size;          // none: nothing usable was stored
    std::optional<glm::ivec2> position;
};
const StoredCase kStored[] = {
    {"nothing stored: the defaults", {}, {}, {}, {}, std::nullopt, std::nullopt},
    {"size and place", 900, 600, 40, 30, glm::ivec2{900, 600}, glm::ivec2{40, 30}},
    {"a size without a place opens centred", 900, 600, {}, {}, glm::ivec2{900, 600}, std::nullopt},
    {"half a place is no place", 900, 600, 40, {}, glm::ivec2{900, 600}, std::nullopt},
    {"a place left of the main screen", 900, 600, -1600, 0, glm::ivec2{900, 600}, glm::ivec2{-1600, 0}},
    {"a tiny size is refused", 3, 600, 40, 30, std::nullopt, std::nullopt},
    {"a huge size is refused", 900, 99999, 40, 30, std::nullopt, std::nullopt},
    {"a negative size is refused", -900, 600, 40, 30, std::nullopt, std::nullopt},
    {"a place far off every desktop is dropped", 900, 600, 5000000, 0, glm::ivec2{900, 600}, std::nullopt},
};

TEST(WindowPlacement, WhatIsReadBackIsChecked) {
    for (const StoredCase& c : kStored) {
        engine::Engine engine;
        engine::SettingsStore& store = engine.settings();
        // An absent value leaves its key unset instead of storing a zero. The half-a-place row
        // thus stores x 40 and no y, and the loader must keep 900 by 600 but drop the position.
        if (c.width) store.SetInt(kKeyWindowWidth, *c.width);
        if (c.height) store.SetInt(kKeyWindowHeight, *c.height);
        if (c.x) store.SetInt(kKeyWindowX, *c.x);
        if (c.y) store.SetInt(kKeyWindowY, *c.y);
        const auto p = LoadWindowPlacement(store);
        ASSERT_EQ(p.has_value(), c.size.has_value()) << c.why;
        // Past the assertion an empty p means an empty c.size too, so neither may be dereferenced
        // below.
        if (!p) continue;
        EXPECT_EQ(p->size, *c.size) << c.why;
        // Both sides are optionals: an expected nullopt demands that no position came back.
        EXPECT_EQ(p->position, c.position) << c.why;
    }
}

TEST(WindowPlacement, ASaveReadsBackAndAnOddSizeIsNotSaved) {
    engine::Engine engine;
    SaveWindowPlacement(engine.settings(), {{1024, 640}, glm::ivec2{12, 34}});
    const auto p = LoadWindowPlacement(engine.settings());
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->size, glm::ivec2(1024, 640));
    EXPECT_EQ(p->position, glm::ivec2(12, 34));
    // The zero size must leave the stored 1024 by 640 alone; the load below dereferences its
    // result unchecked and relies on that.
    SaveWindowPlacement(engine.settings(), {{0, 0}, glm::ivec2{0, 0}});  // a minimised window
    EXPECT_EQ(LoadWindowPlacement(engine.settings())->size, glm::ivec2(1024, 640));
}

class WindowRunTest : public GlTest {};

TEST_F(WindowRunTest, ARunThatRemembersStoresTheWindowsSizeAtItsEnd) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no video driver here";
    engine::Engine engine;
    engine.registry().Register(1, "Empty", [](engine::Scene&) {});
    ASSERT_TRUE(engine.LoadSceneNow(1));
    DesktopOptions options;
    options.width = 800;
    options.height = 500;
    // The run ends by itself after two frames, so nobody has to close the window.
    options.frames = 2;
    options.vsync = false;
    ASSERT_EQ(RunDesktop(engine, options), 0);
    EXPECT_FALSE(engine.settings().HasKey(kKeyWindowWidth)) << "only asked for: runs that stop by themselves leave it";
    options.rememberPlacement = true;
    ASSERT_EQ(RunDesktop(engine, options), 0);
    const auto p = LoadWindowPlacement(engine.settings());
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->size, glm::ivec2(800, 500));
    EXPECT_TRUE(p->position.has_value());
}

}  // namespace
