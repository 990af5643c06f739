#pragma once
// The command line of checkers3d. Bad options print what is wrong and give exit code 2;
// --help and --version print and give 0.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace c3d::app {

inline constexpr std::string_view kVersion = C3D_VERSION;

struct AppOptions {
    std::optional<std::filesystem::path> dataDir;  // unset: engine::defaultDataFolder()
    std::string scene;                             // slot number or name; empty: the start slot
    std::optional<int> frames;
    std::string screenshot;
    bool headless = false;                         // --script implies it
    std::string script;                            // file, "-" for standard input, empty for none
    std::optional<float> frameTime;                // unset: 1/60 headless, measured in a window
    std::string logFile;
    bool verbose = false;
    bool noAdverts = false;                        // no advert shows in this run
    struct Size {
        int width = 0;
        int height = 0;
    };
    std::optional<Size> window;                    // --window WxH; unset: the remembered size
    bool fullscreen = false;
    std::string fen;                               // --fen: open a game on this position
    std::string pdn;                               // --pdn: open a game where this record ends
    // Online play, for this run only (the settings keep the player's own choices):
    std::optional<std::string> matchmaker;         // the matchmaking service, HOST:PORT
    std::optional<int> onlinePort;                 // this device's game port (UDP)
    std::optional<int> lanPort;                    // the local network's discovery port
    std::optional<std::string> lanBroadcast;       // where discovery broadcasts go
    std::string lanTag;                            // discovery hears only broadcasts with this tag
    std::optional<double> onlineGrace;             // seconds a lost player's seat is kept
};

// "1280x720" (also "1280X720"): both from kMinWindowSide to kMaxWindowSide; none otherwise.
inline constexpr int kMinWindowSide = 320;
inline constexpr int kMaxWindowSide = 16384;
[[nodiscard]] std::optional<AppOptions::Size> ParseWindowSize(std::string_view text);

struct CommandLineResult {
    std::optional<AppOptions> options;  // set when the program should run
    int exitCode = 0;                   // when not: 0 after --help/--version, 2 after an error
};

// sceneList, when given, ends --help: the scenes --scene can open (the registry's, as a person
// reads them).
[[nodiscard]] CommandLineResult ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                                 std::ostream& err, std::string_view sceneList = {});

}  // namespace c3d::app
