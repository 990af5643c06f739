#include "scenes/SceneTable.h"

#include "engine/SceneRegistry.h"
#include "scenes/SceneSlots.h"

namespace c3d::scenes {

void RegisterAll(engine::SceneRegistry& registry) {
    (void)registry;
    // Each scene builder is registered here, one line per slot.
}

int StartSlot() { return kDemo; }

}  // namespace c3d::scenes
