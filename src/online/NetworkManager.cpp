/*
 * Ties one net::Session to the life of a scene component. The session is made on first use, polled
 * by a between-frames hook from awake to onDestroy, and reports back through the listener
 * overrides near the end, which make players, pass news to the subscriber lists and route messages
 * by kind. A successful create answer flows through OnMatchCreate into StartHost; matchInfo then
 * drives the keep-alives in update and the farewell to the service. A file-wide registry lets the
 * static Shutdown reach each manager.
 */
#include "online/NetworkManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "online/NetworkBehaviour.h"
#include "online/NetworkDiscovery.h"
#include "online/NetworkMatch.h"

namespace c3d::online {

namespace {

// Non-owning pointers: awake adds the manager and onDestroy erases it. The function-local static
// is built at the first call, so it does not depend on initialisation order between source files.
std::vector<NetworkManager*>& Managers() {
    static std::vector<NetworkManager*> all;
    return all;
}

// Requests sent while a scene is being left: nobody waits for their answers, so they go
// through a client that lives as long as the program (one per service address).
net::MatchmakingClient& Farewells(const std::string& address) {
    static std::map<std::string, std::unique_ptr<net::MatchmakingClient>> clients;
    auto& c = clients[address];
    if (!c) c = std::make_unique<net::MatchmakingClient>(address);
    return *c;
}

}  // namespace

void NetworkManager::awake() {
    Managers().push_back(this);
    // The hook captures this, so onDestroy has to remove it. It looks at session_ on each run
    // because the session may be made long after awake.
    hook_ = engine().AddBetweenFramesHook([this] {
        if (session_) session_->Poll();
    });
}

void NetworkManager::onDestroy() {
    engine().RemoveBetweenFramesHook(hook_);
    std::erase(Managers(), this);
    SayGoodbyeToService();
    // The scene that holds the player objects is going: they need not be removed one by one.
    if (session_) session_->Stop(false);
}

// Ends or leaves the match at the service, depending on the seat held. Without a match, a token or
// a service address there is nothing to say.
void NetworkManager::SayGoodbyeToService() {
    if (!matchInfo || matchInfo->token.empty() || matchmakerAddress.empty()) return;
    const bool hosted = matchInfo->nodeId == 0;
    net::MatchmakingClient& farewell = Farewells(matchmakerAddress);
    // Node 0 is treated as the host and takes the whole match down; node 3, say, drops only its
    // own connection. The callbacks capture nothing because the answer may come after this manager
    // is gone.
    if (hosted) farewell.DestroyMatch(matchInfo->networkId, matchInfo->token, [](bool, const std::string&) {});
    else farewell.DropConnection(matchInfo->networkId, matchInfo->nodeId, matchInfo->token, [](bool, const std::string&) {});
    matchInfo.reset();
}

void NetworkManager::update() {
    // A hosted match stays open at the service while its host keeps saying so.
    if (!isHosting() || !matchInfo || matchInfo->token.empty() || !matchMaker) return;
    // Counted from now rather than from the missed deadline, so a long stall costs one request,
    // not a burst. At 15 s, a keep-alive sent at 40.0 puts the next at 55.0.
    const double now = engine().time().time;
    if (now < nextKeepAlive_) return;
    nextKeepAlive_ = now + keepAliveSeconds;
    matchMaker->KeepAlive(matchInfo->networkId, matchInfo->token, [](bool ok, const std::string& info) {
        if (!ok) engine::Log::Warning("Keep-alive of the match failed: " + info);
    });
}

// sessionConfig is handed over only when the session is made; values set after that are not passed
// on. The same object then serves later starts and stops.
net::Session& NetworkManager::EnsureSession() {
    if (!session_) {
        net::SessionListener& listener = *this;  // the session's questions come to this manager
        session_ = std::make_unique<net::Session>(listener, sessionConfig);
    }
    return *session_;
}

bool NetworkManager::ListenServer(std::uint16_t port) {
    net::Session& s = EnsureSession();
    // An active session is left as it is: a running server counts as success whatever its port,
    // and a running client gives false without setting lastError_.
    if (s.active()) return s.isServer();
    if (!s.StartServer(port, lastError_)) {
        engine::Log::Error("Net: " + lastError_);
        return false;
    }
    return true;
}

bool NetworkManager::StartHost() {
    net::Session& s = EnsureSession();
    // A server opened earlier by ListenServer only needs this device's client added. Otherwise
    // server and client start together on networkPort.
    if (s.active() && s.isServer() && !s.isHost()) {
        s.StartLocalClient();
    } else if (!s.StartHost(networkPort, lastError_)) {
        engine::Log::Error("Net: " + lastError_);
        return false;
    }
    // The first keep-alive waits a full interval. It is set before the callbacks, and OnStartHost
    // runs before OnClientConnect, so hosting set-up comes before the host's own player is
    // greeted.
    nextKeepAlive_ = engine().time().time + keepAliveSeconds;
    OnStartHost();
    OnClientConnect(net::kLocalConnection);
    return true;
}

bool NetworkManager::StartClient() {
    net::Session& s = EnsureSession();
    // Forgets the previous attempt, so lastDisconnect() is empty until this one ends.
    lastDisconnect_.reset();
    lastDetail_.clear();
    if (!s.StartClient(networkAddress, networkPort, resumeToken, lastError_)) {
        engine::Log::Error("Net: " + lastError_);
        return false;
    }
    return true;
}

void NetworkManager::StopHost() {
    if (session_ && session_->isServer()) session_->Stop();
}

// Does nothing on a server, so the base OnClientDisconnect can call it without ending a hosted
// game.
void NetworkManager::StopClient() {
    if (session_ && session_->active() && !session_->isServer()) session_->Stop();
}

void NetworkManager::StartMatchMaker() {
    if (matchMaker) return;
    // A NetworkMatch already on the object is reused with its own serviceAddress; only one added
    // here takes matchmakerAddress.
    matchMaker = gameObject().GetComponent<NetworkMatch>();
    if (!matchMaker) {
        matchMaker = &gameObject().AddComponent<NetworkMatch>();
        matchMaker->serviceAddress = matchmakerAddress;
    }
}

void NetworkManager::StopMatchMaker() {
    if (!matchMaker) return;
    gameObject().RemoveComponent(*matchMaker);
    matchMaker = nullptr;
}

void NetworkManager::CreateMatch(const std::string& name, int size) {
    StartMatchMaker();
    matchMaker->CreateMatch(name, size, true, "", networkPort,
                            [this](bool ok, const std::string& info, const auto& m) { OnMatchCreate(ok, info, m); });
}

void NetworkManager::DestroyMatch() {
    StartMatchMaker();
    auto done = [this](bool ok, const std::string& info) { OnDestroyMatch(ok, info); };
    // Queued instead of called directly, so OnDestroyMatch runs from a later delivery, as it does
    // for a real answer.
    if (!matchInfo) return matchMaker->FailLater(done, "no current match");
    matchMaker->DestroyMatch(matchInfo->networkId, matchInfo->token, done);
}

void NetworkManager::Shutdown() {
    // Walks a copy, because a manager added to or erased from the registry while sessions stop
    // would invalidate iterators into the live vector.
    for (NetworkManager* m : std::vector<NetworkManager*>(Managers()))
        if (m->session_) m->session_->Stop();
    NetworkDiscovery::StopAll();
}

// One handler per kind: registering a kind again replaces the earlier handler.
void NetworkManager::RegisterHandler(std::uint16_t kind, std::function<void(net::ConnectionId, net::NetReader&)> handler) {
    handlers_[kind] = std::move(handler);
}

// --- the overridable moments ---------------------------------------------------------------------

void NetworkManager::OnClientConnect(net::ConnectionId) {}
void NetworkManager::OnClientDisconnect(net::ConnectionId) { StopClient(); }
void NetworkManager::OnStartHost() {}

void NetworkManager::OnMatchCreate(bool success, const std::string&, const std::optional<net::MatchDescription>& match) {
    if (!success || !match) return;
    // Stored before hosting starts, so an overridden OnStartHost can already read the match.
    matchInfo = match;
    (void)StartHost();
}

// Forgets the match even when the request failed, which also ends its keep-alives.
void NetworkManager::OnDestroyMatch(bool, const std::string&) { matchInfo.reset(); }

// --- the session's questions and news ------------------------------------------------------------

net::NetObject* NetworkManager::SpawnFromPrefab() {
    if (!playerPrefab) {
        engine::Log::Error("NetworkManager: no player template is set");
        return nullptr;
    }
    engine::GameObject& player = scene().Instantiate(*playerPrefab);
    player.setName(playerPrefab->name());
    player.SetActive(true);  // the template is kept inactive so that no search finds it
    auto* behaviour = player.GetComponent<NetworkBehaviour>();
    if (!behaviour) {
        engine::Log::Error("NetworkManager: the player template carries no networked component");
        // behaviour is null here, so the shared return below reports the failure once the useless
        // copy is removed.
        scene().DestroyImmediate(player);
    }
    return behaviour;
}

net::NetObject* NetworkManager::CreatePlayer(net::ConnectionId) { return SpawnFromPrefab(); }

net::NetObject* NetworkManager::CreateMirror(std::string_view className, std::uint32_t, bool) {
    // The template's class is checked before anything is instantiated, so an unknown class name
    // gives null and leaves no object in the scene.
    auto* prototype = playerPrefab ? playerPrefab->GetComponent<NetworkBehaviour>() : nullptr;
    if (!prototype || prototype->netClassName() != className) return nullptr;
    return SpawnFromPrefab();
}

void NetworkManager::DestroyObject(net::NetObject& object) {
    // The whole game object goes, not just its networked component, since SpawnFromPrefab made one
    // object per player.
    if (auto* behaviour = dynamic_cast<NetworkBehaviour*>(&object)) scene().Destroy(behaviour->gameObject());
}

void NetworkManager::OnServerConnected(net::ConnectionId connection, bool resumed) {
    for (const auto& f : onServerConnect) f(connection, resumed);
}

void NetworkManager::OnServerDisconnected(net::ConnectionId connection, net::DisconnectReason reason) {
    for (const auto& f : onServerDisconnect) f(connection, reason);
}

void NetworkManager::OnSeatExpired(net::ConnectionId connection) {
    for (const auto& f : onSeatExpired) f(connection);
}

void NetworkManager::OnClientConnected(net::ConnectionId self, bool) { OnClientConnect(self); }

void NetworkManager::OnClientDisconnected(net::DisconnectReason reason, const std::string& detail) {
    lastDisconnect_ = reason;
    lastDetail_ = detail;
    // Copied before the overridable moment runs, so changes to the list made there or by a watcher
    // do not disturb the loop. The reason and detail are stored first, so both can read them.
    const auto watchers = onClientDisconnected;
    OnClientDisconnect(session_ ? session_->connection() : net::kNoConnection);
    for (const auto& f : watchers) f(reason, detail);
}

void NetworkManager::OnMessage(net::ConnectionId from, std::uint16_t kind, net::NetReader& payload) {
    const auto it = handlers_.find(kind);
    if (it == handlers_.end()) {
        engine::Log::Warning("Net: dropped a message of unknown kind " + std::to_string(kind));
        return;
    }
    it->second(from, payload);
}

}  // namespace c3d::online
