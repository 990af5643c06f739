/*
 * Announces a game on the local network or listens for such announcements. Each object registers a
 * hook in awake, and its Poll then drives both the broadcaster and the listener between frames.
 * Starting either role first stops both, so one object has one role at a time.
 */
#include "online/NetworkDiscovery.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace c3d::online {

namespace {
std::vector<NetworkDiscovery*>& All() {
    // Holds plain pointers without owning them; awake adds each object and onDestroy has to take
    // it out again.
    static std::vector<NetworkDiscovery*> all;
    return all;
}
}  // namespace

void NetworkDiscovery::awake() {
    All().push_back(this);
    hook_ = engine().AddBetweenFramesHook([this] { Poll(); });
}

void NetworkDiscovery::onDestroy() {
    // The hook captures this, so it must be gone before the object is.
    engine().RemoveBetweenFramesHook(hook_);
    std::erase(All(), this);
    StopBroadcast();
}

void NetworkDiscovery::StopAll() {
    for (NetworkDiscovery* d : All()) d->StopBroadcast();
}

bool NetworkDiscovery::StartAsServer(std::uint16_t gamePort) {
    StopBroadcast();
    if (!broadcaster_.Start(broadcastAddress, broadcastPort, {protocol, gameId, gamePort, tag}, broadcastInterval,
                            lastError_)) {
        engine::Log::Error("Discovery: " + lastError_);
        return false;
    }
    return true;
}

bool NetworkDiscovery::StartAsClient() {
    StopBroadcast();
    // Each new listening run may log a foreign sender once more.
    ignoredSenders_.clear();
    if (!listener_.Start(broadcastPort, lastError_)) {
        engine::Log::Error("Discovery: " + lastError_);
        return false;
    }
    return true;
}

void NetworkDiscovery::StopBroadcast() {
    broadcaster_.Stop();
    listener_.Stop();
}

void NetworkDiscovery::OnReceivedBroadcast(const std::string&, const net::DiscoveryPayload&) {}

void NetworkDiscovery::Poll() {
    broadcaster_.Poll();
    for (const net::HeardBroadcast& heard : listener_.Poll()) {
        const net::DiscoveryPayload& p = heard.payload;
        if (p.gameId != gameId || p.protocol != protocol || p.tag != tag) {
            // insert reports true only for a new address, so repeated broadcasts from one sender
            // give a single log line.
            if (ignoredSenders_.insert(heard.address).second)
                engine::Log::Info("Discovery: ignored a broadcast from " + heard.address + " (" + p.gameId +
                                  ", protocol " + std::to_string(p.protocol) + ")");
            continue;
        }
        OnReceivedBroadcast(heard.address, p);
        if (!listener_.running()) return;  // the handler stopped listening
    }
}

}  // namespace c3d::online
