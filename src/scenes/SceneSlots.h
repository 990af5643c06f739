#pragma once
// The one table of scene slots. Every scene load of the game names one of these constants, so
// moving a scene to another slot is a change here and nowhere else.
//
// The menus load slots 0–17 as the game's design numbers them: the main menu, the game for two
// players on one device, the game against the computer and the fifteen challenge levels. The
// trials, online and extra-game scenes sit above them, so that no slot holds two scenes; the
// shell's own screens (splash, settings, statistics) follow. The challenge levels' page is a
// panel of the main menu, not a scene of its own.
//
// Loads that the game's design sends elsewhere: the splash and the exit panel's "yes" go to the
// main menu (slot 0, not slot 1, which is the game for two); the camera's two scene changes
// (slots 3 and 4 in the design) go to the game for two and the trials (kLocal, kTrials), so a
// level's slot is loaded only by its level button, the level's own restart and "next level".
#include <string_view>

namespace c3d::scenes {

inline constexpr int kMainMenu = 0;         // "MainManu"
inline constexpr int kLocal = 1;            // "Local": two people on one device
inline constexpr int kAI = 2;               // "AI": a person against the computer
inline constexpr int kFirstLevel = 3;       // challenge level 1 … level 15 in slots 3 … 17
inline constexpr int kLevelCount = 15;
inline constexpr int kTrials = 18;          // "AivsAi": computer-versus-computer trials
inline constexpr int kOnline = 19;          // "Online"
inline constexpr int kDragBoard = 20;       // "DragBoard"
inline constexpr int kFourInARow = 21;      // "FourInARow"
inline constexpr int kSplash = 22;          // "Splash": title, then the main menu
inline constexpr int kSettings = 23;        // "Settings": sound, names, adverts and more
inline constexpr int kStatistics = 24;      // "Statistics": games played and won, levels
inline constexpr int kDemo = 30;            // "Demo": the renderer's showcase scene

[[nodiscard]] constexpr int levelSlot(int level) { return kFirstLevel + level - 1; }  // level 1..15

inline constexpr std::string_view kMainMenuName = "MainManu";
inline constexpr std::string_view kLocalName = "Local";
inline constexpr std::string_view kAIName = "AI";
inline constexpr std::string_view kTrialsName = "AivsAi";
inline constexpr std::string_view kOnlineName = "Online";
inline constexpr std::string_view kSplashName = "Splash";
inline constexpr std::string_view kSettingsName = "Settings";
inline constexpr std::string_view kStatisticsName = "Statistics";
inline constexpr std::string_view kDragBoardName = "DragBoard";
inline constexpr std::string_view kFourInARowName = "FourInARow";
// Level n's scene is named "Level<n>" ("Level1" … "Level15").

}  // namespace c3d::scenes
