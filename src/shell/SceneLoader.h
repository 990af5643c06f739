#pragma once
// The splash screen's controller: the main menu is loaded (in the background) kLoadSeconds after
// the splash's first frame, and the splash's interstitial advert is asked for at kAdSeconds. A
// tap that lands on no widget, or any key but the back key, loads the menu at once. Loading
// happens once, however many of these come together.
#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace c3d::shell {

class SceneLoader final : public engine::Component {
public:
    static constexpr double kLoadSeconds = 8.0;
    static constexpr double kAdSeconds = 6.0;

    float waitSec = 0.0f;  // set in the scene; nothing reads it

    void LaodSence();  // the main menu, in the background
    void ShowAd();     // the splash's interstitial (AdManager::ShowInterstitial_SP)

protected:
    void start() override;
    void update() override;  // the skip by tap or key

private:
    engine::Coroutine LoadAfterWait();
    engine::Coroutine AdAfterWait();
    bool loading_ = false;
};

}  // namespace c3d::shell
