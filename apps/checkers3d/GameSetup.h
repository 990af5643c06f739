#pragma once
// What every front end of the game (the window and headless runs, the web page) sets up on a
// new engine before its first scene: every scene in its slot, and the run-long controllers
// (settings, adverts). A new piece of start-up belongs here, so that both programs get it.
namespace engine {
class Engine;
}

namespace c3d::app {

struct GameSetupOptions {
    bool adverts = true;  // false: no advert shows in this run (--no-adverts)
};

void SetUpGame(engine::Engine& engine, const GameSetupOptions& options = {});

}  // namespace c3d::app
