/*
 * Turns a client's resume details into one line of text and back, and keeps that line in the
 * settings store. Parse is strict, so Load yields either a complete, checked record or nothing.
 */
#include "online/ResumeInfo.h"

#include <arpa/inet.h>

#include <charconv>
#include <chrono>
#include <sstream>

#include "engine/SettingsStore.h"
#include "online/OnlineOptions.h"

namespace c3d::online {

std::string ResumeInfo::Text() const {
    return "1 " + address + " " + std::to_string(port) + " " + token + " " + std::to_string(aliveAt);
}

std::optional<ResumeInfo> ResumeInfo::Parse(const std::string& text) {
    std::istringstream in(text);
    std::string version, address, port, token, alive, extra;
    // Five words must be read and a sixth must fail; a missing token or trailing text therefore
    // refuses the whole line.
    if (!(in >> version >> address >> port >> token >> alive) || (in >> extra) || version != "1") return std::nullopt;
    in_addr parsed{};
    if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1) return std::nullopt;
    int p = 0;
    std::int64_t a = 0;
    // Comparing the end pointer refuses trailing characters such as "9000x". A number too large
    // for int leaves p at 0, which the lower bound refuses.
    if (std::from_chars(port.data(), port.data() + port.size(), p).ptr != port.data() + port.size() || p < 1 ||
        p > 65535)
        return std::nullopt;
    if (std::from_chars(alive.data(), alive.data() + alive.size(), a).ptr != alive.data() + alive.size())
        return std::nullopt;
    if (token.empty() || token.size() > 64 || token.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return ResumeInfo{address, static_cast<std::uint16_t>(p), token, a};
}

std::optional<ResumeInfo> ResumeInfo::Load(engine::SettingsStore& settings) {
    return Parse(settings.GetString(kResumeKey, ""));
}

void ResumeInfo::Save(engine::SettingsStore& settings) const { settings.SetString(kResumeKey, Text()); }

void ResumeInfo::Clear(engine::SettingsStore& settings) {
    if (settings.HasKey(kResumeKey)) settings.DeleteKey(kResumeKey);
}

// The system clock is used because the value must still make sense to a later process.
std::int64_t ResumeInfo::Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace c3d::online
