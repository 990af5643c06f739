/*
 * Packs board state for the network and unpacks it, either whole or as a bit mask followed by the
 * changed values. Nothing in the stream names a field, so writers and readers must take the fields
 * in the same order. A read that fails at any step yields nothing, so a caller never receives a
 * half-filled state.
 */
#include "online/SyncingVarsState.h"

namespace c3d::online {

bool IsSide(const std::string& text) { return text == "White" || text == "Black"; }

void WriteWholeState(net::NetWriter& w, const SyncingVarsValues& v) {
    w.WriteString(v.playerColor);
    w.WriteVector3(v.clickedQuad);
    w.WriteVector3(v.activePawn);
}

bool WriteChange(net::NetWriter& w, std::uint32_t bits, const SyncingVarsValues& v) {
    // Unknown bits go before the mask is written, because ReadChange fails on them: 9 is sent as
    // 1.
    bits &= kAllBits;
    w.WritePackedUInt32(bits);
    if (bits & kBitPlayerColor) w.WriteString(v.playerColor);
    if (bits & kBitClickedQuad) w.WriteVector3(v.clickedQuad);
    if (bits & kBitActivePawn) w.WriteVector3(v.activePawn);
    return bits != 0;
}

std::optional<SyncingVarsValues> ReadWholeState(net::NetReader& r) {
    SyncingVarsValues v;
    v.playerColor = r.ReadString();
    v.clickedQuad = r.ReadVector3();
    v.activePawn = r.ReadVector3();
    if (!r.ok()) return std::nullopt;
    if (!IsSide(v.playerColor)) {
        r.Fail("side '" + v.playerColor + "'");
        return std::nullopt;
    }
    return v;
}

std::optional<SyncingVarsChange> ReadChange(net::NetReader& r) {
    SyncingVarsChange c;
    c.bits = r.ReadPackedUInt32();
    // Failing here stops the reads below, since each checks ok() first.
    if (r.ok() && (c.bits & ~kAllBits) != 0) r.Fail("change bits " + std::to_string(c.bits));
    if (r.ok() && (c.bits & kBitPlayerColor)) {
        c.playerColor = r.ReadString();
        if (r.ok() && !IsSide(*c.playerColor)) r.Fail("side '" + *c.playerColor + "'");
    }
    if (r.ok() && (c.bits & kBitClickedQuad)) c.clickedQuad = r.ReadVector3();
    if (r.ok() && (c.bits & kBitActivePawn)) c.activePawn = r.ReadVector3();
    if (!r.ok()) return std::nullopt;
    return c;
}

}  // namespace c3d::online
