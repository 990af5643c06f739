#pragma once
// The main menu's panels: the home panel with every mode, the panel before a game against the
// computer, the panel before a game for two, and the challenge-level pages. One of them shows
// at a time. The Call… operations hand the menu's advert buttons to the advert controller.
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace c3d::shell {

class GameManager final : public engine::Component {
public:
    engine::GameObject* MainMenu = nullptr;   // set in the scene
    engine::GameObject* AI = nullptr;         // set in the scene
    engine::GameObject* Local = nullptr;      // set in the scene
    std::vector<engine::GameObject*> Levels;  // set in the scene: one panel per level page

    void OpenLcoalScene();                  // the two-player panel instead of the home panel
    void OpenAIScene();                     // the computer panel instead of the home panel
    // Level page `Levelindex` instead of the home panel (and of the other level pages); an index
    // outside the pages does nothing.
    void OpenLevelScecne(int Levelindex);
    // Ours: back to the home panel from any other panel of the menu.
    void OpenMainMenu();

    void CallHideBanner();
    void CallShowBanner();
    void CallShowRectangle();
    void CallHideRectangle();
    void CallShowInterstitial();

protected:
    void start() override;  // home panel shown, the two game panels hidden, then the banner
};

}  // namespace c3d::shell
