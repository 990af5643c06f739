#pragma once
// File access for the game, confined to its data folder. Paths come from the game's own code
// today ("wyniki.csv"), but a path is treated as outside input all the same: only relative
// paths without ".." components are served, so no caller can reach outside the folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The outcome of a file operation: ok, or the reason it failed (one readable sentence).
struct FileResult {
    bool ok = false;
    std::string error;

    [[nodiscard]] static FileResult success() { return {true, {}}; }
    [[nodiscard]] static FileResult failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

class Files {
public:
    explicit Files(std::filesystem::path dataFolder);

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

    // The file a relative path names inside the data folder, or nullopt when the path is
    // refused (empty, absolute, with a ".." component or a NUL byte).
    [[nodiscard]] std::optional<std::filesystem::path> resolve(std::string_view relativePath) const;

    // Whether the path names an existing file or folder; false for a refused path.
    [[nodiscard]] bool Exists(std::string_view relativePath) const;

    // Appends `text` at the end of the file, creating it (and missing folders on the way)
    // when absent. The text goes out in one write() on an O_APPEND descriptor; if the system
    // takes only part of it, the file is cut back to its earlier size, so a failed append
    // never leaves half a line. Not fsynced: it survives a killed process, not a power cut.
    [[nodiscard]] FileResult AppendText(std::string_view relativePath, std::string_view text) const;

private:
    std::filesystem::path folder_;
};

}  // namespace engine
