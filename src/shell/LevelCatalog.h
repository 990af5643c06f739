#pragma once
// The fifteen challenge levels as read from the game's data folder (levels/level01.txt …
// level15.txt). A level whose file is missing or malformed has its error instead (one line
// naming the file and line), is written to the log once, and cannot be played; the others are
// unaffected.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/LevelFile.h"

namespace c3d::shell {

inline constexpr int kLevels = 15;

struct LevelEntry {
    int number = 0;
    std::filesystem::path file;
    std::optional<LevelDefinition> level;
    std::string error;
};

class LevelCatalog {
public:
    // Reads every level from `dataFolder` (none: every level is missing); logs each error.
    [[nodiscard]] static LevelCatalog Load(const std::optional<std::filesystem::path>& dataFolder);

    // Level `number` (1 to 15).
    [[nodiscard]] const LevelEntry& entry(int number) const;
    [[nodiscard]] const LevelDefinition* level(int number) const;
    [[nodiscard]] static std::string FileName(int number);  // "level07.txt"

private:
    std::array<LevelEntry, kLevels> entries_;
};

}  // namespace c3d::shell
