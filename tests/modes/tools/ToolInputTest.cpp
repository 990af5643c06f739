// checkers-tools given input a person may give by mistake (or on purpose): every case ends
// with a clear message and exit 2 (bad input) or 1 (cannot write), never an abort, and the
// input is never overwritten.
#include "ToolsFixture.h"

namespace c3d::test {
namespace {

using ToolInputTest = ToolsTest;

// Newlines pass, since they end the output's lines; tabs, escapes and DEL count as control bytes.
// The cast matters where char is signed: the UTF-8 byte 0xc4 would be -60 there, below 0x20, and a
// plain letter would be reported.
bool HasControlBytes(const std::string& text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n') || u == 0x7f) return true;
    }
    return false;
}

TEST_F(ToolInputTest, ChartRefusesInputsItCannotUseAndOutputsItCannotWrite) {
    const fs::path results = dir / "wyniki.csv";
    // A valid file of 30 games, so that the cases about --out can fail only because of the output
    // path.
    WriteSeriesPrefix(dir, 30);
    const std::string original = Read(results);
    fs::create_directories(dir / "folder");
    {
        // The inner scope closes the stream, leaving an empty file on disk: resize_file needs one
        // that exists.
        std::ofstream big(dir / "big.csv");
    }
    // 17 << 20 is 17825792 bytes, one MiB over the limit the message names.
    fs::resize_file(dir / "big.csv", (std::uintmax_t{17} << 20));  // sparse: no disk used

    struct Case {
        std::string_view why;
        std::string file;
        std::string out;
        int code;
        std::string_view message;
    };
    // /proc/self/mem counts as a regular file and opens, but reading it from offset 0 fails even
    // for root, which a file without read permission would not do. The path through "folder/.."
    // differs from the input's as text, so only a comparison of the files themselves finds them
    // equal.
    const Case cases[] = {
        {"a folder is no results file", dir.string(), (dir / "a.png").string(), 2, "is a folder, not a results file"},
        {"a device is refused before it is read", "/dev/zero", (dir / "a.png").string(), 2, "not a regular file"},
        {"a file that cannot be read", "/proc/self/mem", (dir / "a.png").string(), 2, "cannot read"},
        {"a huge file is not read whole", (dir / "big.csv").string(), (dir / "a.png").string(), 2, "larger than 16 MiB"},
        {"a missing file", (dir / "none.csv").string(), (dir / "a.png").string(), 2, "No such file"},
        {"--out naming the input would destroy it", results.string(), results.string(), 2, "is the results file itself"},
        {"--out naming it by another path", results.string(), (dir / "folder" / ".." / "wyniki.csv").string(), 2,
         "is the results file itself"},
        {"--out a folder", results.string(), (dir / "folder").string(), 1, "is a folder (give the PNG's file name)"},
        {"--out in a missing folder", results.string(), (dir / "none" / "a.png").string(), 1, "cannot write"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Run({"chart", c.file, "--out", c.out});
        EXPECT_EQ(run.code, c.code) << c.why << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.why << ": " << run.output;
        // Compared after each run, so that a damaged input is reported under the case that damaged
        // it.
        EXPECT_EQ(Read(results), original) << c.why;
    }
    // The cases with a bad input all name a.png as their output, so a refused chart must not leave
    // even an empty file there.
    EXPECT_FALSE(fs::exists(dir / "a.png"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST_F(ToolInputTest, PdnRefusesWhatIsNoFileBeforeReadingIt) {
    // Before, "pdn /dev/zero" read until the memory ran out.
    fs::create_directories(dir / "folder");
    // No exit code is listed, because each of these cases is bad input and must end with 2.
    struct Case {
        std::string_view why;
        std::string file;
        std::string_view message;
    };
    const Case cases[] = {
        {"a device", "/dev/zero", "\"/dev/zero\" is not a regular file"},
        {"a folder", (dir / "folder").string(), "is a folder, not a PDN file"},
        {"a file that cannot be read", "/proc/self/mem", "cannot read \"/proc/self/mem\""},
        {"a missing file", (dir / "none.pdn").string(), "No such file"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Run({"pdn", c.file});
        EXPECT_EQ(run.code, 2) << c.why << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.why << ": " << run.output;
    }
}

TEST_F(ToolInputTest, SeedsAreWholeNumbersWithoutWrapAround) {
    // A position the search accepts, so that the seed alone decides each search case; depth 1
    // keeps the accepted ones short.
    const std::string start = "bbbbbbbbbbbb........wwwwwwwwwwww";
    struct Case {
        std::string_view why;
        std::vector<std::string> arguments;
        int code;
    };
    // The limits are tested from both sides: 18446744073709551615 is 2^64 - 1 and passes, one more
    // is refused. For the bench, 4294967296 is 2^32, which would become 0 if it were cut to 32
    // bits. Likewise -1 would wrap to the largest seed in an unsigned conversion.
    const Case cases[] = {
        {"a negative seed", {"search", "--position", start, "--side", "White", "--depth", "1", "--seed", "-1"}, 2},
        {"2^64", {"search", "--position", start, "--side", "White", "--depth", "1", "--seed", "18446744073709551616"}, 2},
        {"a fraction", {"search", "--position", start, "--side", "White", "--depth", "1", "--seed", "1.5"}, 2},
        {"the largest seed", {"search", "--position", start, "--side", "White", "--depth", "1", "--seed", "18446744073709551615"}, 0},
        {"the bench's seed is 32 bits", {"bench", "--random", "1", "--repeat", "1", "--seed", "4294967296"}, 2},
        {"its largest", {"bench", "--random", "1", "--repeat", "1", "--depth", "1", "--seed", "4294967295"}, 0},
        {"the trials' seed", {"trials", "--data-dir", (dir / "d").string(), "--games", "1", "--seed", "-1"}, 2},
    };
    for (const Case& c : cases) {
        const ToolRun run = Run(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.why << ": " << run.output;
        if (c.code == 2) {
            // The text stops before the upper bound because that differs between the commands.
            EXPECT_NE(run.output.find("is not a whole number from 0 to"), std::string::npos) << run.output;
        }
    }
    // The refused trials run must stop before it records a game in its data folder.
    EXPECT_FALSE(fs::exists(dir / "d" / "wyniki.csv"));
}

TEST_F(ToolInputTest, MessagesRepeatOutsideInputShortAndEscaped) {
    const std::string huge(100000, 'x');
    // The hex escape ends at "[", which is no hex digit, so the value is 3, ESC, "[2J" and a
    // newline. HasControlBytes lets newlines through, so only the expected "\\n" in the case below
    // shows that this one was escaped.
    const std::string escape = "3\x1b[2J\n";
    // A results file with a 1 MB field holding an escape sequence.
    std::ofstream(dir / "bad.csv", std::ios::binary)
        << modes::HeaderLine() << ";3;3;1;0;" << std::string(1 << 20, '7') << "\x1b[31m;0\n";
    // A PDN game whose second move is 1 MB of letters and an escape sequence, and one whose tag
    // holds one.
    std::ofstream(dir / "bad.pdn", std::ios::binary) << "1. 11-15 " << std::string(1 << 20, 'z') << "\x1b[2J 2. 22-18 *\n";
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // tool opens it.
    std::ofstream(dir / "tag.pdn", std::ios::binary) << "[GameType \"20\x1b[2J\"]\n1. 11-15 *\n";

    struct Case {
        std::string_view why;
        std::vector<std::string> arguments;
        std::string_view shows;
    };
    const Case cases[] = {
        {"a huge option value", {"trials", "--data-dir", (dir / "d").string(), "--games", huge}, "(100000 bytes)"},
        {"an escape sequence in a value", {"trials", "--data-dir", (dir / "d").string(), "--games", escape}, "\\x1b[2J\\n"},
        {"a huge field of a results file", {"chart", (dir / "bad.csv").string(), "--out", (dir / "b.png").string()},
         "bad.csv:2: MOVES WHITE is \"7777"},
        {"a huge move of a PDN file", {"pdn", (dir / "bad.pdn").string()}, "bad.pdn:1:10: 'zzzz"},
        {"an escape sequence in a PDN tag", {"pdn", (dir / "tag.pdn").string()}, "GameType \"20\\x1b[2J\" is not"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Run(c.arguments);
        EXPECT_EQ(run.code, 2) << c.why;
        // The bound covers stdout and stderr together, so a megabyte field repeated anywhere
        // breaks it. The failure texts are cut to 600 bytes too, to keep the test's own log
        // readable.
        EXPECT_LT(run.output.size(), 600u) << c.why << ": " << run.output.substr(0, 600);
        EXPECT_FALSE(HasControlBytes(run.output)) << c.why << ": " << run.output.substr(0, 600);
        EXPECT_NE(run.output.find(c.shows), std::string::npos) << c.why << ": " << run.output.substr(0, 600);
    }
}

}  // namespace
}  // namespace c3d::test
