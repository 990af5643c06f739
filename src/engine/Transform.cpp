/*
 * Derives world placement by walking up the parent chain on each call; nothing is cached, so a
 * change to a parent shows at once in its children. The setters convert world values back into the
 * parent's space, and setParent keeps both ends of a link in step.
 */
#include "engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace engine {

// A point is scaled first, then rotated, then moved.
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::localToWorld() const {
    return parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return glm::vec3(parent_->localToWorld() * glm::vec4(localPosition, 1.0f));
}

void Transform::setPosition(const glm::vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as 2.
    localPosition = glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1.0f));
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& upAxis) {
    const glm::vec3 dir = target - position();
    // A target at the transform's own position gives no direction to normalize.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(glm::quatLookAt(glm::normalize(dir), upAxis));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Read before parent_ changes, since both depend on it. World scale is not kept: localScale
    // stays as it was.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->gameObject().name() == childName) return child;
    return nullptr;
}

}  // namespace engine
