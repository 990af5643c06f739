#pragma once
// Every key the game keeps in the settings store, with its type. Keys are case-sensitive:
// "Gameplayed" (games played, integer) and "gameplayed" (the text of a label) are two keys.
#include <string_view>

namespace c3d::shell::keys {

// Names of the players (text; the menus read them with "Player1"/"Player2" as defaults).
inline constexpr std::string_view kWhiteName = "p1";
inline constexpr std::string_view kBlackName = "p2";
// Sound (floats): the menu's volume 0..1, the master volume 1 or 0, and 1 while muted.
inline constexpr std::string_view kFirstRun = "firstrun";  // integer: 1 once the sound defaults are written
inline constexpr std::string_view kVolume = "Audiopref";
inline constexpr std::string_view kMusic = "music";
inline constexpr std::string_view kMuteToggle = "muteToggle";
// The second settings screen's texts.
inline constexpr std::string_view kPlayedLabel = "gameplayed";
inline constexpr std::string_view kNameW1 = "w1";
inline constexpr std::string_view kNameB1 = "b1";
inline constexpr std::string_view kNameW2 = "w2";
inline constexpr std::string_view kNameB2 = "b2";
// Statistics (integers).
inline constexpr std::string_view kGamesPlayed = "Gameplayed";
inline constexpr std::string_view kGamesWon = "wonCount";
inline constexpr std::string_view kLevelReached = "levelReached";
// Ours: 0 turns the advert placeholders off (absent or 1: on).
inline constexpr std::string_view kAdverts = "adverts";

}  // namespace c3d::shell::keys
