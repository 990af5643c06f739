/*
 * Copies the piece set's template into the scene under a fixed name, by which MyMatchmaking finds
 * the copy and removes it afterwards.
 */
#include "online/Instantiate.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace c3d::online {

engine::GameObject* Instantiate::RespawnMultiPawns() {
    if (!g_multiPawns) return nullptr;
    engine::GameObject& copy = scene().Instantiate(*g_multiPawns, g_multiPawns->transform().position(),
                                                   g_multiPawns->transform().rotation());
    copy.setName(kPieceSetName);
    copy.SetActive(true);
    return &copy;
}

}  // namespace c3d::online
