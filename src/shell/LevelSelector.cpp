#include "shell/LevelSelector.h"

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "shell/StoreKeys.h"

namespace c3d::shell {

int LevelSelector::LevelReached() const { return engine().settings().GetInt(keys::kLevelReached, 1); }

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
