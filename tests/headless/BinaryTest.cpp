// The checkers3d binary's exit codes and first lines for the command-line cases.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef CHECKERS3D_BINARY

namespace {

// Each test runs the built checkers3d program through a shell and checks its exit code and what it
// printed. RunBinary joins a shell prefix, the quoted program path and the arguments into one
// command and returns an Outcome. Tests that need files first make a TempFolder and hand its data
// folder to the program as --data-dir. The tests are compiled just when CHECKERS3D_BINARY gives
// the path, and C3D_TEST_HAVE_DESKTOP decides which screenshot result is expected and whether the
// windowed run is tested.
struct Outcome {
    // Stays -1 when the command could not be started or did not exit normally, so it cannot match
    // an expected 0, 1 or 2.
    int code = -1;
    std::string output;  // standard output and standard error together
};

// `environment` is pasted in front of the program, so it can be an `env -u NAME` call or a `printf
// ... |` that feeds standard input. In a pipeline the shell reports the status of its last
// command, which is the program.
Outcome RunBinary(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " '" CHECKERS3D_BINARY "' " + arguments + " 2>&1";
    Outcome o;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return o;
    // Reads to the end of the output before pclose, so a program that prints more than a pipe
    // holds is not left blocked.
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) o.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

// A fresh folder for one test, removed with everything in it when the test ends.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders. The name comes from the running test, so a TempFolder has to be made
        // inside one.
        path = std::filesystem::temp_directory_path() /
               ("c3d-binary-test-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy would remove the folder while the first object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

struct CliCase {
    const char* why;
    const char* arguments;
    const char* environment;
    int code;
    const char* output;  // a part of what is printed
};
const CliCase kCliCases[] = {
    {"help", "--help", "", 0, "Usage: checkers3d"},
    {"version from the project", "--version", "", 0, "checkers3d 0.1.0"},
    {"an unknown option", "--bogus", "", 2, "--bogus"},
    {"a frame count that is no number", "--headless --frames many", "", 2, "--frames"},
    {"a frame time out of range", "--headless --frame-time 0", "", 2, "--frame-time"},
    {"frames and a script together", "--frames 3 --script -", "", 2, "excludes"},
    {"a script that cannot be read", "--script /nonexistent/s.txt", "", 2, "cannot read '/nonexistent/s.txt'"},
    {"a malformed script line names the line", "--script -", "printf 'frames 1\\njump\\n' |", 2,
     "-:2: unknown command 'jump'"},
    {"an unknown scene", "--headless --scene NoSuchScene", "", 2, "--scene 'NoSuchScene': no such scene"},
    {"no display: one line, exit 1", "", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", 1, "checkers3d: "},
    {"help names the scenes there are", "--help", "", 0, "Scenes (--scene): 0 MainManu, 1 Local, 2 AI"},
    {"a window size that is no size", "--headless --window 800", "", 2, "'800' is not WIDTHxHEIGHT"},
    {"a window too small to play in", "--headless --window 100x100", "", 2, "each side from 320 to 16384"},
    {"headless without a script says what it did", "--headless --scene AI", "", 0,
     "checkers3d: ran 1 frame of \"AI\" headless; --script FILE plays a script"},
    {"headless frames with a window size", "--headless --scene Local --frames 3 --window 800x600", "", 0,
     "checkers3d: ran 3 frames of \"Local\" headless"},
};

TEST(Checkers3dBinary, CommandLineCasesExitAsDocumented) {
    const TempFolder dir;
    const std::string dataDir = (dir / "data").string();
    for (const CliCase& c : kCliCases) {
        const Outcome o = RunBinary(std::string(c.arguments) + " --data-dir '" + dataDir + "'", c.environment);
        // EXPECT and not ASSERT, so one wrong case does not hide the results of those after it.
        EXPECT_EQ(o.code, c.code) << c.why << "\n" << o.output;
        EXPECT_NE(o.output.find(c.output), std::string::npos) << c.why << "\n" << o.output;
    }
}

TEST(Checkers3dBinary, ScriptFromStandardInputDumpsOneJsonLine) {
    const TempFolder dir;
    const std::string dataDir = (dir / "data").string();
    const Outcome o = RunBinary("--script - --data-dir '" + dataDir + "'", "printf 'frames 3\\ndump\\n' |");
    EXPECT_EQ(o.code, 0) << o.output;
    const auto at = o.output.find("{\"scene\":");
    ASSERT_NE(at, std::string::npos) << o.output;
    // The search starts at the dump, so earlier output cannot satisfy it, and the comma keeps 3
    // from matching 30.
    EXPECT_NE(o.output.find("\"frame\":3,", at), std::string::npos) << o.output;
}

TEST(Checkers3dBinary, HeadlessScreenshotIsAPngOrARefusal) {
    const TempFolder dir;
    const std::filesystem::path png = dir / "shot.png";
    // The variables are unset after the pipe sign, so that they are gone for the program and not
    // just for printf.
    const Outcome o = RunBinary("--script - --data-dir '" + (dir / "data").string() + "'",
                                "printf 'frames 2\\nscreenshot " + png.string() + "\\n' | env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
#if C3D_TEST_HAVE_DESKTOP
    EXPECT_EQ(o.code, 0) << o.output;
    std::ifstream file(png, std::ios::binary);
    // If the file is missing or short, the remaining bytes stay zero and the comparison fails.
    std::string signature(8, '\0');
    file.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n") << "no PNG at " << png;
#else
    EXPECT_EQ(o.code, 1) << o.output;
    EXPECT_NE(o.output.find("-:2: screenshot: this run has no GL context"), std::string::npos) << o.output;
#endif
}

TEST(Checkers3dBinary, HelpListsNoModeTheGameDoesNotHave) {
    const Outcome o = RunBinary("--help");
    EXPECT_EQ(o.output.find("challenge levels"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("19 Online"), std::string::npos) << "online play is a scene of its own\n" << o.output;
}

#if C3D_TEST_HAVE_DESKTOP
// A window run on a machine without a sound card (no audio driver chosen, as `make run`) says
// so in one line of its own, and nothing of the audio libraries' own reports; with a card it
// says nothing at all.
TEST(Checkers3dBinary, AWindowRunPrintsNoAudioLibraryLines) {
    const TempFolder dir;
    const Outcome o = RunBinary("--scene AI --frames 5 --data-dir '" + (dir / "data").string() + "'",
                                "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output.find("ALSA"), std::string::npos) << o.output;
    const std::string ours = "[warning] no audio device: sound off\n";
    const bool noCard = o.output.find(ours) != std::string::npos;
    // The whole output is compared, so a second line of any origin fails the test with or without
    // a card.
    EXPECT_EQ(o.output, noCard ? ours : "") << "nothing but the one line";
}
#endif

TEST(Checkers3dBinary, NoDisplayIsOneLine) {
    const TempFolder dir;
    const std::string dataDir = (dir / "data").string();
    const Outcome o = RunBinary("--data-dir '" + dataDir + "'", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(o.code, 1);
    // Counts line ends: two lines fail, and so does a message without its newline.
    EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
}

}  // namespace

#endif
