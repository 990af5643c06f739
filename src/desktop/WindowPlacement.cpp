/*
 * Reads and writes the window's size and corner as separate integer keys, with the same range
 * checks in both directions. A size that fails makes the load return nothing and the save write
 * nothing, so a good stored size survives a bad one. A corner that fails on load costs only the
 * position, and the size is still used.
 */
#include "desktop/WindowPlacement.h"

#include "engine/SettingsStore.h"

namespace c3d::desktop {

namespace {
// Both limits are themselves sound: 320 and 16384 pass, 319 and 16385 do not.
bool SoundSide(int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; }
// Far outside any desktop: a value nobody's screens reach.
bool SoundCoordinate(int value) { return value > -100000 && value < 100000; }
}  // namespace

std::optional<WindowPlacement> LoadWindowPlacement(const engine::SettingsStore& store) {
    if (!store.HasKey(kKeyWindowWidth) || !store.HasKey(kKeyWindowHeight)) return std::nullopt;
    WindowPlacement p;
    p.size = {store.GetInt(kKeyWindowWidth, 0), store.GetInt(kKeyWindowHeight, 0)};
    if (!SoundSide(p.size.x) || !SoundSide(p.size.y)) return std::nullopt;
    if (store.HasKey(kKeyWindowX) && store.HasKey(kKeyWindowY)) {
        const glm::ivec2 at{store.GetInt(kKeyWindowX, 0), store.GetInt(kKeyWindowY, 0)};
        if (SoundCoordinate(at.x) && SoundCoordinate(at.y)) p.position = at;
    }
    return p;
}

void SaveWindowPlacement(engine::SettingsStore& store, const WindowPlacement& placement) {
    if (!SoundSide(placement.size.x) || !SoundSide(placement.size.y)) return;  // minimised, or odd
    store.SetInt(kKeyWindowWidth, placement.size.x);
    store.SetInt(kKeyWindowHeight, placement.size.y);
    if (placement.position) {
        store.SetInt(kKeyWindowX, placement.position->x);
        store.SetInt(kKeyWindowY, placement.position->y);
    }
}

}  // namespace c3d::desktop
