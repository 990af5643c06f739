#pragma once
// A soft highlight on the selected piece's square while its move markers are shown, so a player
// sees which man the markers belong to. Presentation only: it has no collider and no tag, so picks,
// marker removal and the rules never see it.
#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace c3d {

class SelectedSquare final : public engine::Component {
public:
    // The selected piece (the board's g_activePawn); set by the scene builder.
    std::function<engine::GameObject*()> selected;
    // Markers are found by this tag; the highlight shows only while at least one exists.
    std::string markerTag = "Quad";
    float height = 0.215f;  // just above the board's top, below a man's base

protected:
    void lateUpdate() override;
};

}  // namespace c3d
