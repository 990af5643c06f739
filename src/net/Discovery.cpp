/*
 * Sends a host's encoded payload over UDP at a fixed interval, and collects and decodes the
 * payloads that other machines send. Each side owns one non-blocking socket, whose descriptor
 * doubles as the running flag: -1 means stopped. Start must succeed before Poll does anything;
 * after that the owner calls Poll regularly, since no thread or timer runs here. Start on a
 * running object closes the old socket first.
 */
#include "net/Discovery.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace net {

namespace {

// Bounds the work of one poll, so a flood of datagrams cannot hold up the frame; what is left
// waits in the socket's buffer for the next poll.
constexpr int kMaxDatagramsPerPoll = 32;

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

int OpenUdp(std::string& error) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) error = SystemError("cannot open a UDP socket");
    return fd;
}

}  // namespace

DiscoveryBroadcaster::~DiscoveryBroadcaster() { Stop(); }

bool DiscoveryBroadcaster::Start(const std::string& broadcastAddress, std::uint16_t port,
                                 const DiscoveryPayload& payload, double intervalSeconds, std::string& error) {
    // The old socket is closed before the arguments are checked, so a failed Start leaves the
    // broadcaster stopped even if it was running.
    Stop();
    in_addr parsed{};
    if (::inet_pton(AF_INET, broadcastAddress.c_str(), &parsed) != 1) {
        error = "'" + broadcastAddress + "' is not a dotted IPv4 address";
        return false;
    }
    if (port == 0) {
        error = "broadcast port 0";
        return false;
    }
    fd_ = OpenUdp(error);
    if (fd_ < 0) return false;
    const int on = 1;
    if (::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        // The reason is built before Stop, because close may overwrite errno.
        error = SystemError("cannot broadcast");
        Stop();
        return false;
    }
    // inet_pton already gives network byte order, so SendNow uses the address unchanged and
    // converts only the port.
    address_ = parsed.s_addr;
    port_ = port;
    bytes_ = EncodeDiscovery(payload);
    interval_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(intervalSeconds));
    SendNow();
    return true;
}

void DiscoveryBroadcaster::SendNow() {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = address_;
    to.sin_port = htons(port_);
    // A lost broadcast is sent again a second later; a failure here needs no report.
    if (::sendto(fd_, bytes_.data(), bytes_.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) >= 0)
        ++sent_;
    // Counted from now and not from the missed due time: with a one-second interval, a poll that
    // comes 3.5 seconds late sends one broadcast, not three, and the next is due a second later.
    next_ = std::chrono::steady_clock::now() + interval_;
}

void DiscoveryBroadcaster::Poll() {
    if (fd_ >= 0 && std::chrono::steady_clock::now() >= next_) SendNow();
}

void DiscoveryBroadcaster::Stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

DiscoveryListener::~DiscoveryListener() { Stop(); }

bool DiscoveryListener::Start(std::uint16_t port, std::string& error) {
    Stop();
    fd_ = OpenUdp(error);
    if (fd_ < 0) return false;
    const int on = 1;
    // Several listeners on one machine (two games, a test run beside a game) share the port;
    // each hears every broadcast.
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    at.sin_port = htons(port);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        error = SystemError("cannot listen for broadcasts on UDP port " + std::to_string(port));
        Stop();
        return false;
    }
    // Asks for the port really bound: with port 0 the system picks a free one, and boundPort()
    // must report that one.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.sin_port);
    return true;
}

std::vector<HeardBroadcast> DiscoveryListener::Poll() {
    std::vector<HeardBroadcast> out;
    if (fd_ < 0) return out;
    // One byte more than the largest valid broadcast. recvfrom cuts a longer datagram to the
    // buffer, so 300 bytes arrive as 257 and the decoder still refuses them; a buffer of 256 would
    // hide the excess.
    std::array<std::uint8_t, kMaxBroadcastBytes + 1> buffer{};
    for (int i = 0; i < kMaxDatagramsPerPoll; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) break;  // nothing more (EAGAIN) or an error: try again next poll
        std::string error;
        const auto payload = DecodeDiscovery({buffer.data(), static_cast<std::size_t>(n)}, error);
        if (!payload) {
            ++ignored_;
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        // The address comes from the datagram's sender, as the payload carries only the game port.
        out.push_back({text, *payload});
    }
    return out;
}

void DiscoveryListener::Stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace net
