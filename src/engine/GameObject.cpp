/*
 * Keeps an object's active flag and component list, and reports changes to its Scene. Whether an
 * object is active is worked out on demand by walking up its parents, not stored.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, std::uint64_t id)
    : scene_(&scene), name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    if (removed_ || !active_) return false;
    const Transform* p = transform_.parent();
    return p == nullptr || p->gameObject().activeInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == active_ || removed_) return;
    // Taken before the flag changes, because the earlier state cannot be derived afterwards.
    const bool was = activeInHierarchy();
    active_ = active;
    scene_->activationChanged(*this, was);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before the scene hears of the component.
    c.owner_ = this;
    components_.push_back(std::move(component));
    scene_->componentAttached(c);
}

void GameObject::RemoveComponent(Component& component) {
    if (component.removed_) return;
    scene_->componentRemoved(component);
}

}  // namespace engine
