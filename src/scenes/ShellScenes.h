#pragma once
// The shell's scenes:
//   "Splash"     title and backdrop; the main menu after a wait, or at a tap or key
//   "MainManu"   the main menu: home panel (every mode, settings, statistics, links, exit), the
//                panels before a game against the computer and a game for two, the
//                challenge-level page; the volume slider and mute toggle
//   "Settings"   the settings screen, one row per setting (SettingsRows.h)
//   "Statistics" games played and won, levels open, reset
// and the pieces every play scene gets from the shell (AddShellToPlayScene).
//
// Main menu contract: a button for a scene is enabled exactly when the scene's slot is
// registered (engine.registry()) while the menu is built; otherwise it shows, disabled, with
// "(coming soon)" after its label. Scenes registered in RegisterAll appear with no change here.
// Object names scripts may rely on: "ModeSwitch" (versus / challenges), "PlayComputer",
// "PlayTwo", "PlayOnline", "PlayDragBoard", "PlayFourInARow", "PlayLevels", "PlayTrials",
// "OpenSettings", "OpenStatistics", "LinkRate", "LinkPage", "OpenExit"; in the two game panels
// "InpPlayer2T1", "InpPlayer2T2", "ComputerStrength", "StartComputer" (computer) and
// "InpPlayer1T1", "InpPlayer1T2", "StartTwo" (two players), each with a "Back…" button; on the
// level page "Level1" … "Level15" and "LevelsBack"; "Slider" and "Mute".
//
// A new scene: give it the exit panel (shellparts::ExitPanel, ExitKind::Play for a game,
// ExitKind::Screen for a menu screen), so that the back key shows "Main menu" and "Quit"; a
// scene without one still leaves for the main menu at the back key (shell/BackKey.h). The test
// Navigation.BackKeyLeadsToTheMainMenuFromEveryScene walks every registered slot.
//
// Free room for other screens' parts: the two-player panel keeps the right half of the screen
// clear for 3D side-choice men; each game panel's card has a row below its names, clear of
// them and of Play (y 0.525–0.59): the two-player card holds the side switch there, the
// computer's card the computer's strength ("ComputerStrength", the settings' "strength").
namespace engine {
class Scene;
}
namespace c3d::shell {
class LevelCatalog;
}

namespace c3d::scenes {

struct PlayScene;

void BuildSplashScene(engine::Scene& scene);
// `levels` names the level buttons; a level that could not be read shows "(file damaged)".
void BuildMainMenuScene(engine::Scene& scene, const shell::LevelCatalog& levels);
void BuildSettingsScene(engine::Scene& scene);
void BuildStatisticsScene(engine::Scene& scene);

// What the shell adds to every checkers play scene (BuildPlayScene calls it): the "Menu" button
// (top left, under Black's score box) and the exit panel with keep playing / restart /
// main menu / quit, the sound
// volume from the settings, the banner hidden at the board's first frame, the games-played count,
// and the advert after the game's end.
void AddShellToPlayScene(engine::Scene& scene, PlayScene& play);

}  // namespace c3d::scenes
