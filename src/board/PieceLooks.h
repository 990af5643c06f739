#pragma once
// Keeps every piece of the board drawn as its kind (presentation/PieceLook.h). A man can be
// renamed to a queen in the middle of a game (the trials' promotion, levels, later modes), so
// the look follows the names every frame instead of being fixed when the piece was made.
//
// One component for the whole board, on the board's object. It takes the pieces at the first
// frame (a game never gains pieces, it only loses them) and looks at their names in lateUpdate,
// after the frame's moves and renames, so a rename shows in that same frame's picture. (One
// component with a list, not one per piece: the trials play a move every frame and must not pay
// for two dozen more components per frame.)
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace c3d {

class PieceLooks final : public engine::Component {
protected:
    void start() override;
    void lateUpdate() override;

private:
    struct Look {
        engine::GameObject* piece;
        engine::MeshRenderer* mesh;
        bool queen;  // what the mesh shows now
    };
    std::vector<Look> looks_;
};

}  // namespace c3d
