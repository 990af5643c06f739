#include "presentation/PieceLook.h"

#include "engine/GameObject.h"
#include "engine/Visuals.h"

namespace c3d {

const char* PieceLook::MeshFor(std::string_view pieceName) {
    return pieceName.find("Queen") != std::string_view::npos ? kQueenMesh : kManMesh;
}

void PieceLook::awake() {
    mesh_ = gameObject().GetComponent<engine::MeshRenderer>();
    apply();
}

void PieceLook::lateUpdate() { apply(); }

void PieceLook::apply() {
    // Cheap enough for every piece every frame: the name is compared only when it changed.
    const std::string& name = gameObject().name();
    if (!mesh_ || name == lookedAt_) return;
    lookedAt_ = name;
    mesh_->mesh = MeshFor(name);
}

}  // namespace c3d
