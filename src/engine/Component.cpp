/*
 * Reaches the transform, scene and engine through the owning object, hands coroutines to the scene
 * under this component's identity, and turns a change of the enabled flag into a hook call.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool value) {
    if (value == enabled_) return;
    const bool was = isActiveAndEnabled();
    enabled_ = value;
    // Until awoken_ is set, the new value is stored without calling a hook.
    if (!owner_ || !awoken_) return;
    const bool now = isActiveAndEnabled();
    if (!was && now) onEnable();
    if (was && !now) onDisable();
}

void Component::StartCoroutine(Coroutine routine) { scene().startCoroutine(*this, std::move(routine)); }

void Component::StopAllCoroutines() { scene().stopCoroutines(*this); }

}  // namespace engine
