// Scene names as a person types them on a command line.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/SceneRegistry.h"
#include "scenes/SceneNames.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

namespace {

using namespace c3d::scenes;

TEST(SceneNames, NumbersNamesInAnyCaseAndShortNames) {
    engine::SceneRegistry registry;
    RegisterAll(registry);
    struct Case {
        std::string_view text;
        std::optional<int> slot;
    };
    // An empty slot means the text must name no scene. A number has to be the whole text and
    // belong to a registered scene, so "2x" and "99" both fail although "2" finds kAI.
    const Case cases[] = {
        {"2", kAI},          {"AI", kAI},           {"ai", kAI},        {"computer", kAI},
        {"Local", kLocal},   {"LOCAL", kLocal},     {"friend", kLocal}, {"AivsAi", kTrials},
        {"aivsai", kTrials}, {"Trials", kTrials},   {"18", kTrials},    {"99", std::nullopt},
        {"", std::nullopt},  {"-1", std::nullopt},  {"A I", std::nullopt}, {"2x", std::nullopt},
        {"MainManu", kMainMenu}, {"menu", kMainMenu}, {"0", kMainMenu}, {"splash", kSplash},
        {"Settings", kSettings}, {"stats", kStatistics}, {"statistics", kStatistics},
    };
    // The quotes keep the empty text visible in a failure message, and EXPECT lets the remaining
    // cases run.
    for (const Case& c : cases) EXPECT_EQ(FindSceneSlot(registry, c.text), c.slot) << "\"" << c.text << "\"";
}

// A short name counts only while its slot is registered, so a caller never gets a slot the
// registry cannot load.
TEST(SceneNames, AShortNameOfAnUnregisteredSlotNamesNothing) {
    engine::SceneRegistry registry;
    registry.Register(kLocal, "Local", [](engine::Scene&) {});
    EXPECT_EQ(FindSceneSlot(registry, "trials"), std::nullopt);
    // Shows that short names do work with this registry, so the miss above comes from the
    // unregistered slot.
    EXPECT_EQ(FindSceneSlot(registry, "friend"), kLocal);
}

}  // namespace
