#include "scenes/ShowPieces.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "scenes/PlayScene.h"

namespace c3d::scenes::show {

namespace {

// Shows its objects while the panel is shown; runs late, after the menus switched panels.
class ShownWithPanel final : public engine::Component {
public:
    engine::GameObject* panel = nullptr;
    engine::GameObject* object = nullptr;

protected:
    void lateUpdate() override {
        if (!panel || !object) return;
        const bool shown = panel->activeInHierarchy();
        if (object->activeSelf() != shown) object->SetActive(shown);
    }
};

}  // namespace

glm::vec3 InFront(const engine::Camera& camera, glm::vec2 ui, float distance) {
    const engine::Screen& screen = camera.engine().screen();
    const glm::vec2 pixels{ui.x * static_cast<float>(screen.width), (1.0f - ui.y) * static_cast<float>(screen.height)};
    const engine::Ray ray = camera.ScreenPointToRay(pixels);
    // `distance` along the camera's view axis, not along the slanted ray.
    const float along = glm::dot(ray.direction, camera.transform().forward());
    return ray.origin + ray.direction * (distance / std::max(along, 1e-3f));
}

engine::GameObject& Piece(engine::Scene& scene, const engine::Camera& camera, const PieceOnShow& p) {
    engine::GameObject& piece = MakePiece(scene, p.kind, InFront(camera, p.ui, p.distance));
    piece.setName(p.name);
    piece.setTag(std::string(engine::GameObject::kUntagged));
    piece.transform().localScale = glm::vec3(p.scale);
    // The disc's axis (own y) turned to the camera (its +z), leaning back by the tilt.
    piece.transform().localRotation =
        camera.transform().rotation() * glm::angleAxis(glm::radians(90.0f - p.tiltDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
    // No shadow: a piece that hangs in the air would throw one on the board far below it, and a
    // spinning one would make the shadow map redraw every frame.
    if (auto* mesh = piece.GetComponent<engine::MeshRenderer>()) mesh->castShadows = false;
    if (!p.pickable)
        if (auto* box = piece.GetComponent<engine::BoxCollider>()) piece.RemoveComponent(*box);
    return piece;
}

void ShowWith(engine::GameObject& object, engine::GameObject& panel) {
    // On an object of its own: it must keep running while the piece is hidden.
    auto& keeper = object.scene().CreateObject(object.name() + "ShownWith").AddComponent<ShownWithPanel>();
    keeper.panel = &panel;
    keeper.object = &object;
}

}  // namespace c3d::scenes::show
