/*
 * Chooses the data folder from the environment, then the password database, then the working
 * directory, and can create it. The choice itself is a pure function of two optional values, which
 * defaultDataFolder calls twice so that both sources of a home path pass the same checks.
 */
#include "engine/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/QuotedText.h"

namespace engine {
namespace {

constexpr std::string_view kAppFolder = "checkers3d";

std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string_view(value);
}

std::optional<std::string> homeFromPasswordDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no size to suggest, so 16384 bytes are used instead.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr)
        return std::nullopt;
    // pw_dir points into the local buffer, so the text is copied before the buffer goes away.
    return std::string(found->pw_dir);
}

bool usable(std::optional<std::string_view> value) {
    return value && !value->empty() && std::filesystem::path(*value).is_absolute();
}

}  // namespace

std::optional<std::filesystem::path> dataFolderFrom(std::optional<std::string_view> xdgDataHome,
                                                    std::optional<std::string_view> home) {
    if (usable(xdgDataHome)) return std::filesystem::path(*xdgDataHome) / kAppFolder;
    if (usable(home)) return std::filesystem::path(*home) / ".local" / "share" / kAppFolder;
    return std::nullopt;
}

std::filesystem::path defaultDataFolder() {
    if (auto folder = dataFolderFrom(environment("XDG_DATA_HOME"), environment("HOME")))
        return *folder;
    const std::optional<std::string> home = homeFromPasswordDatabase();
    // The XDG value was already rejected above, so only the home path is offered this time.
    if (auto folder = dataFolderFrom(std::nullopt,
                                     home ? std::optional<std::string_view>(*home) : std::nullopt))
        return *folder;
    // With an error code current_path does not throw; on failure it returns an empty path and the
    // result is the relative "checkers3d".
    std::error_code ec;
    return std::filesystem::current_path(ec) / kAppFolder;
}

FileResult createDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return FileResult::failure("cannot create " + QuotedPath(folder) + ": " + ec.message());
    if (!std::filesystem::is_directory(folder, ec))
        return FileResult::failure(QuotedPath(folder) + " exists but is not a folder");
    return FileResult::success();
}

}  // namespace engine
