/*
 * Passes matchmaking requests to a lazily made client and delivers the answers from a
 * between-frames hook. Local failures wait in a queue of their own and go out in the same hook,
 * just before the client is polled, so callers get both kinds of answer the same way.
 */
#include "online/NetworkMatch.h"

#include "engine/Engine.h"

namespace c3d::online {

void NetworkMatch::awake() {
    hook_ = engine().AddBetweenFramesHook([this] {
        // A delivery may remove this component (a callback ends the match): keep what is
        // needed alive on the stack and touch no member after the deliveries.
        auto failures = std::move(failures_);
        // A moved-from vector has no promised content, so it is emptied explicitly. A failure
        // queued by a callback below lands here and waits for the next delivery.
        failures_.clear();
        std::shared_ptr<net::MatchmakingClient> client = client_;
        for (auto& [done, info] : failures) done(false, info);
        if (client) client->Poll();
    });
}

// Queued failures are dropped without being called.
void NetworkMatch::onDestroy() {
    engine().RemoveBetweenFramesHook(hook_);
    client_.reset();
    failures_.clear();
}

net::MatchmakingClient& NetworkMatch::Client() {
    // serviceAddress is read at the first request; changing it later does not redirect this
    // client.
    if (!client_) client_ = std::make_shared<net::MatchmakingClient>(serviceAddress);
    return *client_;
}

bool NetworkMatch::configured() const { return net::NormaliseServiceAddress(serviceAddress).has_value(); }

int NetworkMatch::pending() const {
    // Counts both sources: two queued failures and three client requests give 5.
    return static_cast<int>(failures_.size()) + (client_ ? client_->pending() : 0);
}

void NetworkMatch::ListMatches(int page, int pageSize, const std::string& nameFilter, bool excludePrivate,
                               net::ListCallback done) {
    Client().ListMatches(page, pageSize, nameFilter, excludePrivate, std::move(done));
}

void NetworkMatch::CreateMatch(const std::string& name, int size, bool advertise, const std::string& password,
                               std::uint16_t port, net::MatchCallback done) {
    Client().CreateMatch(name, size, advertise, password, port, std::move(done));
}

void NetworkMatch::JoinMatch(std::uint64_t networkId, const std::string& password, net::MatchCallback done) {
    Client().JoinMatch(networkId, password, std::move(done));
}

void NetworkMatch::DestroyMatch(std::uint64_t networkId, const std::string& token, net::BasicCallback done) {
    Client().DestroyMatch(networkId, token, std::move(done));
}

void NetworkMatch::DropConnection(std::uint64_t networkId, std::uint16_t nodeId, const std::string& token,
                                  net::BasicCallback done) {
    Client().DropConnection(networkId, nodeId, token, std::move(done));
}

void NetworkMatch::KeepAlive(std::uint64_t networkId, const std::string& token, net::BasicCallback done) {
    Client().KeepAlive(networkId, token, std::move(done));
}

void NetworkMatch::FailLater(net::BasicCallback done, std::string info) {
    failures_.emplace_back(std::move(done), std::move(info));
}

}  // namespace c3d::online
