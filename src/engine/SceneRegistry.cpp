/*
 * Keeps scene builders and unavailability reasons in two maps keyed by slot, and answers lookups
 * with pointers into them.
 */
#include "engine/SceneRegistry.h"

namespace engine {

void SceneRegistry::Register(int slot, std::string name, std::function<void(Scene&)> build) {
    entries_[slot] = SceneEntry{std::move(name), std::move(build)};
}

const SceneEntry* SceneRegistry::Get(int slot) const {
    auto it = entries_.find(slot);
    return it == entries_.end() ? nullptr : &it->second;
}

void SceneRegistry::SetUnavailable(int slot, std::string reason) {
    // Erasing a slot that has no entry does nothing; otherwise a pointer that Get returned for
    // this slot dangles from here on.
    entries_.erase(slot);
    unavailable_[slot] = std::move(reason);
}

const std::string* SceneRegistry::UnavailableReason(int slot) const {
    auto it = unavailable_.find(slot);
    return it == unavailable_.end() ? nullptr : &it->second;
}

std::optional<int> SceneRegistry::SlotOf(std::string_view name) const {
    // The map iterates in ascending slot order, so a name registered at 2 and 5 gives 2.
    for (const auto& [slot, entry] : entries_)
        if (entry.name == name) return slot;
    return std::nullopt;
}

}  // namespace engine
