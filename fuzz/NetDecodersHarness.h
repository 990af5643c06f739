#pragma once
// One fuzz input through every decoder of what the network brings: packets and the session
// layer's messages, the discovery broadcast and the raw encodings. Besides not crashing, a
// decoder that accepts bytes must give them back unchanged when its result is encoded again
// (shortest forms, exact lengths): anything else means two readings of one message.
//
// Shared by the libFuzzer target (preset "fuzz") and the short replay in the test suite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/DiscoveryPayload.h"
#include "net/Messages.h"
#include "net/Wire.h"
#include "online/BoardPosition.h"
#include "online/SyncingVarsState.h"

namespace fuzz {

inline void Require(bool holds) {
    if (!holds) std::abort();
}

// The player objects' state, whole and as a change: an accepted change carries only bits of
// the state, and a value for each of them.
inline bool CheckPlayerState(std::span<const std::uint8_t> state) {
    bool accepted = false;
    net::NetReader whole(state);
    if (c3d::online::ReadWholeState(whole)) accepted = true;
    net::NetReader change(state);
    if (const auto c = c3d::online::ReadChange(change)) {
        Require((c->bits & ~c3d::online::kAllBits) == 0);
        Require(c->playerColor.has_value() == ((c->bits & c3d::online::kBitPlayerColor) != 0));
        Require(c->clickedQuad.has_value() == ((c->bits & c3d::online::kBitClickedQuad) != 0));
        Require(c->activePawn.has_value() == ((c->bits & c3d::online::kBitActivePawn) != 0));
        accepted = true;
    }
    return accepted;
}

// The host's board as the client receives it: an accepted one encodes back to the same bytes,
// and its move can be tried on it.
inline bool CheckBoardPosition(std::span<const std::uint8_t> payload) {
    std::string error;
    const auto p = c3d::online::DecodeBoardPosition(payload, error);
    if (!p) return false;
    const auto again = c3d::online::EncodeBoardPosition(*p);
    Require(again.size() == net::kHeaderBytes + payload.size());
    Require(std::equal(payload.begin(), payload.end(), again.begin() + net::kHeaderBytes));
    if (p->lastMove) (void)c3d::online::AfterMove(*p, *p->lastMove);
    return true;
}

// Returns whether a decoder accepted the message.
inline bool CheckMessage(const net::MessageView& m, std::span<const std::uint8_t> original) {
    using net::MessageKind;
    std::string error;
    bool accepted = false;
    auto same = [&](const std::vector<std::uint8_t>& again) {
        Require(std::equal(again.begin(), again.end(), original.begin(), original.end()));
        accepted = true;
    };
    switch (static_cast<MessageKind>(m.kind)) {
        case MessageKind::Hello:
            if (auto v = net::DecodeHello(m.payload, error)) same(net::Encode(*v));
            break;
        case MessageKind::Welcome:
            if (auto v = net::DecodeWelcome(m.payload, error)) same(net::Encode(*v));
            break;
        case MessageKind::Reject:
            if (auto v = net::DecodeReject(m.payload, error)) same(net::Encode(*v));
            break;
        case MessageKind::Spawn:
            if (auto v = net::DecodeSpawn(m.payload, error)) same(net::Encode(*v));
            break;
        case MessageKind::State:
            if (auto v = net::DecodeState(m.payload, error)) {
                same(net::Encode(*v));
                (void)CheckPlayerState(v->state);
            }
            break;
        case MessageKind::Destroy:
            if (auto v = net::DecodeDestroy(m.payload, error)) same(net::Encode(*v));
            break;
        case MessageKind::Command:
            if (auto v = net::DecodeCommandHeader(m.payload, error)) {
                net::NetReader r(v->argument);
                (void)r.ReadVector3();
                (void)r.ReadString();
                accepted = true;
            }
            break;
    }
    if (m.kind == c3d::online::kBoardPositionKind && CheckBoardPosition(m.payload)) accepted = true;
    return accepted;
}

// Returns how many messages (and broadcasts) a decoder accepted.
inline int RunNetDecoders(const std::uint8_t* data, std::size_t size) {
    int accepted = 0;
    const std::span<const std::uint8_t> bytes(data, size);

    const net::SplitResult split = net::SplitPacket(bytes);
    if (split.error.empty()) {
        std::size_t at = 0;
        for (const net::MessageView& m : split.messages) {
            const std::size_t length = net::kHeaderBytes + m.payload.size();
            Require(at + length <= size);
            if (CheckMessage(m, bytes.subspan(at, length))) ++accepted;
            at += length;
        }
        Require(at == size);
    } else {
        Require(split.messages.empty());
    }

    if (CheckPlayerState(bytes)) ++accepted;
    if (CheckBoardPosition(bytes)) ++accepted;

    std::string error;
    if (const auto payload = net::DecodeDiscovery(bytes, error)) {
        const auto again = net::EncodeDiscovery(*payload);
        Require(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
        ++accepted;
    }

    // The raw encodings in an order the first byte picks: none may read past the buffer.
    net::NetReader r(bytes);
    std::size_t steps = 0;
    while (r.ok() && !r.atEnd() && steps++ < 256) {
        const std::size_t before = r.remaining();
        switch (before % 5) {
            case 0: (void)r.ReadPackedUInt32(); break;
            case 1: (void)r.ReadFloat(); break;
            case 2: (void)r.ReadInt16(); break;
            case 3: (void)r.ReadString(); break;
            case 4: (void)r.ReadVector3(); break;
        }
        Require(!r.ok() || r.remaining() < before);
    }
    return accepted;
}

}  // namespace fuzz
