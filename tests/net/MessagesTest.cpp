// Packets and the session layer's own messages: how they are framed and every way a packet from
// outside is refused as a whole or per message.
#include <gtest/gtest.h>

#include <vector>

#include "net/Messages.h"

namespace net {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Pins the wire layout byte by byte. Length and kind are 16-bit with the low byte first, so 02 00
// is two payload bytes and 05 00 is the command kind. The length leaves out the four header bytes,
// and the packed 7 takes one byte.
TEST(NetMessages, ABuiltMessageCarriesItsPayloadLengthAndKind) {
    MessageBuilder b(MessageKind::Command);
    b.writer().WritePackedUInt32(7);
    b.writer().WriteByte(9);
    const auto sealed = b.Seal();
    ASSERT_TRUE(sealed);
    EXPECT_EQ(*sealed, (Bytes{0x02, 0x00, 0x05, 0x00, 0x07, 0x09}));
}

TEST(NetMessages, APacketSplitsIntoItsMessagesInOrder) {
    // Id 300 does not fit in one byte, so the last message has a longer payload than the first.
    // The splitter must therefore step by each header's length to find where messages begin.
    const Bytes packet = Concat({Encode(Destroy{3}), Encode(Reject{"full"}), Encode(Destroy{300})});
    const SplitResult split = SplitPacket(packet);
    // An empty error is how SplitPacket reports success, so it is checked before the messages are
    // indexed.
    ASSERT_TRUE(split.error.empty()) << split.error;
    ASSERT_EQ(split.messages.size(), 3u);
    std::string error;
    EXPECT_EQ(DecodeDestroy(split.messages[0].payload, error)->netId, 3u);
    EXPECT_EQ(DecodeReject(split.messages[1].payload, error)->reason, "full");
    EXPECT_EQ(split.messages[2].kind, static_cast<std::uint16_t>(MessageKind::Destroy));
    EXPECT_EQ(DecodeDestroy(split.messages[2].payload, error)->netId, 300u);
}

TEST(NetMessages, AMalformedPacketIsRefusedWhole) {
    Bytes tooMany;
    // The <= makes 65 messages, one above the limit. At five bytes each they take 325 bytes, far
    // below the packet limit of 4096, so only the count can be the reason for refusal.
    for (std::size_t i = 0; i <= kMaxMessagesPerPacket; ++i) {
        const Bytes m = Encode(Destroy{1});
        tooMany.insert(tooMany.end(), m.begin(), m.end());
    }
    Bytes oversizedMessage = {0x01, 0x04, 0x07, 0x00};  // claims 1025 payload bytes
    // All the claimed bytes are really there, 1029 with the header, so the packet is neither cut
    // short nor above the packet limit and only the payload limit can refuse it.
    oversizedMessage.resize(4 + 1025, 0);
    const struct {
        const char* why;
        Bytes packet;
        const char* error;
    } cases[] = {
        {"an empty packet", {}, "empty"},
        {"a header cut short", {0x01, 0x00, 0x07}, "ends inside a message"},
        {"a payload cut short", {0x05, 0x00, 0x07, 0x00, 0x01}, "ends inside a message"},
        {"a good message then a cut one", Concat({Encode(Destroy{1}), Bytes{0x09}}), "ends inside a message"},
        {"a message above the payload limit", oversizedMessage, "at most 1024"},
        {"a packet above the packet limit", Bytes(kMaxPacketBytes + 1, 0), "at most 4096"},
        {"too many messages in one packet", tooMany, "more than 64"},
    };
    for (const auto& c : cases) {
        const SplitResult split = SplitPacket(c.packet);
        // Refusal is all or nothing: in the case of a good message followed by a cut one, the good
        // one must not be handed out either.
        EXPECT_TRUE(split.messages.empty()) << c.why;
        EXPECT_NE(split.error.find(c.error), std::string::npos) << c.why << ": " << split.error;
    }
}

TEST(NetMessages, EachOwnMessageDecodesToWhatWasEncoded) {
    std::string error;
    // The decoders take a payload without its header. The span only views the message, so each
    // encoded message below is kept in a named variable that outlives the decoding.
    const auto payloadOf = [](const Bytes& message) {
        return std::span<const std::uint8_t>(message).subspan(kHeaderBytes);
    };
    // 0xDEADBEEF has its top bit set and uses all four bytes, so a value narrowed on the way would
    // show up.
    const Bytes hello = Encode(Hello{"checkers3d", 1, 0xDEADBEEF, "tok"});
    const auto h = DecodeHello(payloadOf(hello), error);
    ASSERT_TRUE(h) << error;
    EXPECT_EQ(h->gameId, "checkers3d");
    EXPECT_EQ(h->protocol, 1u);
    EXPECT_EQ(h->behaviours, 0xDEADBEEFu);
    EXPECT_EQ(h->resumeToken, "tok");

    const Bytes welcome = Encode(Welcome{4, "abc", true});
    const auto w = DecodeWelcome(payloadOf(welcome), error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->connection, 4u);
    EXPECT_EQ(w->resumeToken, "abc");
    EXPECT_TRUE(w->resumed);

    // The state has no check of its own here beyond coming back byte for byte; the session layer
    // carries it as opaque bytes.
    const Bytes spawn = Encode(Spawn{"SyncingVars", 2, true, {1, 2, 3}});
    const auto s = DecodeSpawn(payloadOf(spawn), error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->className, "SyncingVars");
    EXPECT_EQ(s->netId, 2u);
    EXPECT_TRUE(s->yours);
    EXPECT_EQ(s->state, (Bytes{1, 2, 3}));

    const Bytes state = Encode(State{9, {7}});
    const auto st = DecodeState(payloadOf(state), error);
    ASSERT_TRUE(st) << error;
    EXPECT_EQ(st->netId, 9u);
    EXPECT_EQ(st->state, Bytes{7});
}

TEST(NetMessages, OwnMessagesWithBadFieldsOrBytesLeftOverAreRefused) {
    std::string error;
    const struct {
        const char* why;
        // The decoders return different types, so each is wrapped in a lambda without captures,
        // which converts to this plain function pointer. The wrapped result always holds a value:
        // false means refused.
        std::optional<bool> (*decode)(const Bytes&, std::string&);
        // Payloads are written by hand without a header, because the encoders are not the way to
        // get such bytes. In the spawn of instance 0, 01 'A' is a one-letter class name, the next
        // 00 is the id and the last the ownership flag. The byte 0xFF never occurs in UTF-8.
        Bytes payload;
    } cases[] = {
        {"a welcome with a resumed flag of 2",
         [](const Bytes& p, std::string& e) -> std::optional<bool> { return DecodeWelcome(p, e).has_value(); },
         {0x01, 0x00, 0x02}},
        {"a destroy with a byte left over",
         [](const Bytes& p, std::string& e) -> std::optional<bool> { return DecodeDestroy(p, e).has_value(); },
         {0x01, 0x00}},
        {"a spawn of instance 0",
         [](const Bytes& p, std::string& e) -> std::optional<bool> { return DecodeSpawn(p, e).has_value(); },
         {0x01, 'A', 0x00, 0x00}},
        {"a spawn with an ownership flag of 7",
         [](const Bytes& p, std::string& e) -> std::optional<bool> { return DecodeSpawn(p, e).has_value(); },
         {0x01, 'A', 0x01, 0x07}},
        {"a hello whose game id is not UTF-8",
         [](const Bytes& p, std::string& e) -> std::optional<bool> { return DecodeHello(p, e).has_value(); },
         {0x01, 0xFF, 0x01, 0x00, 0x00}},
        {"a command header cut short",
         [](const Bytes& p, std::string& e) -> std::optional<bool> { return DecodeCommandHeader(p, e).has_value(); },
         {0x80}},
    };
    for (const auto& c : cases) {
        // The string is shared by all cases, so without clearing it an earlier message would hide
        // a decoder that refuses silently.
        error.clear();
        EXPECT_EQ(c.decode(c.payload, error), false) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST(NetMessages, SealingRefusesWhatIsNoMessageOrTooLarge) {
    // Three bytes cannot hold the four-byte header, so there is nowhere to write the length.
    Bytes tooShort{0x00, 0x00, 0x05};
    EXPECT_FALSE(SealMessage(tooShort));
    Bytes tooLarge(kHeaderBytes + kMaxPayloadBytes + 1, 0);
    EXPECT_FALSE(SealMessage(tooLarge));
    MessageBuilder big(MessageKind::Command);
    // The <= writes one byte more than the payload limit. The writer is not checked while it is
    // being filled, so callers have to look at what Seal returns before sending.
    for (std::size_t i = 0; i <= kMaxPayloadBytes; ++i) big.writer().WriteByte(0);
    EXPECT_FALSE(big.Seal().has_value());
}

}  // namespace
}  // namespace net
