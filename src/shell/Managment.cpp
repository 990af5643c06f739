/*
 * Switches between two panels by activating one and deactivating the other, starting from the main
 * one.
 */
#include "shell/Managment.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace c3d::shell {

void Managment::start() {
    MainPanel1();
    StartCoroutine(TestCoroutine());
}

engine::Coroutine Managment::TestCoroutine() {
    engine::Log::Info(kLogLine);
    co_await engine::waitSeconds(2.0);
}

void Managment::ModePanel1() {
    // The panels are tested separately, so an unset one does not stop the other from switching.
    if (MainPanel) MainPanel->SetActive(false);
    if (ModePanel) ModePanel->SetActive(true);
}

void Managment::MainPanel1() {
    if (MainPanel) MainPanel->SetActive(true);
    if (ModePanel) ModePanel->SetActive(false);
}

}  // namespace c3d::shell
