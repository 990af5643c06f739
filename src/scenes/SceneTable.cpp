#include "scenes/SceneTable.h"

#include "engine/SceneRegistry.h"
#include "scenes/DemoScene.h"
#include "scenes/ModeScenes.h"
#include "scenes/SceneSlots.h"
#include "scenes/ShellScenes.h"

namespace c3d::scenes {

void RegisterAll(engine::SceneRegistry& registry) {
    // Every scene the game has, one line per slot (slots in SceneSlots.h).
    registry.Register(kLocal, std::string(kLocalName), [](engine::Scene& s) { BuildLocalScene(s); });
    registry.Register(kAI, std::string(kAIName), [](engine::Scene& s) { BuildAiScene(s); });
    registry.Register(kDemo, "Demo", [](engine::Scene& s) { BuildDemoScene(s); });
    registry.Register(kTrials, std::string(kTrialsName), [](engine::Scene& s) { BuildTrialsScene(s, kTrials); });
    registry.Register(kMainMenu, std::string(kMainMenuName), [](engine::Scene& s) { BuildMainMenuScene(s); });
    registry.Register(kSplash, std::string(kSplashName), [](engine::Scene& s) { BuildSplashScene(s); });
    registry.Register(kSettings, std::string(kSettingsName), [](engine::Scene& s) { BuildSettingsScene(s); });
    registry.Register(kStatistics, std::string(kStatisticsName), [](engine::Scene& s) { BuildStatisticsScene(s); });
}

int StartSlot() { return kSplash; }

}  // namespace c3d::scenes
