#pragma once
// The session layer's messages. A packet holds one or more messages, each
//   length   16-bit, the number of payload bytes after this four-byte header
//   kind     16-bit (MessageKind)
//   payload  `length` bytes, laid out per kind below
// Kinds below kFirstUserKind belong to the session layer; the game registers its own from there.
//
// Decoding is for bytes from outside: every decoder returns the message or none with a reason
// and reads nothing past the payload; a payload with bytes left over is malformed too.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/Wire.h"

namespace net {

inline constexpr std::size_t kHeaderBytes = 4;
inline constexpr std::size_t kMaxPayloadBytes = 1024;
inline constexpr std::size_t kMaxPacketBytes = 4096;
inline constexpr std::size_t kMaxMessagesPerPacket = 64;
inline constexpr std::size_t kMaxTokenBytes = 64;

enum class MessageKind : std::uint16_t {
    Hello = 1,    // client -> server, first message: who speaks, and a seat to resume
    Welcome = 2,  // server -> client: accepted; connection id and resume token
    Reject = 3,   // server -> client: refused, with a reason; the server then disconnects
    Spawn = 4,    // server -> client: a networked object and its whole state
    Command = 5,  // client -> server: a command for an object the client owns
    State = 6,    // server -> client: an object's changed state
    Destroy = 7,  // server -> client: an object is gone
};
inline constexpr std::uint16_t kFirstUserKind = 32;

[[nodiscard]] std::string KindName(std::uint16_t kind);

// One message of a packet; the payload points into the packet.
struct MessageView {
    std::uint16_t kind = 0;
    std::span<const std::uint8_t> payload;
};

struct SplitResult {
    std::vector<MessageView> messages;
    std::string error;  // empty when the whole packet is well-formed
};
// Splits a packet into its messages. A packet that is oversized, ends inside a message, holds an
// oversized message or too many of them is malformed as a whole: none of its messages is used.
[[nodiscard]] SplitResult SplitPacket(std::span<const std::uint8_t> packet);

// A message ready to send: the header with a zero length, then the payload; Seal fills in the
// length. Command messages are built this way by the game's objects.
class MessageBuilder {
public:
    explicit MessageBuilder(std::uint16_t kind);
    explicit MessageBuilder(MessageKind kind) : MessageBuilder(static_cast<std::uint16_t>(kind)) {}
    [[nodiscard]] NetWriter& writer() { return writer_; }
    // The finished message, or none when the payload is larger than a message may be.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> Seal();

private:
    NetWriter writer_;
};
// Fills in the length of a message built with a zero length (as commands are); false when the
// bytes are no message header or the payload is too large.
[[nodiscard]] bool SealMessage(std::vector<std::uint8_t>& message);

// --- payloads ------------------------------------------------------------------------------------

struct Hello {
    std::string gameId;
    std::uint32_t protocol = 0;
    std::uint32_t behaviours = 0;  // digest of the behaviour table (names and channels)
    std::string resumeToken;       // empty: a new seat
};
struct Welcome {
    std::uint32_t connection = 0;
    std::string resumeToken;
    bool resumed = false;
};
struct Reject {
    std::string reason;
};
struct Spawn {
    std::string className;
    std::uint32_t netId = 0;
    bool yours = false;  // the receiving client owns it: its local player
    std::vector<std::uint8_t> state;
};
struct Command {
    std::uint32_t commandId = 0;
    std::uint32_t netId = 0;
    std::span<const std::uint8_t> argument;
};
struct State {
    std::uint32_t netId = 0;
    std::vector<std::uint8_t> state;
};
struct Destroy {
    std::uint32_t netId = 0;
};

std::vector<std::uint8_t> Encode(const Hello& m);
std::vector<std::uint8_t> Encode(const Welcome& m);
std::vector<std::uint8_t> Encode(const Reject& m);
std::vector<std::uint8_t> Encode(const Spawn& m);
std::vector<std::uint8_t> Encode(const State& m);
std::vector<std::uint8_t> Encode(const Destroy& m);

// Each reads one payload; none with `error` set when it is malformed.
std::optional<Hello> DecodeHello(std::span<const std::uint8_t> payload, std::string& error);
std::optional<Welcome> DecodeWelcome(std::span<const std::uint8_t> payload, std::string& error);
std::optional<Reject> DecodeReject(std::span<const std::uint8_t> payload, std::string& error);
std::optional<Spawn> DecodeSpawn(std::span<const std::uint8_t> payload, std::string& error);
// The argument is left for the command's invoker to read.
std::optional<Command> DecodeCommandHeader(std::span<const std::uint8_t> payload, std::string& error);
std::optional<State> DecodeState(std::span<const std::uint8_t> payload, std::string& error);
std::optional<Destroy> DecodeDestroy(std::span<const std::uint8_t> payload, std::string& error);

}  // namespace net
