/*
 * Links a server, or a host with a player of its own, to its clients over ENet and mirrors the
 * server's objects on them. Poll drives it: transport events become connections, packets go
 * through SplitPacket to ServerMessage or ClientMessage, then overdue seats expire and changed
 * state goes out. A connection counts as a player once ServerHello accepts its Hello; a lost
 * player's seat and objects are held for a grace time and regained with the token. The listener
 * creates and destroys objects, while objects_ holds plain pointers, so an object must leave that
 * list before it dies.
 */
#include "net/Session.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <random>

#include "engine/Log.h"
#include "net/BehaviourTable.h"

namespace net {

namespace {

constexpr std::size_t kChannels = 2;
// The number in ENet's connect request: "C3D" and the transport's version. A peer that sends
// anything else is no game of ours and is refused before it says anything.
constexpr enet_uint32 kConnectMagic = 0x43334401u;
// ENet's disconnect data: why the other end went (a timeout gives 0: lost).
constexpr enet_uint32 kCodeLeft = 1;
// These codes travel over the network, so both ends must give a number the same meaning.
constexpr enet_uint32 kCodeRejected = 2;
constexpr enet_uint32 kCodeServerStopped = 3;

// Runs once per process, however many sessions there are. A failure is logged and not tried again,
// since call_once counts a normal return as done; the matching deinitialisation is registered only
// after success.
void InitialiseEnet() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) {
            engine::Log::Error("Net: ENet could not be initialised");
            return;
        }
        std::atexit(enet_deinitialize);
    });
}

bool SameToken(std::string_view a, std::string_view b) {
    // Compared in full whatever differs first: the time taken says nothing about the token.
    if (a.size() != b.size()) return false;
    // Equal bytes XOR to 0 and OR never clears a bit: 'a' against 'b' leaves 0x61 ^ 0x62 = 3 in
    // diff for good, so one mismatch anywhere makes the result false.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string PeerName(ConnectionId id) { return "connection " + std::to_string(id); }

}  // namespace

const char* ToString(DisconnectReason reason) {
    switch (reason) {
        case DisconnectReason::Left: return "left";
        case DisconnectReason::Lost: return "lost";
        case DisconnectReason::Rejected: return "rejected";
        case DisconnectReason::ConnectFailed: return "connect failed";
        case DisconnectReason::ServerStopped: return "server stopped";
    }
    return "?";
}

// Four 32-bit words of eight hex digits give 32 characters, within kMaxTokenBytes. Digits come
// lowest first: the word 0x1F adds "f1000000".
std::string RandomToken() {
    std::random_device device;
    std::string out;
    constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t word = device();
        for (int k = 0; k < 8; ++k) out += kHex[(word >> (4 * k)) & 0xFu];
    }
    return out;
}

// Without this, objects_ would keep a dangling pointer. Clients are not told from here;
// DestroyOwnedBy is what sends Destroy messages.
NetObject::~NetObject() {
    if (session_) session_->Forget(*this);
}

bool NetObject::isServer() const { return session_ && session_->isServer(); }
bool NetObject::isClient() const { return session_ && session_->isClient(); }

Session::Session(SessionListener& listener, SessionConfig config)
    : listener_(listener), config_(std::move(config)) {
    InitialiseEnet();
}

// With false the listener is not called from the destructor: the objects are let go, not
// destroyed.
Session::~Session() { Stop(false); }

// The host's own client lives in the same process and gets no Welcome, so its role is enough.
bool Session::clientConnected() const {
    if (role_ == Role::Host) return true;
    return role_ == Role::Client && welcomed_;
}

// Leaves out connections still without an accepted Hello as well as held seats; ServerHello adds
// the held ones itself when it looks for room.
int Session::remotePlayers() const {
    return static_cast<int>(std::count_if(remotes_.begin(), remotes_.end(),
                                          [](const auto& r) { return r->ready; }));
}

NetObject* Session::Find(std::uint32_t netId) const {
    for (NetObject* o : objects_)
        if (o->netId_ == netId) return o;
    return nullptr;
}

// Opens the socket but leaves role_ to the caller. A non-null host_ is what marks a session as
// running, here and in StartClient.
bool Session::Listen(std::uint16_t port, std::string& error) {
    if (host_) {
        error = "a session is running already";
        return false;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // A few peers more than seats, so that a third device is refused with a reason.
    const auto peers = static_cast<std::size_t>(config_.maxRemotePlayers) + 4;
    // With maxRemotePlayers at 1 this makes 5 peers. The last two zeros set no bandwidth limit.
    host_ = enet_host_create(&address, peers, kChannels, 0, 0);
    if (!host_) {
        error = "cannot listen on UDP port " + std::to_string(port) + " (in use?)";
        return false;
    }
    // Read back from ENet, not copied from the parameter: for port 0 the system picks a free one.
    boundPort_ = host_->address.port;
    return true;
}

bool Session::StartServer(std::uint16_t port, std::string& error) {
    if (!Listen(port, error)) return false;
    role_ = Role::Server;
    return true;
}

bool Session::StartHost(std::uint16_t port, std::string& error) {
    if (!Listen(port, error)) return false;
    role_ = Role::Host;
    selfId_ = kLocalConnection;
    // No Spawn is needed, as no client can be ready yet; later ones get this object through
    // SendSpawns. A null player leaves the host running without an object of its own.
    if (NetObject* player = listener_.CreatePlayer(kLocalConnection)) Adopt(*player, nextNetId_++, kLocalConnection, true);
    return true;
}

// Turns a running server into a host on the same socket, so its remote clients stay connected. In
// other roles it does nothing.
void Session::StartLocalClient() {
    if (role_ != Role::Server) return;
    role_ = Role::Host;
    selfId_ = kLocalConnection;
    if (NetObject* player = listener_.CreatePlayer(kLocalConnection)) Adopt(*player, nextNetId_++, kLocalConnection, true);
    // Clients already here learn of the host's player.
    for (const auto& r : remotes_) {
        if (!r->ready) continue;
        NetObject* o = objects_.back();
        NetWriter w;
        o->OnSerialize(w, true);
        Send(r->peer, Encode(Spawn{std::string(o->netClassName()), o->netId_, false, w.bytes()}));
    }
}

bool Session::StartClient(const std::string& address, std::uint16_t port, const std::string& resumeToken,
                          std::string& error) {
    if (host_) {
        error = "a session is running already";
        return false;
    }
    ENetAddress to{};
    // A numeric address is tried first; the name lookup, which can block, runs only when that
    // fails.
    if (enet_address_set_host_ip(&to, address.c_str()) != 0 && enet_address_set_host(&to, address.c_str()) != 0) {
        error = "no such address: '" + address + "'";
        return false;
    }
    to.port = port;
    // A null address means no incoming connections, and the one peer slot is for the server.
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host_) {
        error = "cannot open a UDP socket";
        return false;
    }
    server_ = enet_host_connect(host_, &to, kChannels, kConnectMagic);
    if (!server_) {
        // host_ has to be null again, or the next start would be refused as already running.
        enet_host_destroy(host_);
        host_ = nullptr;
        error = "cannot connect to " + address;
        return false;
    }
    // The 0 keeps ENet's default for the retry limit; the server sets the same times for its peers
    // in HandleConnect.
    enet_peer_timeout(server_, 0, config_.timeoutMinimumMs, config_.timeoutMaximumMs);
    role_ = Role::Client;
    welcomed_ = false;
    connectedTransport_ = false;
    // Kept until the transport connects, when HandleConnect puts it into the Hello. Returning true
    // below means only that the attempt has begun: OnClientConnected or OnClientDisconnected tells
    // how it went.
    askedToken_ = resumeToken;
    rejectReason_.clear();
    connectDeadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(config_.connectTimeoutSeconds));
    return true;
}

void Session::Close() {
    if (host_) {
        // Pushes out the disconnect notices Stop has just queued; destroying the host first would
        // lose them.
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
    host_ = nullptr;
    server_ = nullptr;
    // objects_ is left to the callers, which still have to release the objects. resumeToken_ is
    // not cleared either, so it outlasts a lost connection.
    remotes_.clear();
    held_.clear();
    role_ = Role::None;
    welcomed_ = false;
    connectedTransport_ = false;
    boundPort_ = 0;
}

void Session::Stop(bool destroyObjects) {
    if (!host_) return;
    if (role_ == Role::Client && server_) {
        enet_peer_disconnect(server_, kCodeLeft);
    } else {
        for (const auto& r : remotes_) enet_peer_disconnect(r->peer, kCodeServerStopped);
    }
    Close();
    // The list is emptied and session_ cleared before the listener is called, because
    // DestroyObject may delete the object, and its destructor would otherwise call Forget during
    // the loop.
    const std::vector<NetObject*> held = std::move(objects_);
    objects_.clear();
    for (NetObject* o : held) {
        o->session_ = nullptr;
        if (destroyObjects) listener_.DestroyObject(*o);
    }
}

// Takes the object off the list without deleting it or telling anyone. Its netId_ and owner_ keep
// their last values, so session_ is the field that says whether it is networked.
void Session::Forget(NetObject& object) {
    std::erase(objects_, &object);
    object.session_ = nullptr;
}

void Session::Adopt(NetObject& object, std::uint32_t netId, ConnectionId owner, bool localPlayer) {
    object.session_ = this;
    object.netId_ = netId;
    object.owner_ = owner;
    object.isLocalPlayer_ = localPlayer;
    // Older changes need no update of their own: the whole state goes out with the Spawn.
    object.dirtyBits_ = 0;
    objects_.push_back(&object);
}

void Session::DestroyOwnedBy(ConnectionId owner) {
    // Gathered first, because Forget erases from objects_ and would invalidate a loop running over
    // it.
    std::vector<NetObject*> gone;
    for (NetObject* o : objects_)
        if (o->owner_ == owner) gone.push_back(o);
    for (NetObject* o : gone) {
        const std::uint32_t id = o->netId_;
        // Forget comes before DestroyObject so that the list does not point at an object the
        // listener may have deleted.
        Forget(*o);
        for (const auto& r : remotes_)
            if (r->ready) Send(r->peer, Encode(Destroy{id}));
        listener_.DestroyObject(*o);
    }
}

// Null once HandleDisconnect has removed the peer, so callers must check before using the result.
Session::Remote* Session::RemoteOf(ENetPeer* peer) {
    for (const auto& r : remotes_)
        if (r->peer == peer) return r.get();
    return nullptr;
}

void Session::Send(ENetPeer* peer, std::span<const std::uint8_t> bytes) {
    if (!peer || bytes.empty()) return;
    // ENet copies the bytes, so the span may go away after the call. Reliable packets on one
    // channel arrive in the order sent, which is what puts a Welcome ahead of its Spawns.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return;
    // ENet owns a packet it has accepted; one it refused is still ours to free.
    if (enet_peer_send(peer, 0, packet) < 0) enet_packet_destroy(packet);
}

void Session::Drop(const std::string& from, const std::string& why) {
    engine::Log::Warning("Net: dropped a message from " + from + ": " + why);
}

// --- polling ---------------------------------------------------------------------------------------

void Session::Poll() {
    if (!host_) return;
    ENetEvent event;
    // host_ is tested on each round because a handler may end the session. The event limit keeps a
    // flood of packets from holding up the caller.
    for (int handled = 0; handled < config_.maxEventsPerPoll && host_; ++handled) {
        // A timeout of 0 makes this return at once when nothing is waiting.
        const int got = enet_host_service(host_, &event, 0);
        if (got <= 0) break;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: HandleConnect(event.peer, event.data); break;
            case ENET_EVENT_TYPE_DISCONNECT: HandleDisconnect(event.peer, event.data); break;
            case ENET_EVENT_TYPE_RECEIVE:
                HandlePacket(event.peer, {event.packet->data, event.packet->dataLength});
                // Freed after the handler returns, so message payloads are valid only during
                // HandlePacket and whatever it calls.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    if (!host_) return;
    // Also covers a server that accepts the connection but does not send a Welcome in time.
    if (role_ == Role::Client && !welcomed_ && Clock::now() > connectDeadline_) {
        EndClient(DisconnectReason::ConnectFailed, "no answer from the server");
        return;
    }
    // Seats go before state, so objects of an expired player are gone before updates are written.
    ExpireSeats();
    SendChangedState();
    // The callbacks in ExpireSeats may have stopped the session, hence the second look at host_.
    if (host_) enet_host_flush(host_);
}

void Session::HandleConnect(ENetPeer* peer, std::uint32_t data) {
    if (role_ == Role::Client) {
        if (peer != server_) return;
        connectedTransport_ = true;
        Send(server_, Encode(Hello{config_.gameId, config_.protocol, BehaviourTable::Digest(), askedToken_}));
        enet_host_flush(host_);
        return;
    }
    if (data != kConnectMagic) {
        engine::Log::Warning("Net: refused a connection that is not a game of ours");
        // ENet raises no disconnect event for this, which is fine as the peer has not been added
        // to remotes_.
        enet_peer_disconnect_now(peer, kCodeRejected);
        return;
    }
    enet_peer_timeout(peer, 0, config_.timeoutMinimumMs, config_.timeoutMaximumMs);
    // The new entry has no seat yet: id, token and ready are set by ServerHello.
    auto remote = std::make_unique<Remote>();
    remote->peer = peer;
    remotes_.push_back(std::move(remote));
}

void Session::HandleDisconnect(ENetPeer* peer, std::uint32_t data) {
    if (role_ == Role::Client) {
        if (peer != server_) return;
        server_ = nullptr;
        // The order matters. A stored reason or the reject code wins, then a connection that was
        // never made, then a deliberate end by the server; what remains is a loss.
        if (!rejectReason_.empty() || data == kCodeRejected)
            EndClient(DisconnectReason::Rejected, rejectReason_.empty() ? "refused by the server" : rejectReason_);
        else if (!connectedTransport_)
            EndClient(DisconnectReason::ConnectFailed, "no answer from the server");
        else if (data == kCodeServerStopped || data == kCodeLeft)
            EndClient(DisconnectReason::ServerStopped, "the host ended the game");
        else
            EndClient(DisconnectReason::Lost, "connection lost");
        return;
    }
    Remote* remote = RemoteOf(peer);
    if (!remote) return;
    // Copied out because the erase below frees the Remote.
    const bool ready = remote->ready;
    const ConnectionId id = remote->id;
    const std::string token = remote->token;
    std::erase_if(remotes_, [peer](const auto& r) { return r->peer == peer; });
    // A connection that was refused or had not been accepted holds no seat, so there is nothing to
    // keep or report.
    if (!ready) return;
    // Leaving on purpose gives up the seat at once; other codes, including the 0 of a timeout,
    // keep it for a return.
    if (data == kCodeLeft) {
        DestroyOwnedBy(id);
        listener_.OnServerDisconnected(id, DisconnectReason::Left);
        return;
    }
    // The objects stay in the game meanwhile. With graceSeconds at 30, a player lost at second 100
    // can come back until second 130.
    held_.push_back({id, token, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(config_.graceSeconds))});
    listener_.OnServerDisconnected(id, DisconnectReason::Lost);
}

void Session::ExpireSeats() {
    const auto now = Clock::now();
    while (host_) {
        // Searched afresh on each round, since the listener's callbacks may change held_ or stop
        // the session. A seat whose time equals now has expired.
        auto it = std::find_if(held_.begin(), held_.end(), [now](const HeldSeat& s) { return s.until <= now; });
        if (it == held_.end()) return;
        const ConnectionId id = it->id;
        held_.erase(it);
        DestroyOwnedBy(id);
        listener_.OnSeatExpired(id);
    }
}

void Session::EndClient(DisconnectReason reason, const std::string& detail) {
    // Everything is closed before the listener hears of it, so OnClientDisconnected finds no
    // session running and can start another.
    Close();
    const std::vector<NetObject*> mirrors = std::move(objects_);
    objects_.clear();
    for (NetObject* o : mirrors) {
        o->session_ = nullptr;
        listener_.DestroyObject(*o);
    }
    listener_.OnClientDisconnected(reason, detail);
}

void Session::HandlePacket(ENetPeer* peer, std::span<const std::uint8_t> bytes) {
    // On a server, packets from a peer without a Remote are ignored; a client has no remotes and
    // accepts packets from server_ alone.
    Remote* remote = role_ == Role::Client ? nullptr : RemoteOf(peer);
    if (role_ != Role::Client && !remote) return;
    if (role_ == Role::Client && peer != server_) return;
    const std::string from = remote ? PeerName(remote->id) : std::string("the server");
    const SplitResult split = SplitPacket(bytes);
    if (!split.error.empty()) {
        Drop(from, split.error);
        return;
    }
    for (const MessageView& m : split.messages) {
        if (!host_) return;  // a message before this one ended the session
        if (remote) {
            remote = RemoteOf(peer);  // a handler may have refused the peer
            if (!remote) return;
            ServerMessage(*remote, m);
        } else {
            ClientMessage(m);
        }
    }
}

// --- server side -----------------------------------------------------------------------------------

void Session::ServerMessage(Remote& from, const MessageView& m) {
    const std::string who = from.ready ? PeerName(from.id) : std::string("a connection that has not said hello");
    // Comes before the ready test because a Hello is the one message a connection may send without
    // a seat.
    if (m.kind == static_cast<std::uint16_t>(MessageKind::Hello)) {
        ServerHello(from, m.payload);
        return;
    }
    if (!from.ready) {
        Drop(who, KindName(m.kind) + " before its hello");
        return;
    }
    if (m.kind == static_cast<std::uint16_t>(MessageKind::Command)) {
        RunCommand(m.payload, from.id);
        return;
    }
    if (m.kind >= kFirstUserKind) {
        NetReader r(m.payload);
        listener_.OnMessage(from.id, m.kind, r);
        return;
    }
    if (m.kind >= static_cast<std::uint16_t>(MessageKind::Welcome) &&
        m.kind <= static_cast<std::uint16_t>(MessageKind::Destroy)) {
        Drop(who, "a " + KindName(m.kind) + " message is the server's to send");
        return;
    }
    // Reached by kind 0 and by 8 to 31, which lie between the session's own kinds and the game's.
    Drop(who, "unknown message kind " + std::to_string(m.kind));
}

void Session::Refuse(Remote& from, const std::string& reason) {
    engine::Log::Warning("Net: refused a client: " + reason);
    Send(from.peer, Encode(Reject{reason}));
    // Waits until the queued Reject has been delivered, where a plain disconnect would discard it.
    // The Remote stays listed until ENet reports the disconnect.
    enet_peer_disconnect_later(from.peer, kCodeRejected);
    from.ready = false;
}

void Session::ServerHello(Remote& from, std::span<const std::uint8_t> payload) {
    if (from.ready) {
        Drop(PeerName(from.id), "a second hello");
        return;
    }
    std::string error;
    const auto hello = DecodeHello(payload, error);
    if (!hello) {
        Drop("a new connection", "malformed hello: " + error);
        return;
    }
    // These checks run before a seat or object is touched, so a refusal here has nothing to undo.
    if (hello->gameId != config_.gameId) return Refuse(from, "this is not a " + config_.gameId + " game");
    if (hello->protocol != config_.protocol)
        return Refuse(from, "protocol " + std::to_string(hello->protocol) + " (this game speaks " +
                                std::to_string(config_.protocol) + ")");
    if (hello->behaviours != BehaviourTable::Digest()) return Refuse(from, "the game versions differ");

    bool resumed = false;
    if (!hello->resumeToken.empty()) {
        // The same player back before this server noticed that its old connection died (a
        // killed game started again at once): that connection is finished. Its seat is held
        // as for any lost connection, and taken back just below.
        for (const auto& r : remotes_) {
            if (r.get() == &from || !r->ready || !SameToken(r->token, hello->resumeToken)) continue;
            ENetPeer* old = r->peer;
            enet_peer_reset(old);  // no event follows a reset
            // Code 0 makes it a loss, so the seat goes into held_ and the listener hears of the
            // loss before the return.
            HandleDisconnect(old, 0);
            // The call has erased from remotes_, so the loop must not go on. The reference from
            // stays valid, because remotes_ holds pointers and only another entry was removed.
            break;
        }
        auto seat = std::find_if(held_.begin(), held_.end(),
                                 [&](const HeldSeat& s) { return SameToken(s.token, hello->resumeToken); });
        if (seat == held_.end()) return Refuse(from, "that game is over");
        // Keeping the old id means the player's objects, which stayed in objects_, still have the
        // right owner; no new one is created.
        from.id = seat->id;
        from.token = seat->token;
        held_.erase(seat);
        resumed = true;
    } else {
        // Held seats count too: with a limit of 1 and one lost player in grace, 0 + 1 >= 1 refuses
        // a stranger.
        if (remotePlayers() + heldSeats() >= config_.maxRemotePlayers) return Refuse(from, "the game is full");
        from.id = nextConnection_++;
        from.token = RandomToken();
        NetObject* player = listener_.CreatePlayer(from.id);
        if (!player) return Refuse(from, "no seat for another player");
        Adopt(*player, nextNetId_++, from.id, false);
        // Everyone else learns of the newcomer's object.
        for (const auto& r : remotes_) {
            if (!r->ready || r.get() == &from) continue;
            NetWriter w;
            player->OnSerialize(w, true);
            Send(r->peer, Encode(Spawn{std::string(player->netClassName()), player->netId_, false, w.bytes()}));
        }
    }
    from.ready = true;
    // Must be queued before the spawns, since a client drops a Spawn that comes ahead of its
    // Welcome.
    Send(from.peer, Encode(Welcome{from.id, from.token, resumed}));
    SendSpawns(from);
    listener_.OnServerConnected(from.id, resumed);
}

// Sends the receiver's own objects too, marked as yours by comparing owners. Dirty bits stay set,
// because other clients may still be waiting for those changes.
void Session::SendSpawns(Remote& to) {
    for (NetObject* o : objects_) {
        NetWriter w;
        o->OnSerialize(w, true);
        Send(to.peer, Encode(Spawn{std::string(o->netClassName()), o->netId_, o->owner_ == to.id, w.bytes()}));
    }
}

// A sender must own the target. Without a sender the command came from the server to a client, and
// ownership is not tested.
void Session::RunCommand(std::span<const std::uint8_t> payload, std::optional<ConnectionId> sender) {
    const std::string from = sender ? PeerName(*sender) : std::string("the server");
    std::string error;
    const auto command = DecodeCommandHeader(payload, error);
    if (!command) return Drop(from, "malformed command: " + error);
    const CommandEntry* entry = BehaviourTable::FindCommand(command->commandId);
    if (!entry) return Drop(from, "unknown command id " + std::to_string(command->commandId));
    NetObject* target = Find(command->netId);
    if (!target) return Drop(from, entry->name + " for object " + std::to_string(command->netId) + ", which does not exist");
    if (sender && target->owner_ != *sender)
        return Drop(from, entry->name + " for object " + std::to_string(command->netId) + ", which it does not own");
    // The invoker receives a plain NetObject, so the class has to match the one the command was
    // registered for before it is called.
    if (target->netClassName() != entry->className)
        return Drop(from, entry->name + " is a command of " + entry->className + ", not of " +
                              std::string(target->netClassName()));
    NetReader argument(command->argument);
    entry->invoker(*target, argument);
    // The invoker has already run, so these checks only log; it has to test the reader itself
    // before acting on an argument.
    if (!argument.ok()) return Drop(from, "malformed argument of " + entry->name + ": " + argument.error());
    if (!argument.atEnd())
        Drop(from, std::to_string(argument.remaining()) + " bytes after the argument of " + entry->name);
}

void Session::ServerCommand(Remote& from, std::span<const std::uint8_t> payload) { RunCommand(payload, from.id); }

void Session::SendChangedState() {
    if (!isServer()) return;
    for (NetObject* o : objects_) {
        if (o->dirtyBits_ == 0) continue;
        NetWriter w;
        const bool changed = o->OnSerialize(w, false);
        // Cleared after OnSerialize, which needs the bits to pick the changed part. Clearing
        // without a ready client loses nothing: newcomers receive the whole state.
        o->ClearAllDirtyBits();
        if (!changed) continue;
        // Encoded once and sent to each client alike, as a State holds nothing that depends on the
        // receiver.
        const auto message = Encode(State{o->netId_, w.bytes()});
        for (const auto& r : remotes_)
            if (r->ready) Send(r->peer, message);
    }
}

// --- client side -----------------------------------------------------------------------------------

void Session::ClientMessage(const MessageView& m) {
    const std::string from = "the server";
    switch (static_cast<MessageKind>(m.kind)) {
        case MessageKind::Welcome: {
            if (welcomed_) return Drop(from, "a second welcome");
            std::string error;
            const auto welcome = DecodeWelcome(m.payload, error);
            if (!welcome) return Drop(from, "malformed welcome: " + error);
            // Set before the callback, so the listener can already use SendToServer or SendCommand
            // inside it.
            welcomed_ = true;
            selfId_ = welcome->connection;
            resumeToken_ = welcome->resumeToken;
            listener_.OnClientConnected(selfId_, welcome->resumed);
            return;
        }
        case MessageKind::Reject: {
            std::string error;
            const auto reject = DecodeReject(m.payload, error);
            // Only remembered here. The disconnect that follows makes HandleDisconnect pass the
            // reason on through EndClient.
            rejectReason_ = reject ? reject->reason : "refused by the server";
            return;
        }
        case MessageKind::Spawn:
            if (!welcomed_) return Drop(from, "spawn before the welcome");
            return ClientSpawn(m.payload);
        case MessageKind::State:
            if (!welcomed_) return Drop(from, "state before the welcome");
            return ClientState(m.payload);
        case MessageKind::Destroy:
            if (!welcomed_) return Drop(from, "destroy before the welcome");
            return ClientDestroy(m.payload);
        case MessageKind::Command:
            // No server runs here: the command's invoker says so and does nothing.
            return RunCommand(m.payload, std::nullopt);
        case MessageKind::Hello: return Drop(from, "a hello is the client's to send");
    }
    if (m.kind >= kFirstUserKind) {
        if (!welcomed_) return Drop(from, KindName(m.kind) + " before the welcome");
        NetReader r(m.payload);
        // kNoConnection stands for the server as the sender.
        listener_.OnMessage(kNoConnection, m.kind, r);
        return;
    }
    Drop(from, "unknown message kind " + std::to_string(m.kind));
}

void Session::ClientSpawn(std::span<const std::uint8_t> payload) {
    const std::string from = "the server";
    std::string error;
    const auto spawn = DecodeSpawn(payload, error);
    if (!spawn) return Drop(from, "malformed spawn: " + error);
    if (Find(spawn->netId)) return Drop(from, "spawn of object " + std::to_string(spawn->netId) + ", which exists");
    NetObject* mirror = listener_.CreateMirror(spawn->className, spawn->netId, spawn->yours);
    if (!mirror) return Drop(from, "spawn of an unknown class '" + spawn->className + "'");
    // Adopted before its state is read, so OnDeserialize already sees the right id and owner.
    Adopt(*mirror, spawn->netId, spawn->yours ? selfId_ : kNoConnection, spawn->yours);
    NetReader r(spawn->state);
    const bool read = mirror->OnDeserialize(r, true);
    // Both are required: a reader that succeeds but leaves bytes behind does not agree with what
    // the server wrote.
    if (read && r.atEnd()) return;
    Drop(from, "malformed state of new object " + std::to_string(spawn->netId) + ": " +
                   (r.ok() ? std::string(read ? "bytes left over" : "unreadable") : r.error()));
    // An object without a valid first state is not kept; later State messages for its id are then
    // dropped as unknown.
    Forget(*mirror);
    listener_.DestroyObject(*mirror);
}

void Session::ClientState(std::span<const std::uint8_t> payload) {
    const std::string from = "the server";
    std::string error;
    const auto state = DecodeState(payload, error);
    if (!state) return Drop(from, "malformed state: " + error);
    NetObject* object = Find(state->netId);
    if (!object) return Drop(from, "state of object " + std::to_string(state->netId) + ", which does not exist");
    NetReader r(state->state);
    const bool read = object->OnDeserialize(r, false);
    if (read && r.atEnd()) return;
    // Unlike in ClientSpawn the object stays, and later updates can still reach it.
    Drop(from, "malformed state of object " + std::to_string(state->netId) + ": " +
                   (r.ok() ? std::string(read ? "bytes left over" : "unreadable") : r.error()));
}

void Session::ClientDestroy(std::span<const std::uint8_t> payload) {
    std::string error;
    const auto destroy = DecodeDestroy(payload, error);
    if (!destroy) return Drop("the server", "malformed destroy: " + error);
    NetObject* object = Find(destroy->netId);
    if (!object) return Drop("the server", "destroy of object " + std::to_string(destroy->netId) + ", which does not exist");
    Forget(*object);
    listener_.DestroyObject(*object);
}

// --- sending -----------------------------------------------------------------------------------------

bool Session::SendCommand(NetObject& from, std::vector<std::uint8_t> message, std::string_view name) {
    if (role_ != Role::Client || !welcomed_ || !server_) {
        engine::Log::Error("Net: " + std::string(name) + " not sent: not connected to a server");
        return false;
    }
    if (from.session_ != this || !from.isLocalPlayer_) {
        engine::Log::Error("Net: " + std::string(name) + " not sent: this client does not own object " +
                           std::to_string(from.netId_));
        return false;
    }
    // The size test guards the indexing. Bytes 2 and 3 hold the kind, low byte first, so Command
    // appears as 5, 0. SealMessage then fills in the length or refuses an oversized payload.
    if (message.size() < kHeaderBytes || message[2] != static_cast<std::uint8_t>(MessageKind::Command) ||
        message[3] != 0 || !SealMessage(message)) {
        engine::Log::Error("Net: " + std::string(name) + " not sent: not a command message");
        return false;
    }
    Send(server_, message);
    enet_host_flush(host_);  // a player's move goes out now, not at the next tick
    return true;
}

// The message must be sealed already. A player whose seat is merely held has no Remote, so nothing
// is sent or queued for it.
void Session::SendToClient(ConnectionId connection, std::span<const std::uint8_t> message) {
    for (const auto& r : remotes_)
        if (r->ready && r->id == connection) Send(r->peer, message);
}

// Reaches remote clients only; the host's own client is not among remotes_.
void Session::SendToAllClients(std::span<const std::uint8_t> message) {
    for (const auto& r : remotes_)
        if (r->ready) Send(r->peer, message);
}

void Session::SendToServer(std::span<const std::uint8_t> message) {
    // Does nothing before the Welcome or on a server, and the caller is not told.
    if (role_ == Role::Client && welcomed_) Send(server_, message);
}

}  // namespace net
