#pragma once
// Pieces on show in the menu screens: a spinning man and queen, the two men that choose a side,
// the piece the statistics page lets a player turn. Placed in front of the screen's camera at a
// point of the screen, so they sit where the layout leaves room. Internal to the scene builders.
#include <string>

#include "engine/Math.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace c3d::scenes::show {

// Where the screen point `ui` (fractions with the origin at the top-left, as widget rects are
// written) lies `distance` units in front of the camera, for the screen's size now.
[[nodiscard]] glm::vec3 InFront(const engine::Camera& camera, glm::vec2 ui, float distance);

struct PieceOnShow {
    std::string name;        // the object's name
    std::string kind;        // "WhitePawn", "BlackPawn", "WhiteQueen" or "BlackQueen": its look
    glm::vec2 ui{0.5f};      // where it stands on the screen
    float distance = 6.0f;   // how far in front of the camera
    float scale = 1.5f;
    float tiltDegrees = 0.0f;  // 0: its face turned to the camera; more leans its top away
    bool pickable = false;     // keeps the piece's collider (presses and drags reach it)
};

// A piece with the play scene's look, untagged (no rule or search for pieces finds it), facing
// the camera. Its own z axis is the screen's vertical, its own y axis the axis of its disc.
engine::GameObject& Piece(engine::Scene& scene, const engine::Camera& camera, const PieceOnShow& piece);

// Keeps `object` shown exactly while `panel` is shown (a 3D piece that belongs to a menu panel).
void ShowWith(engine::GameObject& object, engine::GameObject& panel);

}  // namespace c3d::scenes::show
