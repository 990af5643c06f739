// File access inside the data folder, and the choice of that folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/DataFolder.h"
#include "engine/Files.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;

// Every test works in a temporary root with the data folder one level below it. Files is built on
// a folder and resolves relative names in it; appends report success or an error text, and the
// tests read the files back directly to see what really reached the disk. The folder choice is
// tested apart from that, as a function of two optional values, followed by the creation of the
// chosen folder. The file size test runs its append in a child process, since it changes a limit
// of the whole process.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "c3d-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The data folder sits one level down so that "../x" would land in `root`, observably.
        folder = root / "data";
        fs::create_directory(folder);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Reads in binary so that the comparison is byte for byte. A file that cannot be opened reads
    // as an empty string.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path root;
    fs::path folder;
};

struct RefusedPath {
    std::string_view why;
    std::string_view path;
};

// In the middle row the first ".." only cancels "logs" and the second one leaves the folder. The
// last row states its length, 10 characters, the NUL and 4 more, because a view built from the
// pointer alone would stop at the NUL and hold a perfectly good name.
const RefusedPath kRefused[] = {
    {"absolute path", "/tmp/wyniki.csv"},
    {"parent of the folder", "../wyniki.csv"},
    {"parent hidden in the middle", "logs/../../wyniki.csv"},
    {"bare parent", ".."},
    {"empty path", ""},
    {"NUL byte cutting the name short", std::string_view("wyniki.csv\0.txt", 15)},
};

TEST_F(FilesTest, RefusesPathsThatCouldLeaveTheDataFolder) {
    const Files files(folder);
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.why);
        // AppendText, resolve and Exists must agree on a refusal, so that no way in accepts a path
        // another one rejects.
        const auto result = files.AppendText(c.path, "x\n");
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("refused"), std::string::npos) << result.error;
        EXPECT_FALSE(files.resolve(c.path).has_value());
        EXPECT_FALSE(files.Exists(c.path));
    }
    EXPECT_FALSE(fs::exists(root / "wyniki.csv")) << "nothing was written outside the folder";
    EXPECT_FALSE(fs::exists("/tmp/wyniki.csv.refused-check"));
}

TEST_F(FilesTest, AcceptsPathsThatStayInside) {
    const Files files(folder);
    // ".." inside a name is not a parent component.
    for (std::string_view p : {"wyniki.csv", "./wyniki.csv", "results/wyniki.csv", "a..b.csv"}) {
        SCOPED_TRACE(p);
        ASSERT_TRUE(files.resolve(p).has_value());
        // rfind with start 0 can match only at the beginning, so a result of 0 means "starts with
        // the folder". weakly_canonical is used because these files do not exist.
        EXPECT_EQ(fs::weakly_canonical(*files.resolve(p)).string().rfind(folder.string(), 0), 0u);
    }
}

TEST_F(FilesTest, AppendCreatesTheFileThenAppends) {
    const Files files(folder);
    EXPECT_FALSE(files.Exists("wyniki.csv"));
    ASSERT_TRUE(files.AppendText("wyniki.csv", ";DEEP WHITE; DEEP BLACK\n").ok);
    EXPECT_TRUE(files.Exists("wyniki.csv"));
    ASSERT_TRUE(files.AppendText("wyniki.csv", ";3;4;0;0;0;0\n").ok);
    ASSERT_TRUE(files.AppendText("wyniki.csv", "").ok) << "an empty append changes nothing";
    EXPECT_EQ(read(folder / "wyniki.csv"), ";DEEP WHITE; DEEP BLACK\n;3;4;0;0;0;0\n");
}

TEST_F(FilesTest, AppendCreatesMissingFolders) {
    // Neither the data folder itself nor "trials" exists yet; a single append has to create both.
    const Files files(folder / "not-yet");
    ASSERT_TRUE(files.AppendText("trials/wyniki.csv", "line\n").ok);
    EXPECT_EQ(read(folder / "not-yet" / "trials" / "wyniki.csv"), "line\n");
}

TEST_F(FilesTest, UnwritablePlaceReportsTheReason) {
    std::ofstream(folder / "plain-file") << "x";
    // Below a regular file nothing can be created, whatever the user's rights.
    const Files files(folder / "plain-file");
    const auto result = files.AppendText("wyniki.csv", "line\n");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("plain-file"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("Not a directory"), std::string::npos) << result.error;

    // Here the folder is fine but the target name is taken by a directory, so opening it for
    // writing fails with a different reason.
    const Files onFolder(folder);
    fs::create_directory(folder / "a-folder");
    const auto intoFolder = onFolder.AppendText("a-folder", "line\n");
    EXPECT_FALSE(intoFolder.ok);
    EXPECT_NE(intoFolder.error.find("Is a directory"), std::string::npos) << intoFolder.error;
}

// A write that the system cuts short (here: the file size limit) must not leave half a line.
TEST_F(FilesTest, ShortWriteIsTakenBack) {
    const Files files(folder);
    const std::string header = ";DEEP WHITE; DEEP BLACK\n";
    ASSERT_TRUE(files.AppendText("wyniki.csv", header).ok);

    // The limit applies to the whole process, so the append runs in a child.
    const auto appendOverTheLimit = [&] {
        ::signal(SIGXFSZ, SIG_IGN);  // get a short write instead of a signal
        // The header already takes 24 bytes, so a limit of 34 leaves room for 10 of the 101 bytes
        // asked for. Those are the two counts looked for in the error text.
        const rlimit limit{header.size() + 10, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = files.AppendText("wyniki.csv", std::string(100, 'x') + "\n");
        const bool reported =
            !result.ok && result.error.find("only 10 of 101") != std::string::npos;
        // The exit code carries the verdict, since a failed expectation inside the child would not
        // reach the parent's results.
        std::exit(reported ? 0 : 1);
    };
    EXPECT_EXIT(appendOverTheLimit(), ::testing::ExitedWithCode(0), "");
    // The parent's own limit is unchanged, and it sees the file as the child left it: the 10 bytes
    // that did fit must be gone.
    EXPECT_EQ(read(folder / "wyniki.csv"), header) << "the partial line was cut off again";
}

// ---- Data folder -------------------------------------------------------------------------

struct FolderCase {
    std::string_view why;
    // nullopt stands for a variable that is not set, an empty view for one set to nothing; the
    // table expects both to fall through to HOME.
    std::optional<std::string_view> xdg;
    std::optional<std::string_view> home;
    std::optional<std::string_view> expected;
};

// A relative value counts as missing instead of being joined to the working directory: "data"
// gives way to HOME, and "home/u" with nothing else set yields no folder at all.
const FolderCase kFolders[] = {
    {"XDG_DATA_HOME wins", "/x/data", "/home/u", "/x/data/checkers3d"},
    {"HOME without XDG_DATA_HOME", std::nullopt, "/home/u", "/home/u/.local/share/checkers3d"},
    {"empty XDG_DATA_HOME is unset", "", "/home/u", "/home/u/.local/share/checkers3d"},
    {"relative XDG_DATA_HOME is ignored", "data", "/home/u", "/home/u/.local/share/checkers3d"},
    {"relative HOME is not used", std::nullopt, "home/u", std::nullopt},
    {"nothing set", std::nullopt, std::nullopt, std::nullopt},
};

TEST(DataFolder, FollowsTheXdgRules) {
    for (const auto& c : kFolders) {
        SCOPED_TRACE(c.why);
        // The values are passed in, so the cases do not have to change the environment of the test
        // process.
        const auto folder = engine::dataFolderFrom(c.xdg, c.home);
        ASSERT_EQ(folder.has_value(), c.expected.has_value());
        if (folder) {
            EXPECT_EQ(folder->string(), *c.expected);
        }
    }
}

TEST(DataFolder, DefaultIsAbsoluteAndCreatable) {
    // This call takes no values, so its result depends on the machine; only the absolute form and
    // the last component are checked.
    const fs::path folder = engine::defaultDataFolder();
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_EQ(folder.filename(), "checkers3d");

    std::string pattern = (fs::temp_directory_path() / "c3d-df-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // "share" is missing as well, so two levels have to be created.
    const fs::path target = fs::path(pattern) / "share" / "checkers3d";
    EXPECT_TRUE(engine::createDataFolder(target).ok);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(engine::createDataFolder(target).ok) << "an existing folder is fine";
    std::ofstream(fs::path(pattern) / "file") << "x";
    // An existing path is accepted only if it is a directory; a regular file of that name is an
    // error.
    EXPECT_FALSE(engine::createDataFolder(fs::path(pattern) / "file").ok);
    // There is no fixture here to clean up, so the test removes its own folder.
    fs::remove_all(pattern);
}

}  // namespace
