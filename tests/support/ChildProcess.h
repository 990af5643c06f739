#pragma once
// Programs a test starts and stops itself: its standard output read line by line (with a guard
// against hangs), stopped by its own pid. Also free loopback ports and a private redis-server.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace c3d::testsupport {

// A port no one listens on now (TCP or UDP), picked by the system. Another program may take it
// before the caller binds it; callers that can bind port 0 themselves should.
inline int FreePort(int type = SOCK_STREAM) {
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    return ntohs(a.sin_port);
}

class ChildProcess {
public:
    ChildProcess() = default;
    // argv[0] is the program's path; stderr goes where stdout goes unless separateErr.
    explicit ChildProcess(const std::vector<std::string>& argv, bool separateErr = false) { Start(argv, separateErr); }
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::vector<std::string>& argv, bool separateErr = false) {
        int out[2];
        if (::pipe(out) != 0) return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            // A test that crashes must not leave its servers running.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(out[1], 1);
            if (!separateErr) ::dup2(out[1], 2);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            std::perror("execv");
            ::_exit(127);
        }
        ::close(out[1]);
        fd_ = out[0];
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        return pid_ > 0;
    }

    [[nodiscard]] pid_t pid() const { return pid_; }
    // The read end of the child's output (non-blocking), for a caller that polls several children.
    [[nodiscard]] int outputFd() const { return fd_; }
    [[nodiscard]] bool running() const { return pid_ > 0 && !exited_; }

    // The next line of output, or none when none came within the guard (or the pipe closed).
    std::optional<std::string> ReadLine(double guardSeconds = 60.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
        for (;;) {
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                all_ += line + "\n";
                return line;
            }
            if (closed_ || std::chrono::steady_clock::now() >= until) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, 50);
            char chunk[4096];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0) buffer_.append(chunk, static_cast<std::size_t>(n));
            if (n == 0) closed_ = true;
        }
    }
    // Reads lines until one contains `text`; none when the guard passes first.
    std::optional<std::string> WaitFor(const std::string& text, double guardSeconds = 60.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
        for (;;) {
            const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0) return std::nullopt;
            auto line = ReadLine(left);
            if (!line) return std::nullopt;
            if (line->find(text) != std::string::npos) return line;
        }
    }
    // Every line read so far and what is left in the pipe (for failure messages).
    std::string Output() {
        while (ReadLine(0.05)) {
        }
        return all_ + buffer_;
    }

    // Waits for the exit; the exit code, or -signal when a signal ended it, or none after the guard.
    std::optional<int> Wait(double guardSeconds = 60.0) {
        if (exited_) return code_;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
                return code_;
            }
            // Keep the pipe drained: a child writing a lot must not block on it.
            char chunk[4096];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0) buffer_.append(chunk, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }
    void Signal(int sig) {
        if (running()) ::kill(pid_, sig);
    }
    // SIGTERM, then SIGKILL if it does not go within a few seconds.
    void Stop() {
        if (pid_ <= 0) return;
        if (!exited_) {
            ::kill(pid_, SIGTERM);
            if (!Wait(5.0)) {
                ::kill(pid_, SIGKILL);
                (void)Wait(5.0);
            }
        }
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
    std::string all_;
    bool closed_ = false;
    bool exited_ = false;
    int code_ = 0;
};

// A redis-server of the test's own on a free loopback port, with nothing saved to disk. Redis
// is a declared dependency: when it cannot be started, `error` says why and the test fails.
class PrivateRedis {
public:
    PrivateRedis() {
        for (int attempt = 0; attempt < 3 && !ready_; ++attempt) {
            port_ = FreePort();
            const std::string program = "/usr/bin/redis-server";
            if (::access(program.c_str(), X_OK) != 0) {
                error_ = "redis-server is not installed (scripts/install-deps installs it)";
                return;
            }
            process_.Stop();
            process_.Start({program, "--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                            "--appendonly", "no", "--protected-mode", "yes"});
            ready_ = process_.WaitFor("Ready to accept connections", 10.0).has_value();
            if (!ready_) error_ = "redis-server did not start:\n" + process_.Output();
        }
        if (ready_) error_.clear();
    }
    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    ChildProcess process_;
    int port_ = 0;
    bool ready_ = false;
    std::string error_;
};

}  // namespace c3d::testsupport
