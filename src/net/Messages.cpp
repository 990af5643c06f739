/*
 * Turns packets into messages and messages into bytes. On the way in, SplitPacket cuts a packet
 * into views of kind and payload, and the decoder for that kind makes a struct of the payload or
 * gives a reason why not. On the way out, Encode goes through Build and MessageBuilder, which
 * write a zero length first and let SealMessage patch in the real one. The fields carry no labels,
 * so an encoder and its decoder must keep the same order. SplitPacket's views and a decoded
 * Command's argument point into the caller's bytes, which must outlive them.
 */
#include "net/Messages.h"

#include <cassert>

namespace net {

namespace {

constexpr std::size_t kMaxClassNameBytes = 32;

// Reads a whole payload with `read`; the reader must end exactly at the payload's end.
template <class T, class ReadFn>
std::optional<T> DecodeWith(std::span<const std::uint8_t> payload, std::string& error, ReadFn&& read) {
    NetReader r(payload);
    T out = read(r);
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    // Tested after ok, so a failed read is reported as itself. A three-byte payload whose fields
    // end after one byte is refused with 2 bytes remaining.
    if (!r.atEnd()) {
        error = std::to_string(r.remaining()) + " bytes after the message's fields";
        return std::nullopt;
    }
    return out;
}

// An oversized payload trips the assert in a debug build; with NDEBUG it yields an empty vector,
// which Session::Send skips.
template <class WriteFn>
std::vector<std::uint8_t> Build(MessageKind kind, WriteFn&& write) {
    MessageBuilder b(kind);
    write(b.writer());
    auto sealed = b.Seal();
    assert(sealed && "the session layer's own messages always fit");
    return sealed ? std::move(*sealed) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> CopyOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

// The enum has a fixed underlying type, so the cast is defined for every 16-bit value; unlisted
// ones fall out of the switch, and 40 becomes "kind 40".
std::string KindName(std::uint16_t kind) {
    switch (static_cast<MessageKind>(kind)) {
        case MessageKind::Hello: return "hello";
        case MessageKind::Welcome: return "welcome";
        case MessageKind::Reject: return "reject";
        case MessageKind::Spawn: return "spawn";
        case MessageKind::Command: return "command";
        case MessageKind::State: return "state";
        case MessageKind::Destroy: return "destroy";
    }
    return "kind " + std::to_string(kind);
}

SplitResult SplitPacket(std::span<const std::uint8_t> packet) {
    SplitResult out;
    if (packet.size() > kMaxPacketBytes) {
        out.error = "packet of " + std::to_string(packet.size()) + " bytes (at most " +
                    std::to_string(kMaxPacketBytes) + ")";
        return out;
    }
    if (packet.empty()) {
        out.error = "empty packet";
        return out;
    }
    NetReader r(packet);
    while (!r.atEnd()) {
        // Checked while bytes remain, so exactly 64 messages pass and a 65th refuses the packet.
        if (out.messages.size() == kMaxMessagesPerPacket) {
            out.error = "more than " + std::to_string(kMaxMessagesPerPacket) + " messages in one packet";
            out.messages.clear();
            return out;
        }
        const std::uint16_t length = r.ReadUInt16();
        const std::uint16_t kind = r.ReadUInt16();
        // A cut-off header leaves no usable length, so it skips this test and is reported by the
        // next one.
        if (r.ok() && length > kMaxPayloadBytes) {
            out.error = "message of " + std::to_string(length) + " bytes (at most " +
                        std::to_string(kMaxPayloadBytes) + ")";
            out.messages.clear();
            return out;
        }
        const auto payload = r.ReadBytes(length);
        if (!r.ok()) {
            out.error = "packet ends inside a message (" + r.error() + ")";
            out.messages.clear();
            return out;
        }
        out.messages.push_back({kind, payload});
    }
    return out;
}

MessageBuilder::MessageBuilder(std::uint16_t kind) {
    writer_.WriteUInt16(0);
    writer_.WriteUInt16(kind);
}

std::optional<std::vector<std::uint8_t>> MessageBuilder::Seal() {
    std::vector<std::uint8_t> bytes = std::move(writer_.bytes());
    if (!SealMessage(bytes)) return std::nullopt;
    return bytes;
}

bool SealMessage(std::vector<std::uint8_t>& message) {
    if (message.size() < kHeaderBytes) return false;
    const std::size_t payload = message.size() - kHeaderBytes;
    if (payload > kMaxPayloadBytes) return false;
    // Low byte first: a 304-byte message has a payload of 300, 0x012C, and starts with 0x2C, 0x01.
    // The length comes from the size alone, so sealing twice gives the same bytes.
    message[0] = static_cast<std::uint8_t>(payload & 0xFFu);
    message[1] = static_cast<std::uint8_t>(payload >> 8);
    return true;
}

// --- payloads ------------------------------------------------------------------------------------

std::vector<std::uint8_t> Encode(const Hello& m) {
    return Build(MessageKind::Hello, [&](NetWriter& w) {
        w.WriteString(m.gameId);
        w.WritePackedUInt32(m.protocol);
        w.WritePackedUInt32(m.behaviours);
        w.WriteString(m.resumeToken);
    });
}

std::optional<Hello> DecodeHello(std::span<const std::uint8_t> payload, std::string& error) {
    return DecodeWith<Hello>(payload, error, [](NetReader& r) {
        Hello m;
        m.gameId = r.ReadString();
        m.protocol = r.ReadPackedUInt32();
        m.behaviours = r.ReadPackedUInt32();
        m.resumeToken = r.ReadString(kMaxTokenBytes);
        return m;
    });
}

std::vector<std::uint8_t> Encode(const Welcome& m) {
    return Build(MessageKind::Welcome, [&](NetWriter& w) {
        w.WritePackedUInt32(m.connection);
        w.WriteString(m.resumeToken);
        w.WriteByte(m.resumed ? 1 : 0);
    });
}

std::optional<Welcome> DecodeWelcome(std::span<const std::uint8_t> payload, std::string& error) {
    return DecodeWith<Welcome>(payload, error, [](NetReader& r) {
        Welcome m;
        m.connection = r.ReadPackedUInt32();
        m.resumeToken = r.ReadString(kMaxTokenBytes);
        const std::uint8_t resumed = r.ReadByte();
        // Fail turns the flag into a decoding error, so DecodeWith returns none for a byte of 2 or
        // more.
        if (resumed > 1) r.Fail("resumed flag " + std::to_string(resumed));
        m.resumed = resumed == 1;
        return m;
    });
}

std::vector<std::uint8_t> Encode(const Reject& m) {
    return Build(MessageKind::Reject, [&](NetWriter& w) { w.WriteString(m.reason); });
}

std::optional<Reject> DecodeReject(std::span<const std::uint8_t> payload, std::string& error) {
    return DecodeWith<Reject>(payload, error, [](NetReader& r) { return Reject{r.ReadString()}; });
}

std::vector<std::uint8_t> Encode(const Spawn& m) {
    return Build(MessageKind::Spawn, [&](NetWriter& w) {
        w.WriteString(m.className);
        w.WritePackedUInt32(m.netId);
        w.WriteByte(m.yours ? 1 : 0);
        w.WriteBytes(m.state);
    });
}

std::optional<Spawn> DecodeSpawn(std::span<const std::uint8_t> payload, std::string& error) {
    // DecodeWith would refuse the state as bytes left over, since it has no length of its own and
    // runs to the payload's end; hence the reader is checked by hand.
    NetReader r(payload);
    Spawn m;
    m.className = r.ReadString(kMaxClassNameBytes);
    m.netId = r.ReadPackedUInt32();
    const std::uint8_t yours = r.ReadByte();
    if (yours > 1) r.Fail("ownership flag " + std::to_string(yours));
    // 0 is the id of an object no session has adopted. The ok test comes first because a failed
    // read may not have produced an id at all.
    if (r.ok() && m.netId == 0) r.Fail("instance id 0");
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    m.yours = yours == 1;
    m.state = CopyOf(r.rest());  // the object's whole state: its own reader checks it
    return m;
}

std::optional<Command> DecodeCommandHeader(std::span<const std::uint8_t> payload, std::string& error) {
    NetReader r(payload);
    Command m;
    m.commandId = r.ReadPackedUInt32();
    m.netId = r.ReadPackedUInt32();
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    // Not copied, unlike the state of a Spawn: the command has to be run while the packet is still
    // there.
    m.argument = r.rest();
    return m;
}

std::vector<std::uint8_t> Encode(const State& m) {
    return Build(MessageKind::State, [&](NetWriter& w) {
        w.WritePackedUInt32(m.netId);
        w.WriteBytes(m.state);
    });
}

std::optional<State> DecodeState(std::span<const std::uint8_t> payload, std::string& error) {
    NetReader r(payload);
    State m;
    // Id 0 is not refused here; ClientState drops it, as no spawned object can have it.
    m.netId = r.ReadPackedUInt32();
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    m.state = CopyOf(r.rest());
    return m;
}

std::vector<std::uint8_t> Encode(const Destroy& m) {
    return Build(MessageKind::Destroy, [&](NetWriter& w) { w.WritePackedUInt32(m.netId); });
}

std::optional<Destroy> DecodeDestroy(std::span<const std::uint8_t> payload, std::string& error) {
    return DecodeWith<Destroy>(payload, error, [](NetReader& r) { return Destroy{r.ReadPackedUInt32()}; });
}

}  // namespace net
