/*
 * Serves files below one data folder by relative path and appends text to them so that a failed
 * append leaves no partial text where the file can be cut back. Each public call passes its path
 * through the same refusal test before touching the disk. Failures come back as messages in a
 * FileResult, not as exceptions from the file system calls.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// Why a relative path is refused, or nullopt when it may be served.
std::optional<std::string> refusal(std::string_view relativePath) {
    if (relativePath.empty()) return "an empty path names no file";
    if (relativePath.find('\0') != std::string_view::npos) return "the path contains a NUL byte";
    const std::filesystem::path p{std::string(relativePath)};
    if (p.is_absolute() || p.has_root_path())
        return "\"" + std::string(relativePath) +
               "\" is absolute; only paths inside the data folder are allowed";
    // Compares whole path components: "a/../b" is refused even though it would stay inside the
    // folder, while a name such as "a..b" passes.
    for (const auto& part : p) {
        if (part == "..")
            return "\"" + std::string(relativePath) +
                   "\" contains \"..\"; only paths inside the data folder are allowed";
    }
    return std::nullopt;
}

std::string systemError(std::string_view what, const std::filesystem::path& p, int err) {
    return std::string(what) + " \"" + p.string() + "\": " + std::strerror(err);
}

}  // namespace

Files::Files(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {}

std::optional<std::filesystem::path> Files::resolve(std::string_view relativePath) const {
    if (refusal(relativePath)) return std::nullopt;
    return folder_ / std::filesystem::path{std::string(relativePath)};
}

bool Files::Exists(std::string_view relativePath) const {
    const auto p = resolve(relativePath);
    if (!p) return false;
    std::error_code ec;
    // A file system error, such as an unreadable parent folder, yields false just as a missing
    // file does.
    return std::filesystem::exists(*p, ec);
}

FileResult Files::AppendText(std::string_view relativePath, std::string_view text) const {
    if (auto why = refusal(relativePath)) return FileResult::failure("refused: " + *why);
    // Dereferenced without a check because resolve applies the refusal test that has just passed.
    const std::filesystem::path p = *resolve(relativePath);

    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    if (ec)
        return FileResult::failure("cannot create the folder \"" + p.parent_path().string() +
                                   "\": " + ec.message());

    const int fd = ::open(p.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return FileResult::failure(systemError("cannot open", p, errno));

    FileResult result = FileResult::success();
    // The size before writing is the point to cut back to. If it cannot be read, nothing is
    // written.
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        result = FileResult::failure(systemError("cannot read the size of", p, errno));
    } else if (!text.empty()) {
        // Empty text skips the write but still succeeds, having created the file if it was
        // missing.
        ssize_t written = -1;
        do {
            // The text goes out in a single call, repeated only when a signal interrupted it
            // before any byte was written.
            written = ::write(fd, text.data(), text.size());
        } while (written < 0 && errno == EINTR);
        if (written < 0) {
            result = FileResult::failure(systemError("cannot write to", p, errno));
        } else if (static_cast<std::size_t>(written) != text.size()) {
            // Part of the text went out (disk full, file size limit): take it back.
            const bool restored = ::ftruncate(fd, before.st_size) == 0;
            // If 60 of 100 bytes reach a 500-byte file, it is cut from 560 back to 500 and the
            // append still counts as failed.
            result = FileResult::failure("only " + std::to_string(written) + " of " +
                                         std::to_string(text.size()) +
                                         " bytes could be written to \"" + p.string() + "\"" +
                                         (restored ? "; the file was restored to its earlier size"
                                                   : "; restoring its earlier size failed too: " +
                                                         std::string(std::strerror(errno))));
        }
    }
    // The descriptor is closed on every outcome, but a close error is reported only if nothing
    // failed earlier, so the first cause is kept.
    if (::close(fd) != 0 && result.ok)
        result = FileResult::failure(systemError("cannot close", p, errno));
    return result;
}

}  // namespace engine
