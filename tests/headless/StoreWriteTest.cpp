// Settings writes of a script and values of the command line: a value that was not stored
// fails the script, a number that is not finite is refused, a value repeated in a message is
// short and escaped, and a game on a data folder that another program holds still runs, with
// read-only settings, and says so once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "HeadlessRunner.h"
#include "ScriptParser.h"
#include "engine/DataFolderLock.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "engine/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

// Result of a script run inside the test process. A code of -1 means that the text did not parse
// and nothing ran.
struct ScriptRun {
    int code = -1;
    std::string errors;
};

// Messages quote the script as 't.txt'. The parse check is an EXPECT because gtest's ASSERT macros
// need a function that returns void. The streams are declared before the runner, so they outlive
// it and the pointers it was given stay valid.
ScriptRun RunScript(engine::Engine& engine, const std::string& text) {
    std::istringstream in(text);
    const c3d::headless::ScriptResult parsed = c3d::headless::ParseScript(in, "t.txt");
    EXPECT_TRUE(parsed.script) << parsed.error;
    std::ostringstream out, err;
    c3d::headless::RunnerOptions options;
    options.out = &out;
    options.err = &err;
    c3d::headless::HeadlessRunner runner(engine, options);
    const int code = parsed.script ? runner.Run(*parsed.script) : -1;
    return {code, err.str()};
}

// A read-only store with a known reason takes the place of a failing disk, and the message must
// carry that reason. The same writes on a default engine then give 0, which shows that the
// commands themselves are valid.
TEST(ScriptStoreWrites, AValueThatWasNotStoredFailsTheScript) {
    for (const char* line : {"set-int wonCount 3\n", "set-string p1 Ala\n"}) {
        engine::Engine engine(engine::makeReadOnlySettingsStore(engine::makeMemorySettingsStore(), "the disk is full"));
        const ScriptRun run = RunScript(engine, std::string(line) + "frames 1\n");
        EXPECT_EQ(run.code, 1) << line;
        EXPECT_NE(run.errors.find("t.txt:1: set-"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("was not stored: the disk is full"), std::string::npos) << run.errors;
    }
    engine::Engine writable;
    EXPECT_EQ(RunScript(writable, "set-int wonCount 3\nset-string p1 Ala\n").code, 0);
    EXPECT_EQ(writable.settings().GetInt("wonCount"), 3);
}

#ifdef CHECKERS3D_BINARY

struct Outcome {
    int code = -1;
    std::string output;
};

// Runs the game through the shell: `prefix` goes before the binary (a pipe, ulimit, env).
Outcome Game(const std::string& arguments, const std::string& prefix = "") {
    // The redirection binds to the game, the last command, so both output streams arrive in one
    // string while a prefix can pipe in standard input. Arguments are not quoted here; callers
    // rely on the shell to expand theirs.
    const std::string command = prefix + " '" CHECKERS3D_BINARY "' " + arguments + " 2>&1";
    Outcome o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) o.output.append(buffer.data(), n);
    // The loop above reads to end of file first, so the game cannot stall on a full pipe. For a
    // pipeline the shell reports the status of its last command, the game.
    const int status = ::pclose(pipe);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

class GameDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so it needs a writable string, which then
        // holds the real name.
        std::string pattern = (fs::temp_directory_path() / "c3d-game-folder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The leading blank lets it follow other arguments. Text added after the closing quote joins
    // the same shell word, so DataDir() + "/data" names a subfolder.
    std::string DataDir() const { return " --data-dir '" + dir.string() + "'"; }
    fs::path dir;
};

// 1e999 overflows a double to infinity. Exit code 2 marks a refused argument, unlike the 1 of a
// failed script; the last run shows that a finite value is accepted.
TEST_F(GameDataFolder, ANumberThatIsNotFiniteIsRefused) {
    for (const char* value : {"nan", "-nan", "inf", "NaN", "1e999"}) {
        const Outcome o = Game(std::string("--headless --frames 1 --frame-time ") + value + DataDir());
        EXPECT_EQ(o.code, 2) << value << ": " << o.output;
        EXPECT_NE(o.output.find("--frame-time"), std::string::npos) << o.output;
    }
    EXPECT_EQ(Game("--headless --frames 1 --frame-time 0.02" + DataDir()).code, 0);
}

TEST_F(GameDataFolder, CommandLineValuesAreRepeatedShortAndEscaped) {
    // Before, an unknown --scene came back whole and raw: 100 KB of it, or an escape sequence
    // that clears the terminal.
    const std::string huge(100000, 'x');
    const std::string escape = "\"$(printf 'a\\033[2Jb')\"";  // the shell makes the ESC byte
    struct Case {
        std::string_view why;
        std::string arguments;
        std::string_view shows;
    };
    // The sizes count the whole word: '--bogus' has 7 bytes, which with 100000 more makes 100007.
    const Case cases[] = {
        {"a huge scene name", "--headless --scene " + huge, "(100000 bytes): no such scene"},
        {"an escape sequence in a scene name", "--headless --scene " + escape, "--scene 'a\\x1b[2Jb': no such scene"},
        {"a huge window size", "--headless --window " + huge, "(100000 bytes) is not WIDTHxHEIGHT"},
        {"a huge unknown option", "--headless --bogus" + huge, "(100007 bytes)"},
        {"a script whose name holds an escape", "--script /none/" + escape, "cannot read '/none/a\\x1b[2Jb'"},
    };
    for (const Case& c : cases) {
        const Outcome o = Game(c.arguments + DataDir());
        EXPECT_EQ(o.code, 2) << c.why;
        EXPECT_LT(o.output.size(), 2000u) << c.why << ": " << o.output.substr(0, 600);
        EXPECT_EQ(o.output.find('\x1b'), std::string::npos) << c.why << ": " << o.output.substr(0, 600);
        EXPECT_NE(o.output.find(c.shows), std::string::npos) << c.why << ": " << o.output.substr(0, 600);
    }
}

// Order matters: 4 is stored while the folder is free, then this process holds the lock during one
// run that reads and one that writes, and frees it before the last. The store must still hold 4,
// not 9.
TEST_F(GameDataFolder, ASecondProgramOnTheFolderRunsWithReadOnlySettingsAndSaysSoOnce) {
    ASSERT_EQ(Game("--script -" + DataDir(), "printf 'set-int wonCount 4\\n' |").code, 0);
    auto held = engine::DataFolderLock::Acquire(dir, "checkers-tools trials");
    ASSERT_TRUE(held.lock);

    const Outcome plays = Game("--script -" + DataDir(), "printf 'frames 3\\ndump\\n' |");
    EXPECT_EQ(plays.code, 0) << plays.output;
    const std::string said = "is in use by checkers-tools trials (pid " + std::to_string(::getpid()) +
                             "); settings are read-only in this run";
    EXPECT_EQ(std::count(plays.output.begin(), plays.output.end(), '\n'), 2) << "the line and the dump: " << plays.output;
    EXPECT_NE(plays.output.find(said), std::string::npos) << plays.output;

    const Outcome writes = Game("--script -" + DataDir(), "printf 'set-int wonCount 9\\n' |");
    EXPECT_EQ(writes.code, 1) << writes.output;
    EXPECT_NE(writes.output.find("-:1: set-int: 'wonCount' was not stored: settings are read-only in this run"),
              std::string::npos)
        << writes.output;

    held.lock.reset();
    const Outcome again = Game("--script -" + DataDir(), "printf 'frames 1\\n' |");
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.output.find("read-only"), std::string::npos) << "free again: " << again.output;
    EXPECT_EQ(engine::SqliteSettingsStore::open(dir)->GetInt("wonCount"), 4) << "the refused value never landed";
}

TEST_F(GameDataFolder, AWriteTheDiskCannotTakeFailsTheScript) {
    // A file size limit of 100 KiB (200 blocks of 512 bytes; 200 KiB should the shell count
    // kilobytes): the store's log cannot take a 300 KB text.
    const std::string script = dir.string() + "/big.txt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "set-string big %s\n", std::string(300000, 'x').c_str());
        std::fclose(f);
    }
    // The game inherits both the size limit and the ignored SIGXFSZ. By default that signal ends
    // the process; ignored, it lets the write fail with EFBIG, the 'File too large' checked below.
    // The test wrote the script itself, outside the limit.
    const Outcome o = Game("--script '" + script + "'" + DataDir() + "/data", "trap '' XFSZ; ulimit -f 200;");
    EXPECT_EQ(o.code, 1) << o.output.substr(0, 500);
    EXPECT_NE(o.output.find("set-string: 'big' was not stored: cannot save \"big\""), std::string::npos)
        << o.output.substr(0, 500);
    EXPECT_NE(o.output.find("disk I/O error (File too large)"), std::string::npos) << o.output.substr(0, 500);
}

#endif

}  // namespace
