// The player objects' state on the wire: a change with no bits is the bit set alone and says
// nothing changed; each bit brings its value in the fixed order; the whole state is every value;
// what is no state of ours is refused.
#include <gtest/gtest.h>

#include <vector>

#include "online/SyncingVarsState.h"

namespace c3d::online {
namespace {

// Writes player state to bytes, reads it back and compares it with these values, then feeds the
// readers bytes they must refuse. A change starts with a bit set that says which values follow,
// while a whole state carries all three. The two positions differ, so a writer or reader that
// swapped them would fail the comparisons.
const SyncingVarsValues kValues{"Black", {4.0f, 0.05f, 5.0f}, {3.0f, 0.35f, 4.0f}};

TEST(OnlineState, AChangeWithNoBitsIsTheBitSetAloneAndReportsNothingChanged) {
    net::NetWriter w;
    EXPECT_FALSE(WriteChange(w, 0, kValues));
    // The braces make a vector holding one zero byte, not an empty vector: even an empty change
    // sends its bit set.
    EXPECT_EQ(w.bytes(), std::vector<std::uint8_t>{0});
    net::NetReader r(w.bytes());
    const auto change = ReadChange(r);
    ASSERT_TRUE(change);
    EXPECT_FALSE(change->playerColor || change->clickedQuad || change->activePawn);
    EXPECT_TRUE(r.atEnd());
}

TEST(OnlineState, EachChangeBitBringsItsOwnValueOnly) {
    const struct {
        const char* why;
        std::uint32_t bits;
        // The side costs a length byte plus the five letters of "Black", and a position three
        // 4-byte floats, so all three make 1 + 6 + 12 + 12 = 31 bytes.
        std::size_t bytes;  // bit set, then 1 + 5 for the side, 12 for each position
    } cases[] = {
        {"side only", kBitPlayerColor, 1 + 6},
        {"target only", kBitClickedQuad, 1 + 12},
        {"selection only", kBitActivePawn, 1 + 12},
        {"all three", kAllBits, 1 + 6 + 12 + 12},
        {"bits of no value of ours are not written", kAllBits | 8u, 1 + 6 + 12 + 12},
    };
    for (const auto& c : cases) {
        net::NetWriter w;
        // In the last case the writer has to drop bit 8 from the bit set as well: ReadChange
        // refuses that bit, so leaving it in would fail the read below.
        EXPECT_TRUE(WriteChange(w, c.bits, kValues)) << c.why;
        EXPECT_EQ(w.bytes().size(), c.bytes) << c.why;
        net::NetReader r(w.bytes());
        const auto change = ReadChange(r);
        ASSERT_TRUE(change) << c.why;
        // Equality checks both directions: a set bit must bring its value, and a clear bit must
        // leave the optional empty.
        EXPECT_EQ(change->playerColor.has_value(), (c.bits & kBitPlayerColor) != 0) << c.why;
        EXPECT_EQ(change->clickedQuad.has_value(), (c.bits & kBitClickedQuad) != 0) << c.why;
        EXPECT_EQ(change->activePawn.has_value(), (c.bits & kBitActivePawn) != 0) << c.why;
        if (change->clickedQuad) {
            EXPECT_EQ(*change->clickedQuad, kValues.clickedQuad) << c.why;
        }
        if (change->activePawn) {
            EXPECT_EQ(*change->activePawn, kValues.activePawn) << c.why;
        }
        // Reading must use up exactly what was written; a leftover byte would mean the two sides
        // disagree about the layout.
        EXPECT_TRUE(r.atEnd()) << c.why;
    }
}

TEST(OnlineState, TheWholeStateCarriesEveryValueInOrder) {
    net::NetWriter w;
    WriteWholeState(w, kValues);
    net::NetReader r(w.bytes());
    const auto whole = ReadWholeState(r);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->playerColor, "Black");
    EXPECT_EQ(whole->clickedQuad, kValues.clickedQuad);
    EXPECT_EQ(whole->activePawn, kValues.activePawn);
    EXPECT_TRUE(r.atEnd());
}

TEST(OnlineState, WhatIsNoStateOfOursIsRefused) {
    // The parameter owns the bytes for the whole call, so the reader has valid data even when the
    // caller passes a braced list.
    auto change = [](std::vector<std::uint8_t> bytes) {
        net::NetReader r(bytes);
        return ReadChange(r).has_value();
    };
    EXPECT_FALSE(change({8})) << "a bit of no value";
    // The form is right (side bit, length 3, three letters), so only the check of the name itself
    // can refuse it.
    EXPECT_FALSE(change({1, 3, 'R', 'e', 'd'})) << "a side that is no side";
    // The position bit promises 12 bytes and only 2 follow.
    EXPECT_FALSE(change({2, 0, 0})) << "a position cut short";
    // Unlike the single zero byte, which is a valid empty change, this lacks even the bit set.
    EXPECT_FALSE(change({})) << "nothing at all";
    net::NetWriter w;
    WriteWholeState(w, {"Green", {}, {}});
    net::NetReader r(w.bytes());
    EXPECT_FALSE(ReadWholeState(r)) << "a whole state whose side is no side";
}

}  // namespace
}  // namespace c3d::online
