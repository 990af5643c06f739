#pragma once
// Small pieces of scene content the scene builders share (labels and buttons in the play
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

// A text label on its own object (under `parent` when given). The play scene's labels sit one
// layer below the mode scenes' (sortOrder 11 against 12).
engine::Text& Label(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string text,
                    float fontScale = 1.0f, glm::vec4 color = glm::vec4(1.0f), engine::GameObject* parent = nullptr,
                    engine::TextAlign align = engine::TextAlign::Center, int sortOrder = 12);
engine::Button& ButtonAt(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string label,
                         std::function<void()> onClick, engine::GameObject* parent = nullptr);
// Hides the play scene's "wins against the computer" box (only the game against the computer
// counts wins).
void HideWinsBox(engine::Scene& scene);

}  // namespace c3d::scenes::parts
