/*
 * Caches each piece with its mesh renderer once, then compares names with the last shown kind
 * every frame and swaps the mesh only on a difference.
 */
#include "board/PieceLooks.h"

#include <string_view>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "presentation/PieceLook.h"

namespace c3d {

void PieceLooks::start() {
    looks_.clear();
    for (std::string_view tag : {"WhitePawn", "BlackPawn"})
        for (engine::GameObject* piece : scene().FindGameObjectsWithTag(tag))
            if (auto* mesh = piece->GetComponent<engine::MeshRenderer>())
                looks_.push_back({piece, mesh, mesh->mesh == kQueenMesh});
    // Entries start from what the mesh shows, not from the name, so this call corrects any piece
    // whose two disagree.
    lateUpdate();
}

void PieceLooks::lateUpdate() {
    for (Look& look : looks_) {
        if (look.piece->removed()) continue;  // captured: stays readable until the next load
        const bool queen = IsQueenName(look.piece->name());
        if (queen == look.queen) continue;
        look.queen = queen;
        look.mesh->mesh = queen ? kQueenMesh : kManMesh;
    }
}

}  // namespace c3d
