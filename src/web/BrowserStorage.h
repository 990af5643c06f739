#pragma once
// The browser's localStorage as the engine's TextStorage, for the settings store
// (engine/StorageSettingsStore.h). localStorage is per web site, synchronous and kept across
// reloads and restarts. When the browser refuses it (storage switched off, some private
// modes), OpenBrowserStorage says so in one warning line and hands out a memory storage: the
// game runs, its settings last until the page closes.
#include <memory>

#include "engine/StorageSettingsStore.h"

namespace c3d::web {

[[nodiscard]] std::unique_ptr<engine::TextStorage> OpenBrowserStorage();

}  // namespace c3d::web
