// A short replay of the fuzz harness (fuzz/NetDecodersHarness.h) with the default compiler: well
// formed messages of every kind, then many mutations of them. The long runs belong to the
// libFuzzer target; this keeps the harness and the decoders' invariants checked on every build.
#include <gtest/gtest.h>

#include <random>

#include "NetDecodersHarness.h"

namespace net {
namespace {

std::vector<std::vector<std::uint8_t>> Seeds() {
    std::vector<std::vector<std::uint8_t>> seeds = {
        Encode(Hello{"checkers3d", 1, 0x12345678, "token"}),
        Encode(Welcome{1, "0123456789abcdef0123456789abcdef", false}),
        Encode(Reject{"the game is full"}),
        Encode(Spawn{"SyncingVars", 3, true, {5, 'W', 'h', 'i', 't', 'e'}}),
        Encode(State{3, {1, 5, 'B', 'l', 'a', 'c', 'k'}}),
        Encode(Destroy{3}),
    };
    MessageBuilder command(MessageKind::Command);
    command.writer().WritePackedUInt32(0x4B95E7A8u);
    command.writer().WritePackedUInt32(2);
    command.writer().WriteVector3({2.0f, 0.35f, 2.0f});
    seeds.push_back(*command.Seal());
    // The game's own: a player object's whole state and a change, the host's board.
    net::NetWriter whole;
    c3d::online::WriteWholeState(whole, {"Black", {1.0f, 0.05f, 2.0f}, {0.0f, 0.35f, 3.0f}});
    seeds.push_back(Encode(State{2, whole.bytes()}));
    net::NetWriter change;
    (void)c3d::online::WriteChange(change, c3d::online::kAllBits, {"White", {4.0f, 0.05f, 5.0f}, {3.0f, 0.35f, 4.0f}});
    seeds.push_back(Encode(State{2, change.bytes()}));
    c3d::online::BoardPosition board;
    board.at(2, 2) = c3d::online::CellCode::WhiteMan;
    board.at(3, 3) = c3d::online::CellCode::BlackQueen;
    board.lastMove = c3d::online::PlayedMove{1, 1, 2, 2};
    seeds.push_back(c3d::online::EncodeBoardPosition(board));
    // Several messages in one packet.
    std::vector<std::uint8_t> joined;
    for (const auto& s : seeds) joined.insert(joined.end(), s.begin(), s.end());
    seeds.push_back(joined);
    seeds.push_back(change.bytes());  // a change alone, as the state decoders see it
    seeds.push_back(EncodeDiscovery({1, "checkers3d", 9000, "tag"}));
    return seeds;
}

TEST(NetFuzzReplay, MutatedMessagesNeitherCrashNorDecodeTwoWays) {
    std::mt19937 random(20240611);
    const auto seeds = Seeds();
    int acceptedMutants = 0;
    int refusedMutants = 0;
    for (const auto& seed : seeds) {
        EXPECT_GT(fuzz::RunNetDecoders(seed.data(), seed.size()), 0) << "every seed is well-formed";
        for (int i = 0; i < 3000; ++i) {
            std::vector<std::uint8_t> m = seed;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits && !m.empty(); ++e) {
                const std::size_t at = random() % m.size();
                switch (random() % 4) {
                    case 0: m[at] = static_cast<std::uint8_t>(random()); break;
                    case 1: m[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
                    case 2: m.resize(at); break;
                    case 3: m.insert(m.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random())); break;
                }
            }
            (fuzz::RunNetDecoders(m.data(), m.size()) > 0 ? acceptedMutants : refusedMutants)++;
        }
    }
    // Both roads are taken: mutations that still decode (and must encode back the same) and
    // ones every decoder refuses.
    EXPECT_GT(acceptedMutants, 1000);
    EXPECT_GT(refusedMutants, 1000);
}

}  // namespace
}  // namespace net
