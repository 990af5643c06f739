/*
 * Switches the menu between its panels by activating one and deactivating others, and forwards
 * advert requests to the AdManager instance. Panel changes go through one helper that accepts
 * null, so a scene may leave panels unset.
 */
#include "shell/GameManager.h"

#include "engine/GameObject.h"
#include "shell/AdManager.h"

namespace c3d::shell {

namespace {
void Show(engine::GameObject* panel, bool shown) {
    // SetActive is called only on a real change, so repeated requests leave the panel alone.
    if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
}
}  // namespace

// Level pages are not touched here; they keep the state the scene gave them.
void GameManager::start() {
    Show(MainMenu, true);
    Show(AI, false);
    Show(Local, false);
    CallShowBanner();
}

void GameManager::OpenLcoalScene() {
    Show(Local, true);
    Show(MainMenu, false);
}

void GameManager::OpenAIScene() {
    Show(AI, true);
    Show(MainMenu, false);
}

void GameManager::OpenLevelScecne(int Levelindex) {
    // The negative test comes first, since the cast would turn -1 into a huge index.
    if (Levelindex < 0 || static_cast<std::size_t>(Levelindex) >= Levels.size()) return;
    Show(MainMenu, false);
    for (std::size_t i = 0; i < Levels.size(); ++i) Show(Levels[i], i == static_cast<std::size_t>(Levelindex));
}

void GameManager::OpenMainMenu() {
    Show(AI, false);
    Show(Local, false);
    for (engine::GameObject* page : Levels) Show(page, false);
    Show(MainMenu, true);
}

void GameManager::CallHideBanner() {
    // With no advert controller the request is dropped.
    if (AdManager* ads = AdManager::Instance) ads->HideBanner();
}
void GameManager::CallShowBanner() {
    if (AdManager* ads = AdManager::Instance) ads->ShowBanner();
}
void GameManager::CallShowRectangle() {
    if (AdManager* ads = AdManager::Instance) ads->ShowRectangle();
}
void GameManager::CallHideRectangle() {
    if (AdManager* ads = AdManager::Instance) ads->HideRectangle();
}
void GameManager::CallShowInterstitial() {
    if (AdManager* ads = AdManager::Instance) ads->ShowInterstitial();
}

}  // namespace c3d::shell
