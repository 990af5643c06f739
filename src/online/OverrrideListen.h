#pragma once
// Local-network discovery for the game: a device that hears a host's broadcast joins that host
// directly, without the matchmaking service, and plays Black. A broadcast heard while this
// device is already joining or playing starts nothing.
#include "online/NetworkDiscovery.h"

namespace c3d::online {

class MyNetworkManager;

class OverrrideListen final : public NetworkDiscovery {
public:
    MyNetworkManager* manager = nullptr;  // set in the scene

protected:
    void OnReceivedBroadcast(const std::string& fromAddress, const net::DiscoveryPayload& data) override;
};

}  // namespace c3d::online
