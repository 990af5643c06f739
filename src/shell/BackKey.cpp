/*
 * Turns an Escape press into a load of the main menu, once the checks for the menu itself and for
 * an Exit have passed.
 */
#include "shell/BackKey.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "scenes/SceneSlots.h"
#include "shell/Exit.h"

namespace c3d::shell {

void BackKey::update() {
    if (!engine().input().GetKeyDown(engine::kKeyCodeEscape)) return;
    // Without this the menu would reload itself.
    if (engine().activeSceneSlot() == c3d::scenes::kMainMenu) return;
    if (scene().FindObjectOfType<Exit>(false)) return;  // the scene's own exit panel answers
    engine::Log::Info(kLogLine);
    engine().LoadScene(c3d::scenes::kMainMenu);
}

}  // namespace c3d::shell
