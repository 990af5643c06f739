#include "online/OverrrideListen.h"

#include "engine/Log.h"
#include "online/MyNetworkManager.h"

namespace c3d::online {

void OverrrideListen::OnReceivedBroadcast(const std::string& fromAddress, const net::DiscoveryPayload& data) {
    if (!manager || manager->isNetworkActive()) return;  // joining or playing already
    engine::Log::Info("Heard a game at " + fromAddress + ":" + std::to_string(data.port));
    manager->networkAddress = fromAddress;
    manager->networkPort = data.port;
    manager->resumeToken.clear();
    // The device that joins plays Black: without a side it could never move.
    MyNetworkManager::MyPlayerColor = "Black";
    StopBroadcast();
    (void)manager->StartClient();
}

}  // namespace c3d::online
