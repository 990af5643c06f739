#pragma once
// The game's session manager: records which side this device plays and shuts networking down
// when the match or the connection ends. The host plays White, the device that joins Black.
#include <optional>
#include <string>

#include "online/NetworkManager.h"

namespace c3d {
class Board;
}

namespace c3d::online {

class MyNetworkManager final : public NetworkManager {
public:
    // This device's side in the online game; none until set. Lasts for the whole run.
    static inline std::optional<std::string> MyPlayerColor;

    Board* b_Board = nullptr;  // the board on "StartPoint", taken at the first frame

    // The user interface's buttons: host a local game, or join the configured address as Black.
    void MyHost();
    void MyClientStart();

protected:
    void awake() override;
    void start() override;

    void OnClientConnect(net::ConnectionId self) override;
    void OnClientDisconnect(net::ConnectionId self) override;
    void OnStartHost() override;
    void OnMatchCreate(bool success, const std::string& extendedInfo,
                       const std::optional<net::MatchDescription>& match) override;
    void OnDestroyMatch(bool success, const std::string& extendedInfo) override;
};

}  // namespace c3d::online
