#pragma once
// Animated menu panels. A Menu is a panel with an animation controller and an input group; its
// open flag is the controller's boolean "IsOpen". ManuManager keeps one Menu open at a time.
//
// The controller a Menu uses (AddMenuStates) has three states: "Closed", "Open" (the panel
// fading in, kOpenSeconds) and "Shown". Setting the flag true enters "Open", false enters
// "Closed"; "Open" moves on to "Shown" once its clip has played. While the controller is in
// "Open" the panel's input group takes no presses and lets pointer hits through (a panel that is
// still arriving cannot be pressed by mistake); in every other state it takes them and stops
// them.
#include "engine/Component.h"

namespace engine {
class Animator;
class InputGroup;
class Panel;
}  // namespace engine

namespace c3d::shell {

inline constexpr float kOpenSeconds = 0.15f;

// Adds the three states and their transitions to a menu's animation controller.
void AddMenuStates(engine::Animator& animator);

class Menu final : public engine::Component {
public:
    engine::Animator* animator = nullptr;      // taken at creation from the same object
    engine::InputGroup* canvasGroupe = nullptr;  // taken at creation from the same object

    [[nodiscard]] bool Isopen() const;
    void Isopen(bool value);

protected:
    // Takes the controller, the input group and the panel on this object; the panel is made to
    // fill its parent panel (the whole screen when it has none).
    void awake() override;
    void update() override;  // the input group's rule above; "Open" moves on to "Shown"

private:
    engine::Panel* panel_ = nullptr;
};

class ManuManager final : public engine::Component {
public:
    Menu* CurrentMenu = nullptr;  // set in the scene; may be empty

    // Closes the current menu (when there is one), then makes `menu` current and opens it. The
    // current menu itself is closed and opened again.
    void ShowMenu(Menu* menu);

protected:
    void start() override;  // ShowMenu(CurrentMenu), then the banner shows and the rectangle hides
};

}  // namespace c3d::shell
