/*
 * Reads all the level files once into a fixed array, where each entry ends up with either a level
 * or an error text. Level numbers start at 1 and array slots at 0, so lookups subtract one.
 */
#include "shell/LevelCatalog.h"

#include <cassert>

#include "engine/Log.h"
#include "shell/GameData.h"

namespace c3d::shell {

// Pads to two digits: 7 gives "level07.txt", 12 gives "level12.txt".
std::string LevelCatalog::FileName(int number) {
    return std::string("level") + (number < 10 ? "0" : "") + std::to_string(number) + ".txt";
}

LevelCatalog LevelCatalog::Load(const std::optional<std::filesystem::path>& dataFolder) {
    LevelCatalog catalog;
    std::string looked;
    if (!dataFolder)
        for (const auto& c : GameDataCandidates()) looked += (looked.empty() ? "" : ", ") + c.string();
    for (int n = 1; n <= kLevels; ++n) {
        LevelEntry& e = catalog.entries_[static_cast<std::size_t>(n - 1)];
        e.number = n;
        if (!dataFolder) {
            e.error = "level " + std::to_string(n) + ": no game data folder with levels (looked in " + looked + ")";
        } else {
            e.file = *dataFolder / "levels" / FileName(n);
            LevelParse parsed = ReadLevelFile(e.file);
            e.level = std::move(parsed.level);
            e.error = std::move(parsed.error);
        }
        // Without a data folder every level fails for the same reason, so only level 1 is logged;
        // with one, each bad file is.
        if (!e.level && (dataFolder || n == 1)) engine::Log::Error(e.error);
    }
    return catalog;
}

const LevelEntry& LevelCatalog::entry(int number) const {
    assert(number >= 1 && number <= kLevels && "level numbers run from 1 to 15");
    return entries_[static_cast<std::size_t>(number - 1)];
}

// Unlike entry, this takes any number and answers null for one out of range or a level that failed
// to load.
const LevelDefinition* LevelCatalog::level(int number) const {
    if (number < 1 || number > kLevels) return nullptr;
    const LevelEntry& e = entries_[static_cast<std::size_t>(number - 1)];
    return e.level ? &*e.level : nullptr;
}

}  // namespace c3d::shell
