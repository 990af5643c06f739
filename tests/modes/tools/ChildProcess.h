#pragma once
// A program run as a person runs it, as a real child process the test can stop at any moment:
// its output goes to a file, it may get a file size limit (a full disk without a small
// filesystem), and it is waited for with a generous guard against hangs.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace c3d::test {

struct SpawnOptions {
    std::vector<std::pair<std::string, std::string>> environment;  // set in the child
    std::optional<rlim_t> fileSizeLimit;  // bytes any file it writes may reach (SIGXFSZ ignored)
    // Runs it as this user and group (a test run by root that needs file modes to count).
    std::optional<std::pair<uid_t, gid_t>> user;
};

struct ChildExit {
    bool exited = false;  // false: ended by a signal (or not waited for)
    int code = -1;
    int signal = 0;
};

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, std::filesystem::path output,
                 const SpawnOptions& options = {})
        : output_(std::move(output)) {
        std::vector<char*> argv;
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) ::_exit(126);
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
            for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
            if (options.fileSizeLimit) {
                ::signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
                rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (options.user) {
                if (::setgroups(0, nullptr) != 0 || ::setresgid(options.user->second, options.user->second, options.user->second) != 0 ||
                    ::setresuid(options.user->first, options.user->first, options.user->first) != 0)
                    ::_exit(125);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~ChildProcess() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] pid_t pid() const { return pid_; }
    void Signal(int sig) const { ::kill(pid_, sig); }

    // Waits for the end; after `guard` the child is killed and reported as such.
    ChildExit Wait(std::chrono::seconds guard = std::chrono::seconds(120)) {
        const auto until = std::chrono::steady_clock::now() + guard;
        int status = 0;
        while (true) {
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (done < 0) return {};
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        waited_ = true;
        if (WIFEXITED(status)) return {true, WEXITSTATUS(status), 0};
        return {false, -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
    }

    [[nodiscard]] std::string Output() const {
        std::ifstream in(output_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    pid_t pid_ = -1;
    bool waited_ = false;
    std::filesystem::path output_;
};

}  // namespace c3d::test
