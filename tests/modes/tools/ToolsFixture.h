/*
 * Starts the command line tool for a test, collects its exit code and output, and prepares or
 * checks the data folder it works on. A test typically writes a results file and schedule keys,
 * calls Run, and then has the file and the store read back and compared with what the schedule
 * functions give for that number of games. The static helpers take the folder as an argument, so
 * one test can use several folders under its own; SetUp creates that one and TearDown removes it.
 */
#pragma once
// checkers-tools run as a person runs it, on a private data folder per test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "ChildProcess.h"
#include "engine/SqliteSettingsStore.h"
#include "modes/ResultsFile.h"
#include "modes/TrialsSchedule.h"

namespace c3d::test {

namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 when the tool could not be started through the pipe or did not exit normally, which
    // no real exit code equals.
    int code = -1;
    std::string output;  // stdout and stderr
};

// Runs `checkers-tools ARGUMENTS` through the shell and waits for it.
inline ToolRun Tools(const std::string& arguments) {
    ToolRun run;
    // The shell splits and expands the arguments, so any quoting they need is up to the caller.
    const std::string command = std::string(C3D_TOOLS_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    // Called only once the output is read to its end: a tool still writing into a full pipe would
    // block. The result is a wait status, not an exit code, hence the macros.
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string, which then holds
        // the new folder's name.
        std::string pattern = (fs::temp_directory_path() / "c3d-tools-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A missing file reads as an empty string, not as an error, so a test can poll for a file that
    // is yet to appear.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<modes::GameResult> Results(const fs::path& folder) {
        if (!fs::exists(folder / modes::kResultsFileName)) return {};
        auto parsed = modes::ParseResults(Read(folder / modes::kResultsFileName));
        // A function that returns a value cannot use ASSERT, so the failure is recorded here and
        // the next line returns before std::get could throw.
        EXPECT_TRUE(std::holds_alternative<std::vector<modes::GameResult>>(parsed));
        if (!std::holds_alternative<std::vector<modes::GameResult>>(parsed)) return {};
        return std::get<std::vector<modes::GameResult>>(parsed);
    }
    static std::vector<int> Keys(const fs::path& folder) {
        auto store = engine::SqliteSettingsStore::open(folder);
        return {store->GetInt(modes::kKeyDeepWhite), store->GetInt(modes::kKeyDeepBlack),
                store->GetInt(modes::kKeyLong)};
    }
    // The file holds the series' first games in order, and the store counts exactly them.
    static void ExpectTheRecordIsTheSeriesPrefix(const fs::path& folder, int games) {
        const auto results = Results(folder);
        // The size is checked first because the loop indexes by game. A failed ASSERT leaves only
        // this helper; the calling test goes on.
        ASSERT_EQ(results.size(), static_cast<std::size_t>(games));
        for (int i = 0; i < games; ++i) {
            const modes::DepthPair pair = modes::PairOfGame(i);
            ASSERT_EQ(results[static_cast<std::size_t>(i)].deepWhite, pair.deepWhite) << "result " << i + 1;
            ASSERT_EQ(results[static_cast<std::size_t>(i)].deepBlack, pair.deepBlack) << "result " << i + 1;
        }
        const modes::ScheduleKeys expected = modes::KeysAfter(games);
        EXPECT_EQ(Keys(folder), (std::vector<int>{expected.deepWhite, expected.deepBlack, expected.started}));
        const std::string text = Read(folder / modes::kResultsFileName);
        // rfind with position 0 can match only at the very start; the find from 1 then skips that
        // header and looks for a second.
        EXPECT_EQ(text.rfind(modes::HeaderLine(), 0), 0u) << "the header comes first";
        EXPECT_EQ(text.find(modes::HeaderLine(), 1), std::string::npos) << "and only once";
    }
    // A file of the series' first `games` games, all draws.
    static void WriteSeriesPrefix(const fs::path& folder, int games) {
        // Replaces the results file but leaves the store alone; a test that needs both in step
        // also calls StoreKeys with KeysAfter(games).
        std::ofstream file(folder / modes::kResultsFileName, std::ios::binary | std::ios::trunc);
        file << modes::HeaderLine();
        for (int i = 0; i < games; ++i) {
            const modes::DepthPair pair = modes::PairOfGame(i);
            file << modes::FormatResultLine({pair.deepWhite, pair.deepBlack, 0, 0, 0, 0});
        }
    }
    static void StoreKeys(const fs::path& folder, int white, int black, int started) {
        auto store = engine::SqliteSettingsStore::open(folder);
        ASSERT_TRUE(store->SetInts({{modes::kKeyDeepWhite, white}, {modes::kKeyDeepBlack, black},
                                    {modes::kKeyLong, started}}));
    }
    // Argument list for a child process of the tool.
    static std::vector<std::string> ToolArguments(std::vector<std::string> rest) {
        // The binary goes first because ChildProcess hands argv[0] to execv, which does not search
        // PATH.
        rest.insert(rest.begin(), C3D_TOOLS_BINARY);
        return rest;
    }
    // Runs the tool with exactly these arguments (no shell) and waits for it.
    ToolRun Run(std::vector<std::string> arguments, const SpawnOptions& options = {}) {
        // Each run gets its own numbered file, output-0, output-1 and so on, directly in the
        // test's folder. Codes 125 to 127 can also come from the child's set-up, before the tool
        // itself runs.
        ChildProcess child(ToolArguments(std::move(arguments)), dir / ("output-" + std::to_string(runs_++)), options);
        const ChildExit end = child.Wait();
        return {end.exited ? end.code : -1, child.Output()};
    }
    int runs_ = 0;
    fs::path dir;
};

}  // namespace c3d::test
