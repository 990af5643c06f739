#pragma once
// Small pieces of scene content the mode scenes share (labels and buttons in the play
// scene's style). Internal to the scene builders.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Ui.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace c3d::scenes::parts {

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string text,
                    float fontScale = 1.0f, glm::vec4 color = glm::vec4(1.0f), engine::GameObject* parent = nullptr);
engine::Button& ButtonAt(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string label,
                         std::function<void()> onClick, engine::GameObject* parent = nullptr);
// Hides the play scene's "wins against the computer" box (only the game against the computer
// counts wins).
void HideWinsBox(engine::Scene& scene);

}  // namespace c3d::scenes::parts
