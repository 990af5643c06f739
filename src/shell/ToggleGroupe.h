#pragma once
// The main menu's mode switch: while the toggle is on the versus games show and the challenges
// hide; off, the reverse. Checked every frame, so the panels follow the toggle however it moved.
#include "engine/Component.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace c3d::shell {

class ToggleGroupe final : public engine::Component {
public:
    engine::Toggle* PlayerVs = nullptr;                  // set in the scene
    engine::GameObject* plyervsGameobject = nullptr;     // set in the scene
    engine::GameObject* challengesGameobject = nullptr;  // set in the scene

protected:
    void update() override;
};

}  // namespace c3d::shell
