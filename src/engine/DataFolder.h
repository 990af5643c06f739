#pragma once
// Where the game keeps its data (settings store, results files): the XDG data folder.
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/Files.h"

namespace engine {

// "$XDG_DATA_HOME/checkers3d" when XDG_DATA_HOME is set and absolute (the XDG rules say to
// ignore a relative one), else "$HOME/.local/share/checkers3d"; when HOME is unset or relative,
// the account's home from the password database; failing that, "checkers3d" under the
// current folder.
[[nodiscard]] std::filesystem::path defaultDataFolder();

// The same choice from given values (nullopt = unset), without reading the environment.
// Returns nullopt when neither value can be used.
[[nodiscard]] std::optional<std::filesystem::path> dataFolderFrom(
    std::optional<std::string_view> xdgDataHome, std::optional<std::string_view> home);

// Creates the folder and its parents when missing; ok when it exists afterwards.
[[nodiscard]] FileResult createDataFolder(const std::filesystem::path& folder);

}  // namespace engine
