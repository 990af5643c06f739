// What the service checks before a request reaches a room store: names, the client's address
// behind proxies, and the rate per address.
#include <gtest/gtest.h>

#include "matchmaker/RequestChecks.h"
#include "matchmaker/Tokens.h"

namespace matchmaker {
namespace {

TEST(MatchmakerChecks, RoomNamesAreShortCleanUtf8) {
    // An empty string means that the name is accepted. Anything else is the message for the
    // client.
    EXPECT_EQ(CheckRoomName("1"), "");
    EXPECT_EQ(CheckRoomName("Ania i Bartek"), "");
    EXPECT_EQ(CheckRoomName(std::string(64, 'x')), "");
    // "\xC3" opens a two-byte sequence and the second byte is missing. The name with a NUL is
    // built with its length, 5, because otherwise the string would end at the NUL and be the valid
    // name "nul".
    const struct {
        std::string name;
        const char* why;
    } bad[] = {
        {"", "empty"},
        {std::string(65, 'x'), "longer than 64"},
        {"\xC3", "not UTF-8"},
        {"tab\there", "control characters"},
        {std::string("nul\0x", 5), "control characters"},
    };
    for (const auto& b : bad) EXPECT_NE(CheckRoomName(b.name).find(b.why), std::string::npos) << b.why;
}

TEST(MatchmakerChecks, ForwardedForIsBelievedOnlyFromTrustedProxies) {
    const std::vector<std::string> proxies = {"10.0.0.5", "10.0.0.6"};
    const struct {
        const char* why;
        const char* peer;
        const char* header;
        const char* client;
    } cases[] = {
        {"no proxy: the peer", "203.0.113.7", "", "203.0.113.7"},
        {"an untrusted peer's header is ignored", "203.0.113.7", "198.51.100.1", "203.0.113.7"},
        {"a trusted proxy names the client", "10.0.0.5", "198.51.100.1", "198.51.100.1"},
        {"the right-most untrusted address wins over forged ones", "10.0.0.5", "1.2.3.4, 198.51.100.1", "198.51.100.1"},
        {"a chain of trusted proxies is walked", "10.0.0.5", "198.51.100.1, 10.0.0.6", "198.51.100.1"},
        {"rubbish in the header: the peer", "10.0.0.5", "not-an-address", "10.0.0.5"},
        {"IPv4-mapped peers read as IPv4", "::ffff:203.0.113.7", "", "203.0.113.7"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClientAddress(c.peer, c.header, proxies), c.client) << c.why;
}

TEST(MatchmakerChecks, TheRateLimiterAllowsABurstThenTheRateAndForgetsIdleAddresses) {
    // Ten requests a second, a burst of five, and at most four addresses remembered.
    RateLimiter limiter(10.0, 5.0, 4);
    // The time is passed in, so the test moves it by hand and does not have to sleep.
    const auto t0 = RateLimiter::Clock::now();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.Allow("a", t0)) << i;
    EXPECT_FALSE(limiter.Allow("a", t0)) << "the burst is spent";
    EXPECT_TRUE(limiter.Allow("b", t0)) << "addresses are counted apart";
    // 0.1 s at 10 a second gives back exactly one request, which this call uses up. The next one
    // at the same moment is refused again.
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::milliseconds(100))) << "one request per 0.1 s comes back";
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(100)));
    // A flood of new addresses keeps memory bounded.
    for (int i = 0; i < 100; ++i) (void)limiter.Allow("flood" + std::to_string(i), t0 + std::chrono::milliseconds(200));
    EXPECT_LE(limiter.tracked(), 4u);
    // A rate of 0 turns the limiter off. If it only meant no refill, the burst of 1 would refuse
    // the second call.
    RateLimiter off(0.0, 1.0);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(off.Allow("x"));
}

TEST(MatchmakerChecks, TokensAreRandomAndKeptAsHashes) {
    const std::string a = NewToken();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, NewToken());
    // A fixed value pins the hash function. Comparing two results of HashToken with each other, as
    // below, would not notice a change of it.
    EXPECT_EQ(HashToken("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(SameHash(HashToken(a), HashToken(a)));
    EXPECT_FALSE(SameHash(HashToken(a), HashToken("b")));
}

}  // namespace
}  // namespace matchmaker
