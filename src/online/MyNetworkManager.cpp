/*
 * Adds the game's own steps around the base manager's callbacks. Hosting sets the side to White in
 * OnStartHost, while MyClientStart sets Black before it connects. When a match is destroyed or the
 * client loses its connection, Shutdown runs before the base class's handling.
 */
#include "online/MyNetworkManager.h"

#include <cstdio>

#include "board/Board.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "online/SyncingVars.h"

namespace c3d::online {

namespace {
// Seconds as the platform's float prints them ("1.25", "0.0333333").
std::string Seconds(double s) {
    char text[32];
    // %g keeps six significant digits, so 123.456789 becomes "123.457"; that fits the 32
    // characters with room to spare, exponent included.
    std::snprintf(text, sizeof text, "%g", static_cast<float>(s));
    return text;
}
}  // namespace

void MyNetworkManager::awake() {
    // The player objects' class must be known to the session layer before any hello.
    SyncingVars::InitialiseClass();
    NetworkManager::awake();
}

void MyNetworkManager::start() {
    // b_Board stays null when there is no "StartPoint" or it carries no Board, so users of it must
    // allow for that.
    if (engine::GameObject* startPoint = scene().Find("StartPoint")) b_Board = startPoint->GetComponent<Board>();
}

void MyNetworkManager::MyHost() { (void)StartHost(); }

void MyNetworkManager::MyClientStart() {
    MyPlayerColor = "Black";
    (void)StartClient();
}

void MyNetworkManager::OnStartHost() {
    engine::Log::Info("Host started at: " + Seconds(engine().time().timeSinceLevelLoad));
    NetworkManager::OnStartHost();
    // Set on each host start, so a Black left from an earlier game in the same run is replaced.
    MyPlayerColor = "White";
}

void MyNetworkManager::OnClientConnect(net::ConnectionId self) {
    engine::Log::Info("Client conected at: " + Seconds(engine().time().timeSinceLevelLoad));
    NetworkManager::OnClientConnect(self);
}

void MyNetworkManager::OnMatchCreate(bool success, const std::string& extendedInfo,
                                     const std::optional<net::MatchDescription>& match) {
    NetworkManager::OnMatchCreate(success, extendedInfo, match);
}

void MyNetworkManager::OnDestroyMatch(bool success, const std::string& extendedInfo) {
    Shutdown();
    NetworkManager::OnDestroyMatch(success, extendedInfo);
}

void MyNetworkManager::OnClientDisconnect(net::ConnectionId self) {
    Shutdown();
    NetworkManager::OnClientDisconnect(self);
}

}  // namespace c3d::online
