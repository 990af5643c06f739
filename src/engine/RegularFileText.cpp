/*
 * Reads a whole file into memory, or returns a message saying why not. The file is opened first
 * and then examined through its descriptor, so the type and size checks apply to the very file
 * that is read, even if the path is replaced meanwhile.
 */
#include "engine/RegularFileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/QuotedText.h"

namespace engine {

RegularFileText ReadRegularFile(const std::filesystem::path& path, std::uintmax_t limit,
                                std::string_view kind) {
    const std::string name = QuotedPath(path);
    const std::string what(kind);
    const auto cannot = [&](const std::string& why) {
        return RegularFileText{std::nullopt, "cannot read " + name + ": " + why};
    };
    const auto tooLarge = [&] {
        // Shifting by 20 turns bytes into whole MiB, rounding down: 8388608 gives 8.
        return RegularFileText{std::nullopt, name + " is larger than " + std::to_string(limit >> 20) +
                                                 " MiB: not " + what};
    };
    // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return cannot(std::strerror(errno));
    // Closes the descriptor on every return below, early failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return cannot(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return {std::nullopt, name + " is a folder, not " + what};
    if (!S_ISREG(info.st_mode))
        return {std::nullopt, name + " is not a regular file (a device, pipe or socket)"};
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return tooLarge();
    std::string text;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before it delivered data, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return cannot(std::strerror(errno));
        if (n == 0) break;
        // Checked before appending, so the text never grows past the limit; a file of exactly
        // limit bytes is accepted.
        if (text.size() + static_cast<std::size_t>(n) > limit) return tooLarge();
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return {std::move(text), {}};
}

}  // namespace engine
