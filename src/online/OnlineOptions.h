#pragma once
// Where online play reaches out to: the matchmaking service, this device's game port and the
// local network's discovery. The settings store keeps the service's address and the port a
// player chose; the command line (tests, a player's one-off) overrides both for one run.
#include <optional>
#include <string>

namespace engine {
class SettingsStore;
}

namespace c3d::online {

inline constexpr const char* kMatchmakerAddressKey = "matchmakerAddress";  // text, e.g. "mm.example.org:8080"
inline constexpr const char* kOnlinePortKey = "onlinePort";                // integer, UDP
inline constexpr const char* kResumeKey = "onlineResume";                  // text, see ResumeInfo.h
inline constexpr int kDefaultGamePort = 9000;

struct OnlineOptions {
    std::optional<std::string> matchmaker;    // --matchmaker
    std::optional<int> gamePort;              // --online-port
    std::optional<int> lanPort;               // --lan-port
    std::optional<std::string> lanBroadcast;  // --lan-broadcast
    std::string lanTag;                       // --lan-tag
    std::optional<double> graceSeconds;       // --online-grace

    // Set once by the program from its command line, before the first scene.
    static OnlineOptions& CommandLine();
};

// What a scene uses: the command line's value, else the setting's, else the default.
struct ResolvedOnline {
    std::string matchmaker;  // empty: no service configured
    int gamePort = kDefaultGamePort;
    int lanPort = 0;
    std::string lanBroadcast;
    std::string lanTag;
    double graceSeconds = 30.0;
};
[[nodiscard]] ResolvedOnline ResolveOnline(engine::SettingsStore& settings);

}  // namespace c3d::online
