/*
 * Screens a request's room name, works out which address it comes from and limits how often that
 * address may ask. Addresses that parse are rewritten in one form, so one host keeps one spelling.
 * The limiter holds a bucket per address behind one mutex: Allow refills and spends, and calls
 * Evict only when a new address meets a full map.
 */
#include "matchmaker/RequestChecks.h"

#include "engine/Utf8.h"

#include <arpa/inet.h>

#include <algorithm>

namespace matchmaker {

namespace {

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// The address in its usual text, or none when the text is no IPv4 or IPv6 address.
std::optional<std::string> Canonical(const std::string& text) {
    in_addr v4{};
    if (::inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        char out[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &v4, out, sizeof out);
        return std::string(out);
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        // The last four of the sixteen bytes hold the IPv4 address, so a host reads the same
        // whichever socket family it came through.
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            char out[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &v6.s6_addr[12], out, sizeof out);
            return std::string(out);
        }
        char out[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET6, &v6, out, sizeof out);
        return std::string(out);
    }
    return std::nullopt;
}

}  // namespace

std::string CheckRoomName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > kMaxNameBytes) return "the name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    if (!engine::IsValidUtf8(name)) return "the name is not UTF-8";
    // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and they would
    // count as control characters.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return "the name holds control characters";
    return {};
}

bool IsIpv4(const std::string& address) {
    in_addr v4{};
    return ::inet_pton(AF_INET, address.c_str(), &v4) == 1;
}

// Proxies are matched by exact text, so the list must hold addresses as inet_ntop writes them.
// With P and Q trusted, peer P and header "A, B, Q" give B: Q is skipped, and A is not read.
std::string ClientAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
    const std::string self = Canonical(peer).value_or(peer);
    auto trusted = [&](const std::string& a) {
        return std::find(trustedProxies.begin(), trustedProxies.end(), a) != trustedProxies.end();
    };
    if (!trusted(self) || forwardedFor.empty()) return self;
    // Right to left: each trusted proxy appended the address it saw.
    std::string_view rest = forwardedFor;
    while (!rest.empty()) {
        const auto comma = rest.rfind(',');
        const std::string part = Trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma);
        const auto address = Canonical(part);
        if (!address) return self;  // a header with rubbish in it says nothing
        if (!trusted(*address)) return *address;
    }
    return self;
}

// A burst below 1 would never hold the whole token a request costs, and Evict needs at least one
// bucket to take a median from.
RateLimiter::RateLimiter(double perSecond, double burst, std::size_t maxAddresses)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)), maxAddresses_(std::max<std::size_t>(1, maxAddresses)) {}

std::size_t RateLimiter::tracked() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

// Runs with mutex_ already held by Allow, which also returns early unless perSecond_ is positive,
// so the division is sound. At 2 a second and a burst of 10, a bucket idle for 5 seconds is full
// again.
void RateLimiter::Evict(Clock::time_point now) {
    // Buckets that have refilled say nothing an empty bucket would not: forget them.
    const double refill = burst_ / perSecond_;
    std::erase_if(buckets_, [&](const auto& b) {
        return std::chrono::duration<double>(now - b.second.last).count() >= refill;
    });
    // Still full (a flood of distinct addresses): forget the oldest half.
    if (buckets_.size() >= maxAddresses_) {
        std::vector<Clock::time_point> times;
        times.reserve(buckets_.size());
        for (const auto& b : buckets_) times.push_back(b.second.last);
        auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        // Of five distinct times this is the third, so three buckets go; equal times may take
        // more. At least one goes, which makes room for the newcomer.
        const auto cut = *middle;
        std::erase_if(buckets_, [&](const auto& b) { return b.second.last <= cut; });
    }
}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (perSecond_ <= 0.0) return true;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(address);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxAddresses_) Evict(now);
        it = buckets_.emplace(address, Bucket{burst_, now}).first;
    }
    Bucket& b = it->second;
    const double elapsed = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
    b.last = now;
    // A refused request spends nothing: the fraction refilled so far stays in the bucket.
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace matchmaker
