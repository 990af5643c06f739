#pragma once
// Our session layer over ENet (reliable, ordered channel 0). One Session is either
//   a host    a server together with this device's own client (connection 0), or
//   a server  without a client of its own (tools and tests), or
//   a client  connected to one server.
// The server makes a player object for each connection that says hello (through its listener),
// gives it an instance id and an owner, and keeps every client's copies current: the whole
// state when a client first gets the object, the changed part each network tick. Clients send
// commands for the objects they own; the server runs a command only for an object that the
// sending connection owns.
//
// Nothing here runs on its own: Poll() does all the receiving, delivering and sending, and is
// called on the main thread between frames. Everything from the network is outside input: a
// message that is malformed, truncated, oversized, of an unknown kind or command id, or names
// an object that does not exist (or that the sender does not own) is dropped with one warning
// line; the peer stays connected.
//
// A remote player whose connection is lost (not one that left) keeps its seat and its objects
// for `graceSeconds`: a client that says hello again with the resume token it was given takes
// them over. After the grace period the seat is gone.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/Messages.h"
#include "net/NetObject.h"

struct _ENetHost;
struct _ENetPeer;

namespace net {

enum class DisconnectReason {
    Left,          // the other end said goodbye
    Lost,          // timed out: the other end vanished
    Rejected,      // the server refused this client (reason given)
    ConnectFailed, // no server answered
    ServerStopped, // the server ended the session
};
[[nodiscard]] const char* ToString(DisconnectReason reason);

// What the session asks of the game and tells it. All calls come from within Poll() or from the
// Start/Stop calls, on the main thread.
class SessionListener {
public:
    virtual ~SessionListener() = default;
    // Server: the player object of a connection that joined (kLocalConnection for the host's
    // own). Null refuses the connection.
    virtual NetObject* CreatePlayer(ConnectionId connection) = 0;
    // Client: the copy of an object the server spawned; `yours` when this client owns it.
    virtual NetObject* CreateMirror(std::string_view className, std::uint32_t netId, bool yours) = 0;
    // An object the session no longer needs (its player left, the seat expired, the server
    // destroyed it). The session has forgotten it already.
    virtual void DestroyObject(NetObject& object) = 0;

    virtual void OnServerConnected(ConnectionId /*connection*/, bool /*resumed*/) {}
    virtual void OnServerDisconnected(ConnectionId /*connection*/, DisconnectReason /*reason*/) {}
    // A lost connection's seat was not taken back in time; its objects are gone.
    virtual void OnSeatExpired(ConnectionId /*connection*/) {}
    virtual void OnClientConnected(ConnectionId /*self*/, bool /*resumed*/) {}
    virtual void OnClientDisconnected(DisconnectReason /*reason*/, const std::string& /*detail*/) {}
    // A message of a kind from kFirstUserKind up (the game's own). On a server `from` is the
    // sender; on a client it is kNoConnection.
    virtual void OnMessage(ConnectionId /*from*/, std::uint16_t /*kind*/, NetReader& /*payload*/) {}
};

struct SessionConfig {
    std::string gameId = "checkers3d";
    std::uint32_t protocol = 1;
    int maxRemotePlayers = 1;
    double graceSeconds = 30.0;
    // ENet's own timeouts (milliseconds): a peer silent for this long is lost.
    std::uint32_t timeoutMinimumMs = 2000;
    std::uint32_t timeoutMaximumMs = 5000;
    double connectTimeoutSeconds = 5.0;
    // Events handled by one Poll at most; the rest wait for the next (a flood cannot hold a frame).
    int maxEventsPerPoll = 512;
};

class Session {
public:
    using Clock = std::chrono::steady_clock;

    Session(SessionListener& listener, SessionConfig config = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Listens on 0.0.0.0:port (0: any free port, see boundPort()) and, for a host, makes this
    // device's own player at once. False with a reason when the port cannot be bound.
    bool StartHost(std::uint16_t port, std::string& error);
    bool StartServer(std::uint16_t port, std::string& error);
    // A server started with StartServer becomes a host: this device's own player is made.
    void StartLocalClient();
    // Connects to address:port (a dotted IPv4 address or a host name). With a resume token, asks
    // for the seat that token was given for.
    bool StartClient(const std::string& address, std::uint16_t port, const std::string& resumeToken,
                     std::string& error);
    // Ends the session: peers are told goodbye (they see Left / ServerStopped). Every object is
    // handed to DestroyObject, or only let go when destroyObjects is false (the scene that holds
    // them is being torn down anyway). Safe to call twice.
    void Stop(bool destroyObjects = true);

    // Receives and delivers what arrived, expires held seats, sends changed state, flushes.
    void Poll();

    [[nodiscard]] bool active() const { return host_ != nullptr; }
    [[nodiscard]] bool isServer() const { return role_ == Role::Host || role_ == Role::Server; }
    [[nodiscard]] bool isClient() const { return role_ == Role::Host || role_ == Role::Client; }
    [[nodiscard]] bool isHost() const { return role_ == Role::Host; }
    // Client: the server welcomed us. Host: always (its client is local).
    [[nodiscard]] bool clientConnected() const;
    [[nodiscard]] std::uint16_t boundPort() const { return boundPort_; }
    // Client: our connection id at the server and the token that takes our seat back.
    [[nodiscard]] ConnectionId connection() const { return selfId_; }
    [[nodiscard]] const std::string& resumeToken() const { return resumeToken_; }
    // Server: remote players connected now, and seats held for lost ones.
    [[nodiscard]] int remotePlayers() const;
    [[nodiscard]] int heldSeats() const { return static_cast<int>(held_.size()); }

    [[nodiscard]] NetObject* Find(std::uint32_t netId) const;
    [[nodiscard]] const std::vector<NetObject*>& objects() const { return objects_; }

    // Client: sends a command message (header with length 0 and kind 5, as built by the
    // object) to the server, for an object this client owns. False (with an error log line)
    // otherwise. `name` is for diagnostics.
    bool SendCommand(NetObject& from, std::vector<std::uint8_t> message, std::string_view name);
    // The game's own messages (kinds from kFirstUserKind), sealed by MessageBuilder.
    void SendToClient(ConnectionId connection, std::span<const std::uint8_t> message);
    void SendToAllClients(std::span<const std::uint8_t> message);
    void SendToServer(std::span<const std::uint8_t> message);

    // Called by NetObject's destructor.
    void Forget(NetObject& object);

private:
    enum class Role { None, Host, Server, Client };
    struct Remote {
        _ENetPeer* peer = nullptr;
        ConnectionId id = 0;
        bool ready = false;  // said hello and was welcomed
        std::string token;
    };
    struct HeldSeat {
        ConnectionId id = 0;
        std::string token;
        Clock::time_point until;
    };

    bool Listen(std::uint16_t port, std::string& error);
    void HandleConnect(_ENetPeer* peer, std::uint32_t data);
    void HandleDisconnect(_ENetPeer* peer, std::uint32_t data);
    void HandlePacket(_ENetPeer* peer, std::span<const std::uint8_t> bytes);
    void ServerMessage(Remote& from, const MessageView& m);
    void ClientMessage(const MessageView& m);
    void ServerHello(Remote& from, std::span<const std::uint8_t> payload);
    void ServerCommand(Remote& from, std::span<const std::uint8_t> payload);
    void RunCommand(std::span<const std::uint8_t> payload, std::optional<ConnectionId> sender);
    void ClientSpawn(std::span<const std::uint8_t> payload);
    void ClientState(std::span<const std::uint8_t> payload);
    void ClientDestroy(std::span<const std::uint8_t> payload);
    void Refuse(Remote& from, const std::string& reason);
    void Adopt(NetObject& object, std::uint32_t netId, ConnectionId owner, bool localPlayer);
    void DestroyOwnedBy(ConnectionId owner);
    void SendSpawns(Remote& to);
    void SendChangedState();
    void ExpireSeats();
    void Send(_ENetPeer* peer, std::span<const std::uint8_t> bytes);
    void Drop(const std::string& from, const std::string& why);
    Remote* RemoteOf(_ENetPeer* peer);
    void EndClient(DisconnectReason reason, const std::string& detail);
    void Close();

    SessionListener& listener_;
    SessionConfig config_;
    Role role_ = Role::None;
    _ENetHost* host_ = nullptr;
    std::uint16_t boundPort_ = 0;
    std::vector<NetObject*> objects_;
    std::uint32_t nextNetId_ = 1;

    // server
    std::vector<std::unique_ptr<Remote>> remotes_;
    std::vector<HeldSeat> held_;
    ConnectionId nextConnection_ = 1;

    // client
    _ENetPeer* server_ = nullptr;
    bool welcomed_ = false;
    bool connectedTransport_ = false;
    Clock::time_point connectDeadline_{};
    ConnectionId selfId_ = kNoConnection;
    std::string resumeToken_;
    std::string askedToken_;
    std::string rejectReason_;
};

// A fresh random token (hex), for resume seats and the like.
[[nodiscard]] std::string RandomToken();

}  // namespace net
