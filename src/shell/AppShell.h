#pragma once
// Sets the game's two run-long controllers up on an engine: the settings controller (Saveinfo,
// object "Saveinfo") and the advert controller (AdManager, object "AdManager"). They are made
// at once, survive every scene load, and, made before any scene's objects, take their first
// frame before those (so a menu's first frame finds the advert controller started). A scene
// that brings its own copies sees them remove themselves.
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
