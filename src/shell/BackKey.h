#pragma once
// The back key's last resort. Every scene of the game answers the back key (Escape) with its
// exit panel (Exit), which leads to the main menu. A scene that has no exit panel of its own —
// one added without it — must not become a dead end: there this run-long controller takes the
// back key to the main menu itself. Where an active Exit exists, or in the main menu, it does
// nothing.
#include "engine/Component.h"

namespace c3d::shell {

class BackKey final : public engine::Component {
public:
    static constexpr const char* kLogLine = "back key: this scene has no exit panel; to the main menu";

protected:
    void update() override;
};

}  // namespace c3d::shell
