// checkers-tools advisor, run as a person runs it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
    // Stays -1 when the tool could not be started or ended by a signal, so it cannot be mistaken
    // for an exit code.
    int code = -1;
    std::string output;  // stdout
    std::string errors;  // stderr
};

// popen carries only one stream, so stdout comes through the pipe and stderr goes to a temporary
// file that is read afterwards. This keeps the two apart, and the tool cannot block on a full
// error pipe that nobody is reading.
ToolRun Advisor(const std::string& arguments) {
    ToolRun run;
    // mkstemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char errPath[] = "/tmp/c3d-advisor-err-XXXXXX";
    const int fd = ::mkstemp(errPath);
    if (fd < 0) return run;
    // The line goes through the shell, so quotes in the arguments work as they do when typed: ''
    // arrives as an empty argument.
    const std::string command = std::string(C3D_TOOLS_BINARY) + " advisor " + arguments + " 2>" + errPath;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
    // pclose waits for the tool to end, so the error file is complete before it is opened below.
    // The exit code may only be taken from the status after a normal exit.
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* err = std::fopen(errPath, "r")) {
        while (std::fgets(buffer.data(), buffer.size(), err)) run.errors += buffer.data();
        std::fclose(err);
    }
    ::close(fd);
    ::unlink(errPath);
    return run;
}

// A line end at the close of the text adds no empty last line, and empty text gives no lines, so
// callers must know there is output before they use front or back.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(AdvisorTool, FastAndLiteralPrintTheSameLines) {
    const std::string game = "--columns 6,7,6,-1,14,5,8,5,5 --depth 4";
    const ToolRun fast = Advisor(game);
    const ToolRun literal = Advisor(game + " --literal");
    ASSERT_EQ(fast.code, 0) << fast.errors;
    ASSERT_EQ(literal.code, 0) << literal.errors;
    EXPECT_EQ(fast.output, literal.output);
    // Eight drops (14 is off the board), each with its move line and board line.
    std::size_t moves = 0;
    // Searching backwards from position 0 can only match at the start, so this adds 1 for a line
    // that begins with "Move: " and 0 for others.
    for (const std::string& line : Lines(fast.output)) moves += line.rfind("Move: ", 0) == 0;
    EXPECT_EQ(moves, 8u);
    EXPECT_EQ(Lines(fast.output).front().rfind("Depth: 4, placing on: 0, score: ", 0), 0u);
}

TEST(AdvisorTool, ColumnsArePassedThroughAsTheSceneReceivesThem) {
    // -1 + 0.5 truncates toward zero: column 0. 14 and -2 lie off the board: nothing happens.
    const ToolRun left = Advisor("--columns -1 --depth 1");
    ASSERT_EQ(left.code, 0);
    const std::vector<std::string> lines = Lines(left.output);
    // One accepted disk writes sixteen lines: one for each of the fourteen columns, then the move
    // and the board.
    ASSERT_EQ(lines.size(), 16u);
    // The board line ends with the bottom row, fourteen characters wide, and the O in its first
    // place shows that the disk fell into column 0.
    EXPECT_EQ(lines.back().substr(lines.back().size() - 14), "O.............");
    // The two ends of the int range are valid numbers, so they have to pass the parser and then
    // count as off the board, with exit code 0 and no search lines.
    const ToolRun off = Advisor("--columns 14,-2,2147483647,-2147483648 --depth 1");
    EXPECT_EQ(off.code, 0);
    EXPECT_EQ(off.output, "");
}

TEST(AdvisorTool, AFinishedGameWritesItsWinnerEveryFrameAndTakesNoDisk) {
    // The sides alternate, so columns 0,1,0,1,0,1,0 give the first player four disks in column 0
    // on the seventh tap. The taps on 5 and 6 come after the win.
    const ToolRun run = Advisor("--columns 0,1,0,1,0,1,0,5,6 --depth 2");
    ASSERT_EQ(run.code, 0) << run.errors;
    const std::vector<std::string> lines = Lines(run.output);
    // Guards the indexes below, which count back five lines from the end: winner, move and board
    // for the seventh tap, then one winner line for each of the last two.
    ASSERT_GE(lines.size(), 5u);
    // The last two taps only meet the winner check.
    EXPECT_EQ(lines[lines.size() - 1], "Won Rows: 1");
    EXPECT_EQ(lines[lines.size() - 2], "Won Rows: 1");
    // The winning disk: the winner line first, then the advisor (an Orange line is on the mirror
    // board, so its first column wins at once).
    EXPECT_EQ(lines[lines.size() - 5], "Won Rows: 1");
    EXPECT_EQ(lines[lines.size() - 4], "Move: 0 | Score: 1000000");
}

TEST(AdvisorTool, TheDefaultDepthIsSeven) {
    const ToolRun run = Advisor("--columns 4");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(Lines(run.output).front().rfind("Depth: 7, placing on: 0, score: ", 0), 0u);
}

TEST(AdvisorTool, MalformedInputExitsTwoWithAMessage) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    // The quoted field in a message shows which entry was refused: "3,,4" and the trailing comma
    // of "3," both yield an empty one. 99999999999 is made of digits but does not fit an int.
    const Case cases[] = {
        {"", "--columns is required"},
        {"--columns ''", "give at least one column"},
        {"--columns 3,,4", "'' is not a whole number"},
        {"--columns 3,x", "'x' is not a whole number"},
        {"--columns 3.5", "'3.5' is not a whole number"},
        {"--columns 99999999999", "'99999999999' is not a whole number"},
        {"--columns 3, --depth 2", "'' is not a whole number"},
        {"--columns 3 --depth 11", "not in range"},
        {"--columns 3 --depth -1", "not in range"},
        {"--columns 3 --depth two", "--depth"},
        {"--columns 3 --frobnicate", "frobnicate"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Advisor(c.arguments);
        EXPECT_EQ(run.code, 2) << c.arguments;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.arguments << ": " << run.errors;
        // Nothing may be played before the whole command line is accepted: "3,x" must not print
        // the search for column 3 first.
        EXPECT_EQ(run.output, "") << c.arguments;
    }
}

}  // namespace
