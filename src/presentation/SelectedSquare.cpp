/*
 * Rechecks every late update whether the highlight should be seen and, if so, snaps it to whole x
 * and z: a piece at x = 2.8 puts it at 3.
 */
#include "presentation/SelectedSquare.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"

namespace c3d {

void SelectedSquare::lateUpdate() {
    auto* mesh = gameObject().GetComponent<engine::MeshRenderer>();
    if (!mesh) return;
    engine::GameObject* piece = selected ? selected() : nullptr;
    // The tag search comes last, so it runs only for a live, active piece.
    const bool show = piece && !piece->removed() && piece->activeInHierarchy() &&
                      scene().FindWithTag(markerTag) != nullptr;
    mesh->visible = show;
    if (!show) return;
    // Markers are placed by square; so is the highlight.
    const glm::vec3 p = piece->transform().position();
    transform().setPosition({static_cast<float>(engine::RoundToInt(p.x)), height,
                             static_cast<float>(engine::RoundToInt(p.z))});
}

}  // namespace c3d
