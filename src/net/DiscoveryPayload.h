#pragma once
// What a host broadcasts on the local network so that a device looking for a game can join it
// directly:
//   magic      the four bytes "C3DL"
//   protocol   packed unsigned 32-bit: the session protocol the host speaks
//   game id    string ("checkers3d")
//   port       16-bit: the host's game port (UDP, the session layer)
//   tag        string: empty in the game; a run of the test suite sets its own, so that two runs
//              on one machine never join each other's games
// A broadcast is outside input: anything that is not exactly this, of another game, protocol
// or tag is ignored.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace net {

inline constexpr std::size_t kMaxBroadcastBytes = 256;
inline constexpr std::size_t kMaxTagBytes = 32;

struct DiscoveryPayload {
    std::uint32_t protocol = 0;
    std::string gameId;
    std::uint16_t port = 0;
    std::string tag;
    friend bool operator==(const DiscoveryPayload&, const DiscoveryPayload&) = default;
};

[[nodiscard]] std::vector<std::uint8_t> EncodeDiscovery(const DiscoveryPayload& payload);
// None (with the reason) for anything that is not a well-formed broadcast of this layout.
[[nodiscard]] std::optional<DiscoveryPayload> DecodeDiscovery(std::span<const std::uint8_t> bytes,
                                                              std::string& error);

}  // namespace net
