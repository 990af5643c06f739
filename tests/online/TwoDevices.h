#pragma once
// Two headless games as two processes, each with its own data folder and script, and what they
// printed: the boards after every move (the `dump` lines) and their logs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace c3d::test {

using nlohmann::json;
using testsupport::ChildProcess;

// A folder of the test's own, removed with what is in it.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& what) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("c3d-" + what + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// One game process: its script, data folder and output.
class Device {
public:
    Device(const std::filesystem::path& folder, const std::string& name) : name_(name), folder_(folder / name) {
        std::filesystem::create_directories(folder_ / "data");
    }
    // Starts the game on the online scene with the script and the extra options.
    void Start(const std::string& script, const std::vector<std::string>& options) {
        const auto path = folder_ / "script.txt";
        std::ofstream(path) << script;
        std::vector<std::string> argv = {CHECKERS3D_BINARY, "--scene", "Online", "--frame-time", "0.02",
                                         "--data-dir", (folder_ / "data").string(), "--script", path.string(),
                                         "--log-file", (folder_ / "log.txt").string(),
                                         // the end of a game may show an advert over the Leave button
                                         "--no-adverts"};
        argv.insert(argv.end(), options.begin(), options.end());
        ASSERT_TRUE(process_.Start(argv, /*separateErr=*/false));
    }
    // Reads output until the first dump line (a script prints one when it is ready for the other).
    bool WaitForFirstDump(double guardSeconds = 60.0) {
        while (auto line = process_.ReadLine(guardSeconds)) {
            const bool dump = !line->empty() && line->front() == '{';
            Take(*line);
            if (dump) return true;
        }
        return false;
    }
    // Reads what the game has printed so far; true once it has exited (exitCode() then holds
    // the code). Every device of a test is read this way in turn: a game whose output pipe
    // fills up would stop in the middle of its frame and stall the other device too.
    bool Pump() {
        if (code_) return true;
        while (auto line = process_.ReadLine(0.01)) Take(*line);
        if (auto code = process_.Wait(0.01)) {
            while (auto rest = process_.ReadLine(0.2)) Take(*rest);
            code_ = code;
        }
        return code_.has_value();
    }
    [[nodiscard]] std::optional<int> exitCode() const { return code_; }
    // Full dumps printed so far (a dump of a tag no object has, such as "dump Ready", is none).
    // A device that took over a game in the middle counts from where it came in.
    [[nodiscard]] std::size_t boardDumps() const { return dumpOffset + Boards().size(); }
    std::size_t dumpOffset = 0;
    void Kill() { process_.Signal(SIGKILL); }
    [[nodiscard]] ChildProcess& process() { return process_; }

    // The boards printed, one per full `dump` (dumps of objects of a tag that no object has,
    // such as "dump Ready", are markers and left out): the active pieces as "W@c,r" / "B@c,r",
    // sorted.
    [[nodiscard]] std::vector<std::vector<std::string>> Boards() const {
        std::vector<std::vector<std::string>> out;
        for (const json& d : dumps_) {
            if (!d.is_object() || !d.contains("objects") || d["objects"].empty()) continue;
            std::vector<std::string> pieces;
            for (const json& o : d["objects"]) {
                const std::string tag = o.value("tag", "");
                if (!o.value("active", false) || (tag != "WhitePawn" && tag != "BlackPawn")) continue;
                const auto& p = o["position"];
                pieces.push_back(std::string(1, tag[0]) + "@" + std::to_string(std::lround(p[0].get<double>())) + "," +
                                 std::to_string(std::lround(p[2].get<double>())));
            }
            std::sort(pieces.begin(), pieces.end());
            out.push_back(std::move(pieces));
        }
        return out;
    }
    // Every log line the game wrote (its --log-file), without the "[info] " prefixes.
    [[nodiscard]] std::vector<std::string> LogLines() const {
        std::vector<std::string> out;
        std::ifstream in(folder_ / "log.txt");
        std::string line;
        while (std::getline(in, line)) {
            const auto close = line.find("] ");
            out.push_back(close == std::string::npos ? line : line.substr(close + 2));
        }
        return out;
    }
    [[nodiscard]] bool Logged(const std::string& text) const {
        const auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    [[nodiscard]] std::string Report() {
        return "--- " + name_ + " output:\n" + others_ + process_.Output() + "\n--- " + name_ + " log (tail):\n" + LogTail();
    }
    [[nodiscard]] std::string LogTail() const {
        const auto lines = LogLines();
        std::string out;
        for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
        return out;
    }
    [[nodiscard]] const std::filesystem::path& dataDir() const { return folder_; }

private:
    void Take(const std::string& line) {
        if (!line.empty() && line.front() == '{') dumps_.push_back(json::parse(line, nullptr, false));
        else others_ += line + "\n";
    }

    std::string name_;
    std::filesystem::path folder_;
    ChildProcess process_;
    std::vector<json> dumps_;
    std::string others_;
    std::optional<int> code_;
};

// Reads every device in turn until all have exited or the guard has passed (a guard against
// hangs, never a timing). False when one was still running then. With `bothDumped`, makes
// bothDumped(n) once every device has printed n boards (the scripts wait for it).
inline bool FinishAll(std::initializer_list<Device*> devices, double guardSeconds = 240.0,
                      std::function<std::string(std::size_t)> bothDumped = {}) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
    std::size_t made = 0;
    while (std::chrono::steady_clock::now() < until) {
        bool all = true;
        std::size_t dumped = SIZE_MAX;
        for (Device* d : devices) {
            all = d->Pump() && all;
            dumped = std::min(dumped, d->boardDumps());
        }
        if (all) return true;
        while (bothDumped && made < dumped) std::ofstream(bothDumped(++made)) << "\n";
    }
    return false;
}

}  // namespace c3d::test
