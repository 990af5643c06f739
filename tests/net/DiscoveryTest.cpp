// Local-network discovery: the broadcast's layout, and a broadcaster heard on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/Discovery.h"
#include "net/DiscoveryPayload.h"

namespace net {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(NetDiscovery, ABroadcastCarriesTheGameProtocolPortAndTag) {
    const DiscoveryPayload sent{1, "checkers3d", 9000, "run-42"};
    const Bytes bytes = EncodeDiscovery(sent);
    // Guards the next line, which would step past the end of a shorter buffer.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "C3DL");
    std::string error;
    const auto read = DecodeDiscovery(bytes, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, sent);
}

// Most cases are one step away from a valid broadcast, so each one exercises a single reason for
// refusal. The decoder must also say why, not just return nothing.
TEST(NetDiscovery, AnythingElseOnThePortIsNoBroadcastOfOurs) {
    Bytes good = EncodeDiscovery({1, "checkers3d", 9000, ""});
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes portZero = EncodeDiscovery({1, "checkers3d", 0, ""});
    const struct {
        const char* why;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"another magic", {'X', '3', 'D', 'L', 0x01}},
        {"cut inside the game id", Bytes(good.begin(), good.begin() + 7)},
        {"bytes after the tag", trailing},
        {"port 0", portZero},
        {"larger than any broadcast", Bytes(kMaxBroadcastBytes + 1, 'C')},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the check for
        // the next.
        std::string error;
        EXPECT_FALSE(DecodeDiscovery(c.bytes, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(NetDiscovery, AListenerOnLoopbackHearsTheBroadcasterAndItsAddress) {
    DiscoveryListener listener;
    std::string error;
    // Port 0 lets the system choose a free port, which keeps the test from colliding with another
    // program. The broadcaster must then be given boundPort(), so the listener has to start first.
    ASSERT_TRUE(listener.Start(0, error)) << error;
    ASSERT_NE(listener.boundPort(), 0);

    DiscoveryBroadcaster broadcaster;
    const DiscoveryPayload payload{1, "checkers3d", 9123, "discovery-test"};
    ASSERT_TRUE(broadcaster.Start("127.255.255.255", listener.boundPort(), payload, 0.05, error)) << error;

    std::vector<HeardBroadcast> heard;
    // The deadline only bounds a failing run; a passing one leaves the loop as soon as two
    // broadcasts are heard. A steady clock is unaffected by changes to the system time.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (heard.size() < 2 && std::chrono::steady_clock::now() < guard) {
        // Both ends are driven by polling from this one thread, so the broadcaster has to be
        // polled on every turn for the repeat to go out once its interval has passed.
        broadcaster.Poll();
        for (auto& h : listener.Poll()) heard.push_back(h);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(heard.size(), 2u) << "sent at once and again after the interval";
    EXPECT_EQ(heard.front().payload, payload);
    // The address is where the datagram came from, as seen by the listener; it is not a field of
    // the payload.
    EXPECT_EQ(heard.front().address.rfind("127.", 0), 0u) << heard.front().address;
    EXPECT_GE(broadcaster.sent(), 2);
}

// Host names are not resolved: only dotted IPv4 text is taken, and after a refused start the
// broadcaster must not report itself as running.
TEST(NetDiscovery, ABroadcasterRefusesAnAddressThatIsNoIpv4Address) {
    DiscoveryBroadcaster broadcaster;
    std::string error;
    EXPECT_FALSE(broadcaster.Start("everyone", 47777, {1, "checkers3d", 9000, ""}, 1.0, error));
    EXPECT_NE(error.find("not a dotted IPv4 address"), std::string::npos) << error;
    EXPECT_FALSE(broadcaster.running());
}

}  // namespace
}  // namespace net
