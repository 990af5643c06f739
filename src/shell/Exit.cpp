/*
 * Shows and hides one confirmation panel and carries out its answers. The panel may be null: the
 * answers still work then.
 */
#include "shell/Exit.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "scenes/SceneSlots.h"
#include "shell/AdManager.h"

namespace c3d::shell {

void Exit::awake() {
    if (exit1) exit1->SetActive(false);
}

void Exit::update() {
    if (engine().input().GetKeyDown(engine::kKeyCodeEscape) && exit1) exit1->SetActive(true);
}

void Exit::ExitPanel() {
    if (exit1) exit1->SetActive(true);
    // Only this path asks for an advert; the back key in update shows the panel alone.
    if (!advertOnPanel) return;
    if (AdManager* ads = AdManager::Instance) ads->ShowVideoOrInterstitial();
}

void Exit::Nopress() {
    if (exit1) exit1->SetActive(false);
}

void Exit::YesPress() { engine().LoadScene(c3d::scenes::kMainMenu); }

void Exit::QuiteApp() { engine().platform().Quit(); }

}  // namespace c3d::shell
