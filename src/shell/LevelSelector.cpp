#include "shell/LevelSelector.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "shell/StoreKeys.h"

namespace c3d::shell {

// The first level is always open: a stored counter below 1 (which the game never writes) must
// not lock every level, and the statistics page counts it as 1 too.
int LevelSelector::LevelReached() const { return std::max(1, engine().settings().GetInt(keys::kLevelReached, 1)); }

void LevelSelector::start() {
    const int reached = LevelReached();
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        engine::Button* button = levelButtons[i];
        if (!button || reached >= static_cast<int>(i) + 1) continue;
        button->interactable = false;
        button->label += lockedMark;
    }
}

}  // namespace c3d::shell
