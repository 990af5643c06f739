/*
 * Registers the scenes with the engine first, then installs the app shell with the caller's advert
 * choice.
 */
#include "GameSetup.h"

#include "engine/Engine.h"
#include "scenes/SceneTable.h"
#include "shell/AppShell.h"

namespace c3d::app {

void SetUpGame(engine::Engine& engine, const GameSetupOptions& options) {
    c3d::scenes::RegisterAll(engine.registry());
    c3d::shell::InstallAppShell(engine, {.adverts = options.adverts});
}

}  // namespace c3d::app
