// The session layer's encodings: what each value looks like on the wire, and every way a
// reader refuses bytes from outside.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "net/Wire.h"

namespace net {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct PackedCase {
    const char* why;
    std::uint32_t value;
    Bytes bytes;
};
// Each byte holds seven bits, lowest first, and its top bit says that another follows. For 300 the
// low seven bits are 2C, written as AC with the top bit set, and the remaining 2 follows as 02.
// Four full groups cover 28 bits, so a fifth byte carries at most four, hence the final 0F.
const PackedCase kPackedCases[] = {
    {"zero is one byte", 0, {0x00}},
    {"the largest one-byte value", 127, {0x7F}},
    {"128 needs a second group", 128, {0x80, 0x01}},
    {"300: low seven bits first", 300, {0xAC, 0x02}},
    {"a command id above 2^31 (signed -502584378)", 0xE20B2BC6u, {0xC6, 0xD7, 0xAC, 0x90, 0x0E}},
    {"the largest value is five bytes", 0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
};

TEST(NetWire, PackedUnsigned32WritesShortestLittleEndianGroupsAndReadsThemBack) {
    for (const PackedCase& c : kPackedCases) {
        NetWriter w;
        w.WritePackedUInt32(c.value);
        EXPECT_EQ(w.bytes(), c.bytes) << c.why;
        // Reads the expected bytes and not the writer's output, so a mistake shared by writer and
        // reader cannot cancel out.
        NetReader r(c.bytes);
        EXPECT_EQ(r.ReadPackedUInt32(), c.value) << c.why;
        EXPECT_TRUE(r.atEnd()) << c.why;
    }
}

TEST(NetWire, FloatsAreLittleEndianIeeeAnd16BitIntegersTwosComplement) {
    NetWriter w;
    w.WriteFloat(1.0f);
    w.WriteInt16(-2);
    w.WriteUInt16(0x1234);
    // 1.0f is 3F800000 and -2 is FFFE, each written from its lowest byte up.
    EXPECT_EQ(w.bytes(), (Bytes{0x00, 0x00, 0x80, 0x3F, 0xFE, 0xFF, 0x34, 0x12}));
    NetReader r(w.bytes());
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadUInt16(), 0x1234);
    EXPECT_TRUE(r.atEnd());
}

TEST(NetWire, StringsArePackedLengthThenUtf8) {
    NetWriter w;
    w.WriteString("Black");
    w.WriteString("Żółw");
    NetReader r(w.bytes());
    // The length counts bytes, not characters: "Black" has 5 of each, while the second word has 4
    // characters in 7 bytes.
    EXPECT_EQ(w.bytes().front(), 5);
    EXPECT_EQ(r.ReadString(), "Black");
    EXPECT_EQ(r.ReadString(), "Żółw");
    EXPECT_TRUE(r.atEnd());
}

TEST(NetWire, AnOverlongStringIsCutAtACharacterBoundaryInReleaseBuilds) {
#ifdef NDEBUG
    // With the limit at 64 this makes 63 + 2 = 65 bytes. Cutting at 64 would leave half a
    // character, which the reader refuses, so the whole character goes and 63 remain.
    std::string text(kMaxStringBytes - 1, 'a');
    text += "ż";  // two bytes: the second would be byte kMaxStringBytes + 1
    NetWriter w;
    w.WriteString(text);
    NetReader r(w.bytes());
    EXPECT_EQ(r.ReadString(), std::string(kMaxStringBytes - 1, 'a'));
    EXPECT_TRUE(r.atEnd());
#else
    GTEST_SKIP() << "debug builds assert on an overlong string instead";
#endif
}

struct RefusedCase {
    const char* why;
    Bytes bytes;
    std::string expectedError;  // a part of the reader's error
};

TEST(NetWire, ReadersRefuseMalformedBytesAndStayFailed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NetWriter nanWriter;
    // The writer passes NaN and infinity through, which makes it a source for bytes that the
    // reader must refuse.
    nanWriter.WriteFloat(nan);
    NetWriter infWriter;
    infWriter.WriteFloat(std::numeric_limits<float>::infinity());
    // The fifth byte 1F has five bits where four are left, and 81 00 spells 1 with an empty second
    // group where 01 would do.
    const RefusedCase cases[] = {
        {"nothing to read", {}, "truncated"},
        {"a packed integer cut short", {0x80}, "truncated"},
        {"a packed integer with a sixth byte", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, "above 32 bits"},
        {"a fifth byte above four bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, "above 32 bits"},
        {"a packed integer not in its shortest form", {0x81, 0x00}, "overlong"},
    };
    for (const RefusedCase& c : cases) {
        NetReader r(c.bytes);
        EXPECT_EQ(r.ReadPackedUInt32(), 0u) << c.why;
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_NE(r.error().find(c.expectedError), std::string::npos) << c.why << ": " << r.error();
        EXPECT_EQ(r.ReadByte(), 0) << "a failed reader reads nothing more: " << c.why;
        // A failed reader reports nothing remaining, so a loop that runs while bytes remain comes
        // to an end.
        EXPECT_EQ(r.remaining(), 0u) << c.why;
    }
    const RefusedCase floats[] = {
        {"a float cut short", {0x00, 0x00, 0x80}, "truncated"},
        {"NaN is no position", nanWriter.bytes(), "finite"},
        {"infinity is no position", infWriter.bytes(), "finite"},
    };
    for (const RefusedCase& c : floats) {
        NetReader r(c.bytes);
        (void)r.ReadFloat();
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_NE(r.error().find(c.expectedError), std::string::npos) << c.why << ": " << r.error();
    }
    // 0x41 is 65, one above the limit. No text follows it, yet the error names the limit, so the
    // length is checked before the bytes are looked for. C0 AF would decode to 2F, and ED A0 80 to
    // the surrogate D800.
    const RefusedCase strings[] = {
        {"a length beyond the buffer", {0x05, 'a', 'b'}, "truncated"},
        {"a length above the limit", {0x41}, "at most 64"},
        {"a huge length is refused before anything is allocated", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, "at most"},
        {"a lone continuation byte", {0x01, 0x80}, "UTF-8"},
        {"an overlong encoding of '/'", {0x02, 0xC0, 0xAF}, "UTF-8"},
        {"a surrogate", {0x03, 0xED, 0xA0, 0x80}, "UTF-8"},
        {"a character cut short", {0x02, 0xE2, 0x82}, "UTF-8"},
    };
    for (const RefusedCase& c : strings) {
        NetReader r(c.bytes);
        EXPECT_EQ(r.ReadString(), "") << c.why;
        EXPECT_FALSE(r.ok()) << c.why;
        EXPECT_NE(r.error().find(c.expectedError), std::string::npos) << c.why << ": " << r.error();
    }
}

// The first read fails on a missing second byte; the read after it must leave that error in place,
// so the report names the original cause.
TEST(NetWire, TheFirstFailureIsTheOneReported) {
    const Bytes cutShort{0x80};
    NetReader r(cutShort);
    (void)r.ReadPackedUInt32();
    (void)r.ReadString();
    EXPECT_EQ(r.error(), "truncated");
}

TEST(NetWire, Utf8CheckAcceptsEveryPlaneAndRefusesWhatIsNoCharacter) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("White"));
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x8E\xB2"));       // U+1F3B2, a die
    // Decodes to 110000, the first number past the end of Unicode.
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));      // above U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\xE0\x80\xAF"));          // overlong three-byte form
    // The byte FF occurs nowhere in valid UTF-8.
    EXPECT_FALSE(IsValidUtf8("\xFF"));
}

}  // namespace
}  // namespace net
