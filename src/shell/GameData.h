#pragma once
// Where the game's own data files (the challenge levels) are read from. The first of these that
// holds a "levels" folder:
//   1. $CHECKERS3D_DATA_DIR, when set (a packager's or a test's choice);
//   2. the installed place: share/checkers3d beside the program's bin folder;
//   3. the source tree's data/ folder (a program run from the build tree).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace c3d::shell {

// The folders looked at, in order (for messages).
[[nodiscard]] std::vector<std::filesystem::path> GameDataCandidates();
[[nodiscard]] std::optional<std::filesystem::path> FindGameDataFolder();

}  // namespace c3d::shell
