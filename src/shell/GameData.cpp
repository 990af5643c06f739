/*
 * Builds an ordered list of possible data folders and picks the first with a "levels" folder
 * inside.
 */
#include "shell/GameData.h"

#include <cstdlib>
#include <system_error>

namespace c3d::shell {

std::vector<std::filesystem::path> GameDataCandidates() {
    std::vector<std::filesystem::path> out;
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("CHECKERS3D_DATA_DIR"); env && *env) out.emplace_back(env);
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) out.push_back((exe.parent_path() / C3D_INSTALLED_DATA_FROM_BIN).lexically_normal());
    out.emplace_back(C3D_SOURCE_DATA_DIR);
    return out;
}

std::optional<std::filesystem::path> FindGameDataFolder() {
    for (const auto& folder : GameDataCandidates()) {
        // With an error code, a folder that cannot be examined is passed over instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(folder / "levels", ec)) return folder;
    }
    return std::nullopt;
}

}  // namespace c3d::shell
