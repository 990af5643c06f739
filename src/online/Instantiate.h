#pragma once
// Makes a fresh online piece set from its template when the user interface asks for one.
#include "engine/Component.h"

namespace c3d::online {

class Instantiate final : public engine::Component {
public:
    static constexpr const char* kPieceSetName = "PawnsMulti";
    engine::GameObject* g_multiPawns = nullptr;  // set in the scene: the piece set's template

    // A copy of the template at the template's own position and rotation, named "PawnsMulti"
    // and shown (the template is kept hidden, so that no search counts its pieces).
    engine::GameObject* RespawnMultiPawns();
};

}  // namespace c3d::online
