#pragma once
// The challenge-level page's buttons: at the first frame of its scene, button i + 1 stops taking
// presses when the stored "levelReached" (1 when absent or below 1) is below i + 1, and is
// marked as locked; buttons 1 to levelReached stay as the scene made them. The page reads the
// counter once: a level won since shows on the page the next time its scene loads.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Button;
}

namespace c3d::shell {

class LevelSelector final : public engine::Component {
public:
    std::vector<engine::Button*> levelButtons;  // set in the scene; element 0 is level 1
    std::string lockedMark = "  (locked)";      // added to a locked button's label

    // The stored counter as the page reads it.
    [[nodiscard]] int LevelReached() const;

protected:
    void start() override;
};

}  // namespace c3d::shell
