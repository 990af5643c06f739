#pragma once
// What the service checks of a request before it reaches the room store: the room name, the
// address the request really comes from, and how often an address may ask.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace matchmaker {

inline constexpr std::size_t kMaxNameBytes = 64;

// Why a room name is refused, or empty when it is sound: 1 to 64 bytes of UTF-8 without
// control characters.
[[nodiscard]] std::string CheckRoomName(std::string_view name);

// The client's address: the peer's, unless the peer is one of the trusted proxies; then the
// right-most address of X-Forwarded-For that is not itself a trusted proxy (the one the nearest
// trusted proxy saw). A header that holds no address is ignored. IPv4-mapped IPv6 addresses are
// given in their IPv4 form.
[[nodiscard]] std::string ClientAddress(const std::string& peer, const std::string& forwardedFor,
                                        const std::vector<std::string>& trustedProxies);
[[nodiscard]] bool IsIpv4(const std::string& address);

// A token bucket per address: `perSecond` requests a second, bursts of `burst`. Memory is
// bounded: at most maxAddresses are tracked; when that many are, idle ones are forgotten first.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double perSecond, double burst, std::size_t maxAddresses = 65536);
    // True when the request may go on. perSecond 0 lets everything through.
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());
    [[nodiscard]] std::size_t tracked() const;

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    void Evict(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::size_t maxAddresses_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace matchmaker
