#pragma once
// Position, rotation and scale of a scene object, with a parent and children. World values are
// derived from the parent chain on demand (scenes are small; nothing is cached).
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    [[nodiscard]] glm::vec3 position() const;  // world
    void setPosition(const glm::vec3& world);
    [[nodiscard]] glm::quat rotation() const;  // world
    void setRotation(const glm::quat& world);
    void Translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Turns the object so that its forward axis (-Z) points at target.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
    [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0.0f, 0.0f, -1.0f); }
    [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
    [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }

    [[nodiscard]] glm::mat4 localMatrix() const;
    [[nodiscard]] glm::mat4 localToWorld() const;

    [[nodiscard]] Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world position and rotation are kept.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] Transform* Find(std::string_view childName) const;  // direct children only

private:
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
