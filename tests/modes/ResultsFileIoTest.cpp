// The results file on disk: the header also for an empty file, reading with a size limit and a
// clear refusal for what is not a results file, and short quotes of a bad field.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "engine/Files.h"
#include "modes/ResultsFile.h"

namespace {

namespace fs = std::filesystem;
using namespace c3d::modes;

class ResultsFileIo : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "c3d-results-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Binary mode keeps the line ends as they are on disk, so the comparisons are byte for byte.
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path folder;
};

TEST_F(ResultsFileIo, AnEmptyFileGetsItsHeaderWithTheFirstLine) {
    // Leaves a file of zero bytes, so a check that only asks whether the file exists would wrongly
    // leave out the header.
    std::ofstream(folder / kResultsFileName).close();
    const engine::Files files(folder);
    ASSERT_TRUE(AppendResult(files, MakeResult(3, 3, Outcome::Draw, 0)));
    ASSERT_TRUE(AppendResult(files, MakeResult(3, 3, Outcome::WhiteWins, 9)));
    // The header appears exactly once: the second append finds a file with content and adds only
    // its own line.
    EXPECT_EQ(Read(folder / kResultsFileName), HeaderLine() + ";3;3;0;0;0;0\n;3;3;1;0;9;0\n");
}

TEST_F(ResultsFileIo, ReadsAResultsFileAndRefusesWhatIsNone) {
    std::ofstream(folder / "ok.csv", std::ios::binary) << HeaderLine() << ";3;3;0;0;0;0\n";
    fs::create_directories(folder / "dir");
    // Nobody writes to this pipe, so a plain open for reading would block and the test would hang.
    // It has to be refused by its type first.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // Twice the limit of 1000 bytes that the loop passes below.
    std::ofstream(folder / "big.csv", std::ios::binary) << std::string(2000, ';');

    struct Case {
        std::string_view why;
        fs::path path;
        std::string_view error;  // empty: read
    };
    // The reported size cannot be relied on alone: /dev/zero never ends, and /proc/self/mem is
    // listed with 0 bytes yet fails on the first read, which must come back as an error and not as
    // an empty file.
    const Case cases[] = {
        {"a results file", folder / "ok.csv", ""},
        {"a folder", folder / "dir", "is a folder, not a results file"},
        {"a pipe is not waited on", folder / "pipe", "is not a regular file"},
        {"a device", "/dev/zero", "is not a regular file"},
        {"a file claiming 0 bytes that cannot be read", "/proc/self/mem", "Input/output error"},
        {"a missing file", folder / "none.csv", "No such file or directory"},
        {"over the limit", folder / "big.csv", "is larger than"},
    };
    for (const Case& c : cases) {
        const FileText read = ReadResultsFile(c.path, 1000);
        if (c.error.empty()) {
            ASSERT_TRUE(read.text) << c.why << ": " << read.error;
            EXPECT_EQ(*read.text, Read(c.path)) << c.why;
        } else {
            EXPECT_FALSE(read.text) << c.why;
            EXPECT_NE(read.error.find(c.error), std::string::npos) << c.why << ": " << read.error;
            // The message has to name the file as well as the reason, whichever check refused it.
            EXPECT_NE(read.error.find(c.path.string()), std::string::npos) << c.why << ": " << read.error;
        }
    }
}

TEST(ResultsFile, ABadFieldIsQuotedShortAndEscaped) {
    // A field of 1048576 sevens and the five bytes of a terminal colour code, 1048581 in all,
    // which is the size the message must give.
    const std::string field = std::string(1 << 20, '7') + "\x1b[31m";
    const auto parsed = ParseResults(HeaderLine() + ";3;3;1;0;" + field + ";0\n");
    ASSERT_TRUE(std::holds_alternative<ResultsParseError>(parsed));
    const std::string& reason = std::get<ResultsParseError>(parsed).reason;
    // A megabyte of bad input must not turn into a megabyte of message, and the raw escape byte
    // must not reach a terminal that prints it.
    EXPECT_LT(reason.size(), 200u);
    EXPECT_EQ(reason.find('\x1b'), std::string::npos);
    EXPECT_NE(reason.find("MOVES WHITE is \"7777"), std::string::npos) << reason;
    EXPECT_NE(reason.find("(1048581 bytes)"), std::string::npos) << reason;
}

}  // namespace
