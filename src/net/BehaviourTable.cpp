/*
 * Keeps two process-wide maps, one from command id to the code that runs the command and one from
 * behaviour name to channel, and hashes the second so that two ends can compare theirs.
 */
#include "net/BehaviourTable.h"

namespace net {

// The map is built on the first call, so registration from another file's static initialiser finds
// it ready whatever the initialisation order.
std::map<std::uint32_t, CommandEntry>& BehaviourTable::commands() {
    static std::map<std::uint32_t, CommandEntry> table;
    return table;
}

std::map<std::string, int>& BehaviourTable::behaviours() {
    static std::map<std::string, int> table;
    return table;
}

void BehaviourTable::RegisterCommand(std::uint32_t commandId, std::string className, std::string name,
                                     CommandInvoker invoker) {
    commands()[commandId] = CommandEntry{std::move(className), std::move(name), std::move(invoker)};
}

// The pointer stays good through later registrations, since map nodes do not move; registering the
// same id again changes the entry it points to.
const CommandEntry* BehaviourTable::FindCommand(std::uint32_t commandId) {
    const auto it = commands().find(commandId);
    return it == commands().end() ? nullptr : &it->second;
}

void BehaviourTable::RegisterBehaviour(std::string name, int channel) { behaviours()[std::move(name)] = channel; }

const std::map<std::string, int>& BehaviourTable::Behaviours() { return behaviours(); }

std::uint32_t BehaviourTable::Digest() {
    // FNV-1a over "name:channel;" in name order: the same table gives the same digest on any
    // machine.
    std::uint32_t h = 2166136261u;
    auto mix = [&h](std::string_view text) {
        for (const char c : text) {
            // The cast keeps bytes above 127 from being sign-extended where char is signed, which
            // would change the digest between platforms.
            h ^= static_cast<std::uint8_t>(c);
            h *= 16777619u;
        }
    };
    for (const auto& [name, channel] : behaviours()) {
        mix(name);
        mix(":" + std::to_string(channel) + ";");
    }
    return h;
}

}  // namespace net
