#pragma once
// Keeps a piece's mesh in step with its kind: a queen (object name "WhiteQueen"/"BlackQueen")
// is drawn crowned, a man as a plain disc. The rules know a piece's kind only by its name, and
// a man can be renamed to a queen in the middle of a game (the trials' promotion, levels, later
// modes), so the look follows the name every frame instead of being fixed when the piece is made.
// Runs in lateUpdate: a rename made during a frame shows in that same frame's picture.
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class MeshRenderer;
}

namespace c3d {

class PieceLook final : public engine::Cloneable<PieceLook> {
public:
    static constexpr const char* kManMesh = "disc";
    static constexpr const char* kQueenMesh = "crowned_disc";

    PieceLook() = default;
    // A copy (of a piece template) looks after its own object's mesh, found when it is added.
    PieceLook(const PieceLook& other) : engine::Cloneable<PieceLook>(other) {}

    // The mesh a piece of this object name is drawn with.
    [[nodiscard]] static const char* MeshFor(std::string_view pieceName);

protected:
    void awake() override;
    void lateUpdate() override;

private:
    void apply();
    engine::MeshRenderer* mesh_ = nullptr;  // on the same object, taken when added
    std::string lookedAt_;                   // the name the mesh was last chosen for
};

}  // namespace c3d
