// checkers-tools pdn and the --fen option of moves and search, run as a person runs them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A code of -1 means that the tool gave no exit status: it could not be started or did not end by
// exiting.
struct ToolRun {
    int code = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs the tool through the shell, so arguments with special characters must arrive already
// quoted. popen gives one stream, which carries standard output; standard error goes to a
// temporary file. The process id and the counter keep that file's name apart from those of other
// runs.
ToolRun Tools(const std::string& arguments) {
    static int counter = 0;
    const fs::path errFile = fs::temp_directory_path() / ("c3d-pdn-tool-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(counter++) + ".err");
    ToolRun run;
    const std::string command = std::string(C3D_TOOLS_BINARY) + " " + arguments + " 2>" + errFile.string();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    // pclose waits for the command to end, so the error file is complete when it is read below.
    // The value it returns is a wait status and not the exit code, hence the macros.
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    run.err = s.str();
    fs::remove(errFile);
    return run;
}

// A final line break doesn't add an empty line, so the size is the number of printed lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class PdnTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "c3d-pdn-XXXXXX").string();
        // mkdtemp writes the real name over the X's in the string, so dir can be set only
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed clean-up from throwing.
        fs::remove_all(dir, ec);
    }
    // Returns the path in single quotes, ready for Tools, so the name must hold no single quote
    // itself. The stream is a temporary that closes at the end of its statement, so the text is on
    // disk before the tool runs.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return "'" + (dir / name).string() + "'";
    }
    fs::path dir;
};

TEST_F(PdnTool, PrintsEveryMoveWithThePositionAfterIt) {
    const ToolRun run = Tools("pdn '" + std::string(C3D_PDN_GAMES_DIR) + "/01-oca-manchester-1841.pdn'");
    ASSERT_EQ(run.code, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 45u) << "the start and 44 moves";
    EXPECT_EQ(lines[0], "start Black bbbbbbbbbbbb........wwwwwwwwwwww");
    EXPECT_EQ(lines[1], "Black 11-15 bbbbbbbbbb.b..b.....wwwwwwwwwwww");
    EXPECT_EQ(lines[2], "White 24-20 bbbbbbbbbb.b..b....wwww.wwwwwwww");
    // The 17 characters include the space after the move, which shows that the chain ends at 1.
    EXPECT_EQ(lines.back().substr(0, 17), "White 26x17x10x1 ");
}

TEST_F(PdnTool, AGameWithNoMovesIsValid) {
    const ToolRun run = Tools("pdn " + Write("empty.pdn", "[Event \"nothing yet\"]\n[FEN \"W:W22:B9\"]\n*\n"));
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "start White ........b............w..........\n");
}

TEST_F(PdnTool, MalformedFilesExitTwoWithFileLineAndColumn) {
    struct Case {
        const char* name;
        const char* text;
        const char* where;  // the error's "file:line:column:" tail and message
    };
    // Columns inside a FEN count from the start of the file's line: Q is at offset 12 of the FEN,
    // which begins at column 7, giving 19.
    const Case kCases[] = {
        {"square.pdn", "1. 11-15 24-20\n2. 8-11 33-24\n", ":2:9: unknown square 33 (squares are 1 to 32)"},
        {"illegal.pdn", "1. 9-13 22-18 2. 22-17\n", ":1:18: illegal move 22-17: square 22 is empty (Black to move)"},
        {"tag.pdn", "[Event \"x\"\n", ":1:11: bad tag: expected ']' to close [Event]"},
        {"fen.pdn", "[FEN \"W:W21,22:B1,Q9\"]\n*\n", ":1:19: bad FEN: expected a square number"},
    };
    for (const Case& c : kCases) {
        const ToolRun run = Tools("pdn " + Write(c.name, c.text));
        EXPECT_EQ(run.code, 2) << c.name;
        // In illegal.pdn two good moves come before the bad one, and even they must not be
        // printed, so the whole game has to be checked before any output.
        EXPECT_TRUE(run.out.empty()) << c.name << ": nothing is printed for a bad file";
        EXPECT_NE(run.err.find(std::string(c.name) + c.where), std::string::npos) << c.name << ": " << run.err;
    }
    const ToolRun missing = Tools("pdn '" + (dir / "none.pdn").string() + "'");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

TEST_F(PdnTool, FenStandsInForPositionAndSide) {
    // White men on 21..24 and a king on 30; Black's men on 9..12 and a king on 1.
    const std::string fen = "W:W21,22,23,24,K30:BK1,9,10,11,12";
    const std::string position = "B.......bbbb........wwww.....W..";
    // A position text names no side, so it needs --side, while the FEN brings its own. Equal
    // output from both forms shows that they reach the same board and side.
    for (const char* command : {"moves", "search --depth 4"}) {
        const ToolRun byFen = Tools(std::string(command) + " --fen " + fen);
        const ToolRun byText = Tools(std::string(command) + " --position " + position + " --side White");
        ASSERT_EQ(byFen.code, 0) << command << ": " << byFen.err;
        ASSERT_EQ(byText.code, 0) << command << ": " << byText.err;
        EXPECT_FALSE(byFen.out.empty()) << command;
        EXPECT_EQ(byFen.out, byText.out) << command;
    }
    const ToolRun blackSide = Tools("moves --fen " + fen + " --side Black");
    EXPECT_EQ(blackSide.out, Tools("moves --position " + position + " --side Black").out) << "--side wins over the FEN's";

    struct Bad {
        const char* arguments;
        const char* says;
    };
    // A wrong square, two sources for the board, no source, and a position without its side. Only
    // a telling part of each message is compared.
    const Bad kBad[] = {
        {"moves --fen W:W33:B1", "unknown square 33"},
        {"moves --fen W:W21:B1 --position bbbbbbbbbbbb........wwwwwwwwwwww", "position"},
        {"moves", "position"},
        {"moves --position bbbbbbbbbbbb........wwwwwwwwwwww", "--side"},
    };
    for (const Bad& b : kBad) {
        const ToolRun run = Tools(b.arguments);
        EXPECT_EQ(run.code, 2) << b.arguments;
        // Both streams are searched, so the test doesn't depend on which one carries the message.
        EXPECT_NE((run.out + run.err).find(b.says), std::string::npos) << b.arguments << ": " << run.err;
    }
}

}  // namespace
