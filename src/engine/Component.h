#pragma once
// Base of everything attached to a scene object. The scene calls the lifecycle hooks in the
// frame order of the design:
//   awake        when the component is added (for objects built by a scene builder: after the
//                whole scene is built, in creation order)
//   start        once, before the component's first update/physics step, after every object of
//                its scene exists
//   fixedUpdate  each physics step (fixed 0.02 s; zero or more per frame)
//   update       each frame
//   lateUpdate   each frame, after timed sequences resumed
//   onEnable / onDisable  when the object becomes active / inactive or is removed
//   onDestroy    when the object or the component is removed
//   onPointerDown / onPointerDrag / onPointerUp  a pointer pressed on / dragged from / released
//                after pressing this object's collider (ray pick through the main camera)
//   onRenderImage  after a camera on the same object has drawn (image effects)
// Hooks run only while the component is enabled and its object active in the hierarchy.
//
// Components on templates must be copyable: derive from Cloneable<YourType> so copies of the
// template take the component with its current settings.
#include <memory>

#include <glm/glm.hpp>

#include "engine/Coroutine.h"

namespace engine {

class Engine;
class GameObject;
class ImageEffectContext;
class Scene;
class Transform;

struct PointerEvent {
    glm::vec2 screenPosition{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec3 worldPoint{0.0f};  // where the ray met the collider (press only)
    int button = 0;
};

class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] Engine& engine() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;

    // Starts a timed sequence owned by this component; it runs at once up to its first wait.
    void StartCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // The copy that a template copy receives; nullptr for components that cannot be copied.
    [[nodiscard]] virtual std::unique_ptr<Component> clone() const { return nullptr; }

protected:
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onRenderImage(ImageEffectContext&) {}

private:
    // The frame loop's parts deliver the hooks; nothing else may call them.
    friend class Engine;
    friend class GameObject;
    friend class ImageEffectContext;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool removed_ = false;
};

template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    [[nodiscard]] std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
