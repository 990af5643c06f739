#pragma once
// Sets the game's run-long controllers up on an engine: the settings controller (Saveinfo,
// object "Saveinfo"), the advert controller (AdManager, object "AdManager") and the back key's
// last resort (BackKey, object "BackKey": the main menu from a scene without an exit panel).
// They are made at once, survive every scene load, and, made before any scene's objects, take
// their first frame before those (so a menu's first frame finds the advert controller started).
// A scene that brings its own copies sees them remove themselves.
namespace engine {
class Engine;
}

namespace c3d::shell {

struct AppShellOptions {
    bool adverts = true;  // false: no advert shows in this run (--no-adverts)
};

// Call once per engine, before or after its first scene load.
void InstallAppShell(engine::Engine& engine, const AppShellOptions& options = {});

}  // namespace c3d::shell
