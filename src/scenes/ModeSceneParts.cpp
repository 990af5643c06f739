/*
 * Makes labels and buttons, each as a component on a new object of its own, and hides the box of
 * wins in scenes that have no use for it.
 */
#include "scenes/ModeSceneParts.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace c3d::scenes::parts {

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string text,
                    float fontScale, glm::vec4 color, engine::GameObject* parent, engine::TextAlign align,
                    int sortOrder) {
    // With a null parent, the object is created without one.
    engine::GameObject& object = scene.CreateObject(name, std::string(engine::GameObject::kUntagged), parent);
    auto& label = object.AddComponent<engine::Text>();
    label.rect = rect;
    label.text = std::move(text);
    label.align = align;
    label.fontScale = fontScale;
    label.color = color;
    label.sortOrder = sortOrder;
    return label;
}

engine::Button& ButtonAt(engine::Scene& scene, const std::string& name, engine::UiRect rect, std::string label,
                         std::function<void()> onClick, engine::GameObject* parent) {
    engine::GameObject& object = scene.CreateObject(name, std::string(engine::GameObject::kUntagged), parent);
    auto& button = object.AddComponent<engine::Button>();
    button.rect = rect;
    button.label = std::move(label);
    // The same layer as Label's default sort order, so keep the two equal.
    button.sortOrder = 12;
    button.AddListener(std::move(onClick));
    return button;
}

void HideWinsBox(engine::Scene& scene) {
    // Does nothing when the scene has no such box, so a builder may call it either way.
    if (engine::GameObject* box = scene.Find("WinsHud")) box->SetActive(false);
}

}  // namespace c3d::scenes::parts
