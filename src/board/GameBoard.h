#pragma once
// Places the twenty-four starting men at its first frame: for every square whose column and row
// have equal parity, a copy of whitePawn on rows 0-2 and of blackPawn on rows 5-7, at height
// 0.35, identity rotation. The templates carry the men's names and tags ("WhitePawn" /
// "BlackPawn"); they are kept inactive so searches never count them, and each copy is shown.
//
// Its object must be created before the board's, so that the men exist when the board takes
// its starting counts at its own first frame.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace c3d {

class GameBoard final : public engine::Component {
public:
    static constexpr float kManHeight = 0.35f;

    glm::vec3 pointZero{0.5f, 0.0f, 0.5f};
    engine::GameObject* blackCube = nullptr;  // set in the scene; not used
    engine::GameObject* whiteCube = nullptr;  // set in the scene; not used
    engine::GameObject* blackPawn = nullptr;  // set in the scene: the black man template
    engine::GameObject* whitePawn = nullptr;  // set in the scene: the white man template

protected:
    void start() override;
};

}  // namespace c3d
