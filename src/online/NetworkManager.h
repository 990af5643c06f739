#pragma once
// The session manager: the component that runs this device's network session (net::Session)
// in a scene. It makes the player objects from its player template, hosts (a server with this
// device's own client) or joins, keeps its matchmaking client on its own object, keeps a hosted
// match alive at the matchmaking service, and tells the game what happened through a few
// overridable moments. Everything is delivered between frames on the main thread.
//
// A scene has one. Leaving the scene ends its session (the other device is told) and, when it
// hosted or joined a match through the service, ends or leaves that match there too.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "net/MatchmakingClient.h"
#include "net/Session.h"

namespace engine {
class GameObject;
}

namespace c3d::online {

class NetworkMatch;

class NetworkManager : public engine::Component, protected net::SessionListener {
public:
    // --- set in the scene ---------------------------------------------------------------------
    engine::GameObject* playerPrefab = nullptr;  // inactive template carrying a NetworkBehaviour
    std::string networkAddress = "127.0.0.1";    // where StartClient connects
    std::uint16_t networkPort = 9000;            // where StartClient connects and hosts listen
    std::string matchmakerAddress;               // the matchmaking service; empty: none
    net::SessionConfig sessionConfig;
    double keepAliveSeconds = 15.0;              // a hosted match's keep-alive at the service

    // The match this device created or joined through the service (none for a local game).
    std::optional<net::MatchDescription> matchInfo;
    // The seat to ask for at the next StartClient (a game to resume); empty: a new seat.
    std::string resumeToken;
    // The matchmaking client on this object (StartMatchMaker), or null.
    NetworkMatch* matchMaker = nullptr;

    // Hosts: a server on networkPort and this device's own client; OnStartHost follows.
    bool StartHost();
    // The server's listen on `port` (before StartHost, which then adds this device's client).
    bool ListenServer(std::uint16_t port);
    // Joins networkAddress:networkPort; OnClientConnect follows once the host has welcomed us,
    // OnClientDisconnect if it never does.
    bool StartClient();
    void StopHost();
    void StopClient();
    void StartMatchMaker();
    void StopMatchMaker();
    // The manager's own requests at the service; their answers go to OnMatchCreate and
    // OnDestroyMatch.
    void CreateMatch(const std::string& name, int size);
    void DestroyMatch();
    // Ends every session and local-network discovery of the run.
    static void Shutdown();

    [[nodiscard]] net::Session* session() const { return session_.get(); }
    [[nodiscard]] bool isNetworkActive() const { return session_ && session_->active(); }
    [[nodiscard]] bool isHosting() const { return isNetworkActive() && session_->isHost(); }
    // Why the last client session ended, and the server's words for it.
    [[nodiscard]] std::optional<net::DisconnectReason> lastDisconnect() const { return lastDisconnect_; }
    [[nodiscard]] const std::string& lastDisconnectDetail() const { return lastDetail_; }
    [[nodiscard]] const std::string& lastError() const { return lastError_; }

    // The game's own messages (kinds from net::kFirstUserKind) reach these handlers.
    void RegisterHandler(std::uint16_t kind, std::function<void(net::ConnectionId, net::NetReader&)> handler);

    // What the game watches besides the overridable moments (server side: remote players).
    std::vector<std::function<void(net::ConnectionId, bool resumed)>> onServerConnect;
    std::vector<std::function<void(net::ConnectionId, net::DisconnectReason)>> onServerDisconnect;
    std::vector<std::function<void(net::ConnectionId)>> onSeatExpired;
    std::vector<std::function<void(net::DisconnectReason, const std::string&)>> onClientDisconnected;

protected:
    // The five moments a game's manager overrides; each base behaviour is documented here.
    // This device's client was welcomed by a server (on a host: its own, at once).
    virtual void OnClientConnect(net::ConnectionId self);
    // This device's client lost its server or was refused. Base: stops the client.
    virtual void OnClientDisconnect(net::ConnectionId self);
    // Hosting has started. Base: nothing.
    virtual void OnStartHost();
    // The answer to the manager's own create request. Base: on success keeps the match and hosts.
    virtual void OnMatchCreate(bool success, const std::string& extendedInfo,
                               const std::optional<net::MatchDescription>& match);
    // The answer to the manager's own destroy request. Base: forgets the match.
    virtual void OnDestroyMatch(bool success, const std::string& extendedInfo);

    void awake() override;
    void update() override;
    void onDestroy() override;

    // net::SessionListener
    net::NetObject* CreatePlayer(net::ConnectionId connection) override;
    net::NetObject* CreateMirror(std::string_view className, std::uint32_t netId, bool yours) override;
    void DestroyObject(net::NetObject& object) override;
    void OnServerConnected(net::ConnectionId connection, bool resumed) override;
    void OnServerDisconnected(net::ConnectionId connection, net::DisconnectReason reason) override;
    void OnSeatExpired(net::ConnectionId connection) override;
    void OnClientConnected(net::ConnectionId self, bool resumed) override;
    void OnClientDisconnected(net::DisconnectReason reason, const std::string& detail) override;
    void OnMessage(net::ConnectionId from, std::uint16_t kind, net::NetReader& payload) override;

private:
    net::Session& EnsureSession();
    net::NetObject* SpawnFromPrefab();
    void SayGoodbyeToService();

    std::unique_ptr<net::Session> session_;
    std::map<std::uint16_t, std::function<void(net::ConnectionId, net::NetReader&)>> handlers_;
    std::optional<net::DisconnectReason> lastDisconnect_;
    std::string lastDetail_;
    std::string lastError_;
    double nextKeepAlive_ = 0.0;
    std::uint64_t hook_ = 0;
};

}  // namespace c3d::online
