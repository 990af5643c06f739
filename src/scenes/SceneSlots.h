#pragma once
// The one table of scene slots. Every scene load of the game names one of these constants, so
// moving a scene to another slot is a change here and nowhere else.
//
// The menus load slots 0–17 as the game's design numbers them: the main menu, the game for two
// players on one device, the game against the computer and the fifteen challenge levels. The
// trials, online and extra-game scenes sit above them, so that no slot holds two scenes.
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
inline constexpr int kDemo = 30;            // "Demo": the renderer's showcase scene

[[nodiscard]] constexpr int levelSlot(int level) { return kFirstLevel + level - 1; }  // level 1..15

inline constexpr std::string_view kMainMenuName = "MainManu";
inline constexpr std::string_view kLocalName = "Local";
inline constexpr std::string_view kAIName = "AI";
inline constexpr std::string_view kTrialsName = "AivsAi";

}  // namespace c3d::scenes
