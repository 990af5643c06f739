#pragma once
// Local-network discovery as a component: a host broadcasts its game (StartAsServer), a device
// looking for one listens (StartAsClient) and hears of every host on the network through
// OnReceivedBroadcast. Broadcasts of another game, protocol version or tag are ignored.
// Polled between frames on the main thread; nothing here starts by itself.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "net/Discovery.h"

namespace c3d::online {

class NetworkDiscovery : public engine::Component {
public:
    // --- set in the scene ---------------------------------------------------------------------
    std::uint16_t broadcastPort = net::kDefaultDiscoveryPort;
    std::string broadcastAddress = net::kDefaultBroadcastAddress;
    std::string gameId = "checkers3d";
    std::uint32_t protocol = 1;
    std::string tag;  // a test run's own; empty in the game
    double broadcastInterval = 1.0;

    // Broadcasts that a game waits on `gamePort`. False (with lastError) when it cannot.
    bool StartAsServer(std::uint16_t gamePort);
    bool StartAsClient();
    void StopBroadcast();
    [[nodiscard]] bool isServer() const { return broadcaster_.running(); }
    [[nodiscard]] bool isClient() const { return listener_.running(); }
    [[nodiscard]] const std::string& lastError() const { return lastError_; }

    // Stops every discovery component of the run (the session manager's Shutdown).
    static void StopAll();

protected:
    // A broadcast of this game from `fromAddress` (dotted IPv4). Base: nothing.
    virtual void OnReceivedBroadcast(const std::string& fromAddress, const net::DiscoveryPayload& data);

    void awake() override;
    void onDestroy() override;

private:
    void Poll();
    net::DiscoveryBroadcaster broadcaster_;
    net::DiscoveryListener listener_;
    std::string lastError_;
    std::set<std::string> ignoredSenders_;  // said once per sender, not once a second
    std::uint64_t hook_ = 0;
};

}  // namespace c3d::online
