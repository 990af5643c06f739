#pragma once
// The exit panel of every scene: the back key (Escape, key code 27) shows it; "no" hides it,
// "yes" goes to the main menu, "quit" ends the game. A back key press while it is shown keeps
// it shown.
#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace c3d::shell {

class Exit final : public engine::Component {
public:
    engine::GameObject* exit1 = nullptr;  // set in the scene: the confirmation panel
    // Set in the scene: whether ExitPanel also asks for the exit advert. Off in play scenes, so
    // that no advert ever covers a board in play.
    bool advertOnPanel = true;

    void ExitPanel();  // shows the panel, then the exit advert
    void Nopress();    // hides the panel
    void YesPress();   // the main menu
    void QuiteApp();   // ends the application

protected:
    void awake() override;   // hides the panel
    void update() override;  // the back key
};

}  // namespace c3d::shell
