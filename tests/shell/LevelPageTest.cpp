// The challenge-level page of the main menu: locks follow "levelReached".
#include <optional>
#include <string>

#include "ShellFixture.h"
#include "shell/StoreKeys.h"

namespace c3d::test {
namespace {

using namespace c3d::scenes;

// Opens the level page by tapping through the main menu, then compares its buttons with the stored
// level counter. OpenPage writes the counter before loading the menu, so the page is built from
// the value under test, and it can be called again from another scene.
class LevelPage : public ShellFixture {
protected:
    // The page as a player opens it, with `reached` stored (none: never written).
    void OpenPage(std::optional<int> reached) {
        // Gives each level slot that has no scene an empty one, so its button has something to
        // load. Slots already registered are kept.
        for (int level = 1; level <= kLevelCount; ++level)
            if (!engine->registry().Get(levelSlot(level)))
                engine->registry().Register(levelSlot(level), "Level" + std::to_string(level), [](engine::Scene&) {});
        if (reached) store().SetInt(shell::keys::kLevelReached, *reached);
        Load(kMainMenu);
        Advance(0.3);
        TapWidget("ModeSwitch");
        Frames(1);
        TapWidget("PlayLevels");
        Advance(0.3);
    }
};

TEST_F(LevelPage, ButtonsUpToTheReachedLevelTakePressesAndTheRestLookLocked) {
    // The unwritten case must come first, because later cases leave a value in the store.
    // Out-of-range values are clamped: 40 opens all 15 levels, 0 and -3 only level 1.
    const struct {
        std::optional<int> reached;
        int open;
    } cases[] = {{std::nullopt, 1}, {1, 1}, {7, 7}, {15, 15}, {40, 15}, {0, 1}, {-3, 1}};  // level 1 always open
    for (const auto& c : cases) {
        OpenPage(c.reached);
        for (int level = 1; level <= kLevelCount; ++level) {
            const std::string name = "Level" + std::to_string(level);
            const bool open = level <= c.open;
            EXPECT_EQ(Pressable(name), open) << name << " with levelReached " << c.reached.value_or(-1);
            const std::string& label = Widget<engine::Button>(name)->label;
            // Checks both directions: with 7 reached, Level7 must not say "locked" and Level8
            // must.
            EXPECT_EQ(label.find("locked") != std::string::npos, !open) << name << ": " << label;
        }
    }
}

TEST_F(LevelPage, AnOpenLevelButtonLoadsItsSlotAndBackReturnsHome) {
    OpenPage(7);
    TapWidget("Level7");
    EXPECT_EQ(engine->activeSceneSlot(), levelSlot(7));
    OpenPage(7);
    TapWidget("LevelsBack");
    Advance(0.3);
    EXPECT_TRUE(Shown("HomePanel"));
    EXPECT_FALSE(Shown("LevelsPanel"));
}

}  // namespace
}  // namespace c3d::test
