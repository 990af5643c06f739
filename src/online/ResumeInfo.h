#pragma once
// What a client needs to take its seat back after a lost connection: the host's address and
// port and the token the host gave it, with the last time the game was known to be on. Kept in
// the settings store (key "onlineResume"), so that a game whose process was killed can be
// resumed by the next one, within the host's grace period.
//   "1 ADDRESS PORT TOKEN UNIX-SECONDS"
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class SettingsStore;
}

namespace c3d::online {

struct ResumeInfo {
    std::string address;
    std::uint16_t port = 0;
    std::string token;
    std::int64_t aliveAt = 0;  // seconds since 1970 when the game was last seen running

    [[nodiscard]] std::string Text() const;
    // None for anything that is not exactly the layout above (a damaged or foreign setting).
    [[nodiscard]] static std::optional<ResumeInfo> Parse(const std::string& text);

    [[nodiscard]] static std::optional<ResumeInfo> Load(engine::SettingsStore& settings);
    void Save(engine::SettingsStore& settings) const;
    static void Clear(engine::SettingsStore& settings);
    [[nodiscard]] static std::int64_t Now();
};

}  // namespace c3d::online
