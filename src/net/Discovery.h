#pragma once
// Local-network discovery by UDP broadcast. A host's broadcaster sends its DiscoveryPayload
// once a second to the broadcast address; a listener bound to 0.0.0.0 on the same port hears it
// and learns the host's address. Both are polled on the main thread between frames; neither
// blocks.
//
// On loopback, 127.255.255.255 reaches a listener bound to 0.0.0.0 (tests use it); on a real
// network the broadcast address is 255.255.255.255 or the subnet's.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/DiscoveryPayload.h"

namespace net {

inline constexpr const char* kDefaultBroadcastAddress = "255.255.255.255";
inline constexpr std::uint16_t kDefaultDiscoveryPort = 47777;

class DiscoveryBroadcaster {
public:
    DiscoveryBroadcaster() = default;
    ~DiscoveryBroadcaster();
    DiscoveryBroadcaster(const DiscoveryBroadcaster&) = delete;
    DiscoveryBroadcaster& operator=(const DiscoveryBroadcaster&) = delete;

    // Sends at once and then every intervalSeconds from Poll. False with a reason when the
    // socket cannot be made or the address is not a dotted IPv4 address.
    bool Start(const std::string& broadcastAddress, std::uint16_t port, const DiscoveryPayload& payload,
               double intervalSeconds, std::string& error);
    void Poll();
    void Stop();
    [[nodiscard]] bool running() const { return fd_ >= 0; }
    [[nodiscard]] int sent() const { return sent_; }

private:
    void SendNow();
    int fd_ = -1;
    std::vector<std::uint8_t> bytes_;
    std::uint32_t address_ = 0;  // network byte order
    std::uint16_t port_ = 0;
    std::chrono::steady_clock::duration interval_{};
    std::chrono::steady_clock::time_point next_{};
    int sent_ = 0;
};

struct HeardBroadcast {
    std::string address;  // the sender's dotted IPv4 address
    DiscoveryPayload payload;
};

class DiscoveryListener {
public:
    DiscoveryListener() = default;
    ~DiscoveryListener();
    DiscoveryListener(const DiscoveryListener&) = delete;
    DiscoveryListener& operator=(const DiscoveryListener&) = delete;

    // Binds 0.0.0.0:port (shared with other listeners on this machine).
    bool Start(std::uint16_t port, std::string& error);
    // Every well-formed broadcast received since the last call (at most a few dozen a call);
    // malformed ones are counted in ignored() and otherwise dropped.
    [[nodiscard]] std::vector<HeardBroadcast> Poll();
    void Stop();
    [[nodiscard]] bool running() const { return fd_ >= 0; }
    [[nodiscard]] int ignored() const { return ignored_; }
    [[nodiscard]] std::uint16_t boundPort() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
    int ignored_ = 0;
};

}  // namespace net
