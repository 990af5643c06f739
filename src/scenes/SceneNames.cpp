/*
 * Turns typed text into the slot of a registered scene by trying a whole number, the exact
 * registered name, that name in another letter case and then the aliases, and returning the first
 * match.
 */
#include "scenes/SceneNames.h"

#include <charconv>
#include <string>

#include "engine/SceneRegistry.h"
#include "scenes/SceneSlots.h"

namespace c3d::scenes {

const SceneAlias kSceneAliases[5] = {{"trials", kTrials}, {"computer", kAI}, {"friend", kLocal}, {"menu", kMainMenu},
                                     {"stats", kStatistics}};

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
}  // namespace

std::optional<int> FindSceneSlot(const engine::SceneRegistry& registry, std::string_view text) {
    int slot = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), slot);
    // Text that is a number to its last character is settled here: an unregistered slot gives none
    // and is not tried as a name. "4x" stops early and goes on as a name.
    if (ec == std::errc() && end == text.data() + text.size())
        return registry.Get(slot) ? std::optional<int>(slot) : std::nullopt;
    if (const auto exact = registry.SlotOf(text)) return exact;
    for (const auto& [registered, entry] : registry.entries())
        if (SameIgnoringCase(entry.name, text)) return registered;
    // An alias counts only while its slot is registered.
    for (const SceneAlias& a : kSceneAliases)
        if (SameIgnoringCase(a.alias, text) && registry.Get(a.slot)) return a.slot;
    return std::nullopt;
}

}  // namespace c3d::scenes
