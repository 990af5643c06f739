#pragma once
// Scene loads the menus and play scenes ask for. Every load names a slot of the one slot table
// (scenes/SceneSlots.h); an operation whose slot has no scene registered logs an error and
// loads nothing (Engine::LoadScene), so a button can never take the game to an empty scene.
//
// Lives on an object of the main menu and of every play scene (the play scenes use Restart and
// MainScence). Loads take place at the end of the frame in which they were asked for.
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace c3d::shell {

class States;

class MainManu final : public engine::Component {
public:
    static constexpr double kPlayDelaySeconds = 0.5;  // the pause before the two game scenes load
    static constexpr const char* kPlayLogLine = "about to yield return WaitForSeconds(1)";

    States* gamestates = nullptr;  // set in the scene; no operation here reads it

    void MainScence();  // the main menu
    void Local();       // the game for two on one device, after kPlayDelaySeconds
    void AI();          // the game against the computer, after kPlayDelaySeconds
    // Challenge level `number` (1 to 15): CLG(1) loads the first level's slot … CLG(15) the
    // fifteenth's. Other numbers load nothing.
    void CLG(int number);
    void Restart();  // reloads the slot loaded now

    // The other scenes the menu reaches, each through its slot-table constant.
    void Trials();
    void Online();
    void DragBoard();
    void FourInARow();
    void Settings();
    void Statistics();

    // Whether `slot` has a scene: the menu shows buttons of missing scenes disabled.
    [[nodiscard]] bool Available(int slot) const;

private:
    engine::Coroutine PlayAfterPause(int slot);
    void Load(int slot);
};

}  // namespace c3d::shell
