#include "engine/DataFolderLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/QuotedText.h"

namespace engine {
namespace {

// The holder writes its name right after taking the lock; a contender that reads in between
// (or reads a name left by an earlier holder that has ended) waits this long for it.
constexpr auto kNameWait = std::chrono::milliseconds(500);

std::optional<DataFolderLock::Holder> readHolder(int fd) {
    char buffer[256];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return std::nullopt;
    std::string_view text(buffer, static_cast<std::size_t>(n));
    if (const auto end = text.find('\n'); end != std::string_view::npos) text = text.substr(0, end);
    const auto blank = text.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    long pid = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + blank, pid);
    if (ec != std::errc() || ptr != text.data() + blank || pid <= 0) return std::nullopt;
    // A name left by a holder that has ended is not the holder's.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return std::nullopt;
    return DataFolderLock::Holder{pid, std::string(text.substr(blank + 1))};
}

}  // namespace

std::string DataFolderHolder::describe() const {
    if (pid <= 0) return "another process";
    return (program.empty() ? std::string("a process") : Printable(program, kQuotedLimit)) +
           " (pid " + std::to_string(pid) + ")";
}

DataFolderLockAttempt DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                std::string_view program) {
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {std::nullopt, std::nullopt,
                "cannot open " + QuotedPath(file) + ": " + std::strerror(errno)};
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK) {
            ::close(fd);
            return {std::nullopt, std::nullopt,
                    "cannot lock " + QuotedPath(file) + ": " + std::strerror(err)};
        }
        const auto until = std::chrono::steady_clock::now() + kNameWait;
        std::optional<Holder> holder = readHolder(fd);
        while (!holder && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            holder = readHolder(fd);
        }
        ::close(fd);
        return {std::nullopt, holder.value_or(Holder{}), {}};
    }
    // Ours: name ourselves for whoever comes next. A failure here (a full disk) leaves the lock
    // held and the holder unnamed, which contenders report as "another process".
    const std::string name = std::to_string(::getpid()) + " " + std::string(program) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, name.data(), name.size(), 0);
    }
    return {DataFolderLock(fd), std::nullopt, {}};
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        DataFolderLock released(fd_);  // its destructor unnames and releases
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ < 0) return;
    // Unname ourselves first: a process that ends right away is recognised by its pid, but one
    // that lives on after releasing must not be named as the holder.
    [[maybe_unused]] const int cleared = ::ftruncate(fd_, 0);
    ::close(fd_);
}

void DataFolderLock::closeInChild() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
