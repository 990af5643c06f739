/*
 * Starts two independent timers on the splash screen, one for the advert and one for the main
 * menu, while update() watches for a skip. Timer and skip both end in LaodSence(), which lets only
 * the first request through.
 */
#include "shell/SceneLoader.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "scenes/SceneSlots.h"
#include "shell/AdManager.h"

namespace c3d::shell {

void SceneLoader::start() {
    StartCoroutine(LoadAfterWait());
    StartCoroutine(AdAfterWait());
}

engine::Coroutine SceneLoader::LoadAfterWait() {
    co_await engine::waitSeconds(kLoadSeconds);
    LaodSence();
}

engine::Coroutine SceneLoader::AdAfterWait() {
    co_await engine::waitSeconds(kAdSeconds);
    ShowAd();
}

void SceneLoader::LaodSence() {
    // The splash keeps running while the menu loads in the background, so the timer or another
    // press can still arrive here.
    if (loading_) return;
    loading_ = true;
    engine().LoadSceneAsync(c3d::scenes::kMainMenu);
}

void SceneLoader::ShowAd() {
    if (AdManager* ads = AdManager::Instance) ads->ShowInterstitial_SP();
}

void SceneLoader::update() {
    const engine::Input& in = engine().input();
    // The back key belongs to the exit panel; a press on a widget is the widget's.
    const bool key = in.anyKeyDown() && !in.GetKeyDown(engine::kKeyCodeEscape);
    // If the back key goes down in the same frame as another key, the keys do not skip.
    if (key || in.GetMouseButtonDown(0)) LaodSence();
}

}  // namespace c3d::shell
