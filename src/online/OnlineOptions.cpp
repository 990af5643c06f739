/*
 * Resolves each online setting by precedence for a scene, reading options the program stored
 * earlier in one shared object.
 */
#include "online/OnlineOptions.h"

#include "engine/SettingsStore.h"
#include "net/Discovery.h"

namespace c3d::online {

OnlineOptions& OnlineOptions::CommandLine() {
    static OnlineOptions options;
    return options;
}

ResolvedOnline ResolveOnline(engine::SettingsStore& settings) {
    const OnlineOptions& o = OnlineOptions::CommandLine();
    ResolvedOnline r;
    // An option given as empty text still counts as given and hides the stored address.
    r.matchmaker = o.matchmaker ? *o.matchmaker : settings.GetString(kMatchmakerAddressKey, "");
    const int stored = settings.GetInt(kOnlinePortKey, kDefaultGamePort);
    // The range test covers the stored value: 70000 falls back to 9000, while 0 passes.
    r.gamePort = o.gamePort ? *o.gamePort : (stored >= 0 && stored <= 65535 ? stored : kDefaultGamePort);
    r.lanPort = o.lanPort ? *o.lanPort : net::kDefaultDiscoveryPort;
    r.lanBroadcast = o.lanBroadcast ? *o.lanBroadcast : net::kDefaultBroadcastAddress;
    r.lanTag = o.lanTag;
    if (o.graceSeconds) r.graceSeconds = *o.graceSeconds;
    return r;
}

}  // namespace c3d::online
