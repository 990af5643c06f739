/*
 * Turns a discovery payload into bytes and back; both functions must handle the fields in the same
 * order, since the layout carries no field names.
 */
#include "net/DiscoveryPayload.h"

#include "net/Wire.h"

namespace net {

namespace {
constexpr std::uint8_t kMagic[4] = {'C', '3', 'D', 'L'};
}

std::vector<std::uint8_t> EncodeDiscovery(const DiscoveryPayload& payload) {
    NetWriter w;
    w.WriteBytes(kMagic);
    w.WritePackedUInt32(payload.protocol);
    w.WriteString(payload.gameId);
    w.WriteUInt16(payload.port);
    // Cut to the limit that DecodeDiscovery passes when it reads the tag.
    w.WriteString(payload.tag.substr(0, kMaxTagBytes));
    return std::move(w.bytes());
}

// Checks form only: protocol, game id and tag are returned as received, and the caller compares
// them with its own.
std::optional<DiscoveryPayload> DecodeDiscovery(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > kMaxBroadcastBytes) {
        error = "broadcast of " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
    NetReader r(bytes);
    const auto magic = r.ReadBytes(sizeof kMagic);
    // After a failed read there is nothing to compare; the check of r.ok() below reports it.
    if (r.ok() && !std::equal(magic.begin(), magic.end(), std::begin(kMagic))) {
        error = "not a game broadcast";
        return std::nullopt;
    }
    DiscoveryPayload out;
    out.protocol = r.ReadPackedUInt32();
    out.gameId = r.ReadString();
    out.port = r.ReadUInt16();
    out.tag = r.ReadString(kMaxTagBytes);
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    if (!r.atEnd()) {
        error = "bytes after the broadcast's fields";
        return std::nullopt;
    }
    if (out.port == 0) {
        error = "port 0";
        return std::nullopt;
    }
    return out;
}

}  // namespace net
