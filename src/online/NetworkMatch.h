#pragma once
// A matchmaking client attached to a scene object: the requests of net::MatchmakingClient,
// answered between frames on the main thread. The client behind it (and its worker thread) is
// made at the first request. A component removed with requests under way answers none of them.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "net/MatchmakingClient.h"

namespace c3d::online {

class NetworkMatch final : public engine::Component {
public:
    std::string serviceAddress;  // set when attached; empty: no service configured

    void ListMatches(int page, int pageSize, const std::string& nameFilter, bool excludePrivate,
                     net::ListCallback done);
    void CreateMatch(const std::string& name, int size, bool advertise, const std::string& password,
                     std::uint16_t port, net::MatchCallback done);
    void JoinMatch(std::uint64_t networkId, const std::string& password, net::MatchCallback done);
    void DestroyMatch(std::uint64_t networkId, const std::string& token, net::BasicCallback done);
    void DropConnection(std::uint64_t networkId, std::uint16_t nodeId, const std::string& token,
                        net::BasicCallback done);
    void KeepAlive(std::uint64_t networkId, const std::string& token, net::BasicCallback done);
    // Answers `done` with a failure at the next delivery, without asking the service (a request
    // about a match this device does not have).
    void FailLater(net::BasicCallback done, std::string info);

    [[nodiscard]] bool configured() const;
    [[nodiscard]] int pending() const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    net::MatchmakingClient& Client();
    std::shared_ptr<net::MatchmakingClient> client_;
    std::vector<std::pair<net::BasicCallback, std::string>> failures_;
    std::uint64_t hook_ = 0;
};

}  // namespace c3d::online
