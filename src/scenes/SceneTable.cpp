/*
 * Gives the engine's registry a name and a builder function for each slot. The overload with one
 * argument loads the level catalog from the game data folder and hands it to the other, which does
 * the registering. The builders of the main menu and the levels each hold a share of that catalog,
 * so it lives as long as they do, even after the caller lets go of it.
 */
#include "scenes/SceneTable.h"

#include "engine/SceneRegistry.h"
#include "scenes/DemoScene.h"
#include "scenes/MinigameScenes.h"
#include "scenes/ModeScenes.h"
#if C3D_HAVE_ONLINE
#include "scenes/OnlineScene.h"
#endif
#include "scenes/SceneSlots.h"
#include "scenes/LevelScenes.h"
#include "scenes/ShellScenes.h"
#include "shell/GameData.h"
#include "shell/LevelCatalog.h"

namespace c3d::scenes {

void RegisterAll(engine::SceneRegistry& registry) {
    RegisterAll(registry, std::make_shared<const shell::LevelCatalog>(
                              shell::LevelCatalog::Load(shell::FindGameDataFolder())));
}

void RegisterAll(engine::SceneRegistry& registry, std::shared_ptr<const shell::LevelCatalog> levels) {
    // Every scene the game has, one line per slot (slots in SceneSlots.h).
    registry.Register(kLocal, std::string(kLocalName), [](engine::Scene& s) { BuildLocalScene(s); });
    registry.Register(kAI, std::string(kAIName), [](engine::Scene& s) { BuildAiScene(s); });
    registry.Register(kDemo, "Demo", [](engine::Scene& s) { BuildDemoScene(s); });
    registry.Register(kTrials, std::string(kTrialsName), [](engine::Scene& s) { BuildTrialsScene(s, kTrials); });
    registry.Register(kMainMenu, std::string(kMainMenuName), [levels](engine::Scene& s) { BuildMainMenuScene(s, *levels); });
    // A level the catalog lacks leaves a gap and moves no other: without level 4, slot 6 gets no
    // scene here and level 5 still takes slot 7.
    for (int n = 1; n <= kLevelCount; ++n)
        if (levels->level(n))
            registry.Register(levelSlot(n), LevelSceneName(n),
                              [levels, n](engine::Scene& s) { BuildLevelScene(s, n, *levels->level(n)); });
    registry.Register(kSplash, std::string(kSplashName), [](engine::Scene& s) { BuildSplashScene(s); });
    registry.Register(kSettings, std::string(kSettingsName), [](engine::Scene& s) { BuildSettingsScene(s); });
    registry.Register(kStatistics, std::string(kStatisticsName), [](engine::Scene& s) { BuildStatisticsScene(s); });
#if C3D_HAVE_ONLINE
    // A build without C3D_HAVE_ONLINE registers nothing in slot 19 here.
    registry.Register(kOnline, std::string(kOnlineName), [](engine::Scene& s) { (void)BuildOnlineScene(s, kMainMenu); });
#endif
    registry.Register(kDragBoard, std::string(kDragBoardName), [](engine::Scene& s) { BuildDragBoardScene(s); });
    registry.Register(kFourInARow, std::string(kFourInARowName), [](engine::Scene& s) { BuildFourInARowScene(s); });
}

int StartSlot() { return kSplash; }

}  // namespace c3d::scenes
