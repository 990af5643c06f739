#pragma once
// Where the play scene's widgets sit on a screen taller than wide (a phone held upright): the
// score boxes, the menu button, the turn box and the moves panel (or a mode's own controls)
// above the board, the game's buttons below it, White's box at the bottom; nothing over the
// board but the end panel. The UI system switches between this and the landscape rects as the
// screen's shape changes (engine/Ui.h); landscape keeps its own rects untouched.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace c3d::scenes {

// Play again on the upright end panel: in the middle alone, on the left beside Next level.
inline constexpr float kPortraitAgainAloneX = 0.30f;
inline constexpr float kPortraitAgainBesideNextX = 0.08f;

// Gives the play scene's widgets that exist now their portrait rects (by object name).
void SetPlayPortraitLayout(engine::Scene& scene);

// Gives the main menu's widgets their portrait rects (by object name): the sound corner along
// the top, the title under it, the spinning pieces between the title and the buttons, the
// home card's buttons in a full-width column, a saved game's card under it; the bottom strip
// stays free for the advert banner. The panels before a game take the screen's width.
void SetMainMenuPortraitLayout(engine::Scene& scene);

// Where the main menu's spinning pieces stand on a screen taller than wide (screen fractions).
inline constexpr glm::vec2 kPortraitSpinningMan{0.36f, 0.205f};
inline constexpr glm::vec2 kPortraitSpinningQueen{0.64f, 0.205f};

// Calls SetPlayPortraitLayout when the scene starts, after every mode added its widgets.
class PlayPortraitLayout final : public engine::Component {
protected:
    void start() override;
};

}  // namespace c3d::scenes
