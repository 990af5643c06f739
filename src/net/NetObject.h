#pragma once
// The networked half of an object the session layer replicates (the game's player objects).
// The session gives each one a network instance id and an owner, and sends its state: the
// whole state when a client first receives it, then the changed part each network tick while
// change bits are set. A client's copy reads what the server's copy wrote.
//
// Main thread only. An object that is destroyed leaves its session by itself; a session that
// ends lets go of its objects (they stay, no longer networked).
#include <cstdint>
#include <string_view>

#include "net/Wire.h"

namespace net {

class Session;

using ConnectionId = std::uint32_t;
// The host's own client: its objects are on the server and are its local players.
inline constexpr ConnectionId kLocalConnection = 0;
// Owner of an object on a client that the client does not own.
inline constexpr ConnectionId kNoConnection = 0xFFFFFFFFu;

class NetObject {
public:
    NetObject() = default;
    NetObject(const NetObject&) : NetObject() {}  // a copy is a new object, not yet networked
    NetObject& operator=(const NetObject&) = delete;
    virtual ~NetObject();

    // The class name both ends agree on (commands are registered per class).
    [[nodiscard]] virtual std::string_view netClassName() const = 0;
    // Writes the whole state (initialState) or the changed part. Returns whether anything
    // changed; a change update with no change bits writes only what says so and returns false.
    virtual bool OnSerialize(NetWriter& writer, bool initialState) = 0;
    // Reads what OnSerialize wrote. Returns false when the bytes are malformed; the session then
    // drops the message. It must not act on anything it has not read whole.
    virtual bool OnDeserialize(NetReader& reader, bool initialState) = 0;

    [[nodiscard]] Session* session() const { return session_; }
    [[nodiscard]] std::uint32_t netId() const { return netId_; }
    [[nodiscard]] ConnectionId owner() const { return owner_; }
    // The object lives in this device's server (the host's objects, all of them).
    [[nodiscard]] bool isServer() const;
    // This device runs a client (the host does too).
    [[nodiscard]] bool isClient() const;
    // This device owns the object: it reads this device's input.
    [[nodiscard]] bool isLocalPlayer() const { return session_ && isLocalPlayer_; }

    [[nodiscard]] std::uint32_t syncVarDirtyBits() const { return dirtyBits_; }
    void SetDirtyBit(std::uint32_t bits) { dirtyBits_ |= bits; }
    void ClearAllDirtyBits() { dirtyBits_ = 0; }

private:
    friend class Session;
    Session* session_ = nullptr;
    std::uint32_t netId_ = 0;
    ConnectionId owner_ = kNoConnection;
    bool isLocalPlayer_ = false;
    std::uint32_t dirtyBits_ = 0;
};

}  // namespace net
