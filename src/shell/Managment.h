#pragma once
// Two panels of one screen, the main one and a second one that replaces it (the statistics
// page and its reset confirmation). The first frame shows the main panel.
#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace engine {
class GameObject;
}

namespace c3d::shell {

class Managment final : public engine::Component {
public:
    static constexpr const char* kLogLine = "about to yield return WaitForSeconds(1)";

    engine::GameObject* MainPanel = nullptr;  // set in the scene
    engine::GameObject* ModePanel = nullptr;  // set in the scene

    void ModePanel1();  // hides the main panel, shows the second one
    // Ours: the way back (hides the second panel, shows the main one).
    void MainPanel1();

protected:
    void start() override;

private:
    engine::Coroutine TestCoroutine();  // one log line, then a wait of 2 s
};

}  // namespace c3d::shell
