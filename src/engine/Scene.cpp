#include "engine/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // waits end when the clock is within this of their end

void collectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) collectTree(child->gameObject(), out);
}
}  // namespace

Scene::Scene(Engine& engine) : engine_(&engine) {}

Scene::~Scene() {
    for (auto& r : running_)
        if (r.handle) r.handle.destroy();
    running_.clear();
}

GameObject& Scene::CreateObject(std::string name, std::string tag, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), nextId_++);
    GameObject& ref = *object;
    ref.setTag(std::move(tag));
    if (parent) ref.transform().setParent(&parent->transform(), false);
    owned_.push_back(std::move(object));
    live_.push_back(&ref);
    return ref;
}

GameObject& Scene::copyTree(const GameObject& original, GameObject* parent) {
    GameObject& copy = CreateObject(original.name(), original.tag(), parent);
    copy.setLayer(original.layer());
    copy.active_ = original.activeSelf();
    copy.transform().localPosition = original.transform().localPosition;
    copy.transform().localRotation = original.transform().localRotation;
    copy.transform().localScale = original.transform().localScale;
    for (Transform* child : original.transform().children())
        if (!child->gameObject().removed()) copyTree(child->gameObject(), &copy);
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    // Copy the tree first, then the components, so that a component's awake sees its children.
    GameObject& root = copyTree(original, parent);
    std::vector<GameObject*> from;
    std::vector<GameObject*> to;
    collectTree(const_cast<GameObject&>(original), from);
    collectTree(root, to);
    from.erase(std::remove_if(from.begin(), from.end(), [](GameObject* o) { return o->removed(); }),
               from.end());
    assert(from.size() == to.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        for (const auto& c : from[i]->components()) {
            if (c->removed_) continue;
            if (auto clone = c->clone()) {
                to[i]->attach(std::move(clone));
            } else {
                Log::Warning("Instantiate: a component of '" + from[i]->name() +
                             "' cannot be copied and was left out");
            }
        }
    }
    return root;
}

GameObject& Scene::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, GameObject* parent) {
    GameObject& copy = Instantiate(original, parent);
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    return copy;
}

void Scene::Destroy(GameObject& object) {
    if (object.removed_ || object.removalPending_) return;
    object.removalPending_ = true;
    pendingRemoval_.push_back(&object);
}

void Scene::DestroyImmediate(GameObject& object) {
    if (object.removed_) return;
    removeTree(object);
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    // Only whole trees survive: the root of the object's tree is marked.
    GameObject* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    root->survives_ = true;
}

GameObject* Scene::Find(std::string_view name) const {
    for (GameObject* o : live_)
        if (o->name() == name && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const {
    for (GameObject* o : live_)
        if (o->name() == name) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : live_)
        if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (GameObject* o : live_)
        if (o->tag() == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

void Scene::beginBuild() { building_ = true; }

void Scene::endBuild() {
    building_ = false;
    const std::vector<GameObject*> snapshot = live_;
    for (GameObject* o : snapshot) {
        if (o->removed()) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) notifyAwake(*o->components_[i]);
    }
}

void Scene::notifyAwake(Component& c) {
    if (c.awoken_ || c.removed_ || building_ || !c.owner_->activeInHierarchy()) return;
    c.awoken_ = true;
    c.awake();
    if (c.isActiveAndEnabled()) c.onEnable();
}

void Scene::componentAttached(Component& component) { notifyAwake(component); }

void Scene::componentRemoved(Component& c) {
    const bool wasActive = c.awoken_ && c.isActiveAndEnabled();
    c.removed_ = true;
    stopCoroutines(c);
    if (wasActive) c.onDisable();
    if (c.awoken_) c.onDestroy();
}

void Scene::activationChanged(GameObject& object, bool wasActiveInHierarchy) {
    const bool now = object.activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    std::vector<GameObject*> tree;
    collectTree(object, tree);
    for (GameObject* o : tree) {
        // A child that is inactive itself does not change state with its parent.
        if (o != &object && !o->activeSelf()) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.removed_) continue;
            if (now) {
                if (!c.awoken_) {
                    notifyAwake(c);
                } else if (c.enabled_) {
                    c.onEnable();
                }
            } else if (c.awoken_ && c.enabled_) {
                stopCoroutines(c);
                c.onDisable();
            }
        }
    }
}

void Scene::removeTree(GameObject& object) {
    std::vector<GameObject*> tree;
    collectTree(object, tree);
    for (GameObject* o : tree) {
        if (o->removed_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.removed_) componentRemoved(c);
        }
        o->removed_ = true;
        live_.erase(std::remove(live_.begin(), live_.end(), o), live_.end());
    }
    // Detach from the parent so later world-position reads of the parent are unaffected, and
    // keep the memory until the scene is cleared: game code may still hold the pointer (a grid
    // cell keeps its reference) and asks removed() instead of reading freed memory.
    if (object.transform().parent()) object.transform().setParent(nullptr, true);
    for (GameObject* o : tree) {
        auto it = std::find_if(owned_.begin(), owned_.end(), [&](auto& p) { return p.get() == o; });
        if (it != owned_.end()) {
            graveyard_.push_back(std::move(*it));
            owned_.erase(it);
        }
    }
}

template <class Hook>
void Scene::forEachActiveComponent(Hook&& hook) {
    const std::vector<GameObject*> snapshot = live_;
    for (GameObject* o : snapshot) {
        if (o->removed_ || !o->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->removed_ || !c->enabled_ || !c->awoken_ || !c->started_) continue;
            if (!o->activeInHierarchy()) break;
            hook(*c);
        }
    }
}

void Scene::runPendingStarts() {
    // Objects made inside a start get theirs in the same pass; the loop ends when none is left.
    for (int pass = 0; pass < 16; ++pass) {
        bool any = false;
        const std::vector<GameObject*> snapshot = live_;
        for (GameObject* o : snapshot) {
            if (o->removed_ || !o->activeInHierarchy()) continue;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->removed_ || !c->enabled_ || !c->awoken_ || c->started_) continue;
                c->started_ = true;
                any = true;
                c->start();
            }
        }
        if (!any) return;
    }
}

void Scene::fixedStep() { forEachActiveComponent([](Component& c) { c.fixedUpdate(); }); }
void Scene::updateStep() { forEachActiveComponent([](Component& c) { c.update(); }); }
void Scene::lateStep() { forEachActiveComponent([](Component& c) { c.lateUpdate(); }); }

void Scene::startCoroutine(Component& owner, Coroutine routine) {
    if (!routine.valid()) return;
    if (owner.removed_) return;  // a removed component starts nothing; the frame is freed here
    running_.push_back(Running{&owner, routine.release()});
    resumeOne(running_.size() - 1);
}

void Scene::schedule(Running& r) {
    auto& promise = r.handle.promise();
    switch (promise.wait) {
        case Coroutine::promise_type::Wait::Seconds:
            // A wait lasts at least until the next frame, however short: a sequence that
            // resumed in the frame it suspended in would not have waited at all.
            r.wakeAt = engine_->time().time + promise.seconds;
            r.wakeFrame = engine_->time().frameCount + 1;
            break;
        case Coroutine::promise_type::Wait::Frame:
        case Coroutine::promise_type::Wait::None:
            r.wakeAt = -1.0;
            r.wakeFrame = engine_->time().frameCount + 1;
            break;
    }
    promise.wait = Coroutine::promise_type::Wait::None;
}

void Scene::resumeOne(std::size_t index) {
    // running_ may grow while the body runs (it can start sequences): re-index after resume.
    Coroutine::Handle h = running_[index].handle;
    running_[index].running = true;
    h.resume();
    Running& r = running_[index];
    r.running = false;
    if (r.cancelled || h.done()) {
        h.destroy();
        r.handle = {};
        r.cancelled = true;
        return;
    }
    schedule(r);
}

void Scene::resumeCoroutines(double now) {
    const std::size_t count = running_.size();
    const std::uint64_t frame = engine_->time().frameCount;
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = running_[i];
        if (!r.handle || r.cancelled) continue;
        const bool due = frame >= r.wakeFrame && (r.wakeAt < 0.0 || now + kTimeEpsilon >= r.wakeAt);
        if (due) resumeOne(i);
    }
    purgeFinished();
}

void Scene::stopCoroutines(const Component& owner) {
    for (Running& r : running_) {
        if (r.owner != &owner || !r.handle) continue;
        if (r.running) {
            r.cancelled = true;  // destroyed as soon as it suspends
        } else {
            r.handle.destroy();
            r.handle = {};
            r.cancelled = true;
        }
    }
}

void Scene::purgeFinished() {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](const Running& r) { return !r.handle && !r.running; }),
                   running_.end());
}

void Scene::endOfFrame() {
    std::vector<GameObject*> pending;
    pending.swap(pendingRemoval_);
    for (GameObject* o : pending)
        if (!o->removed_) removeTree(*o);
    purgeFinished();
    retired_.clear();
}

void Scene::clearForLoad() {
    // Removals asked for at the end of the frame happen now, survivors' included: the load
    // ends this scene's frames, and a forgotten request would leave the object for good.
    std::vector<GameObject*> pending;
    pending.swap(pendingRemoval_);
    for (GameObject* o : pending)
        if (!o->removed_) removeTree(*o);
    const std::vector<GameObject*> snapshot = live_;
    for (GameObject* o : snapshot) {
        if (o->removed_ || o->transform().parent()) continue;
        if (!o->survives_) removeTree(*o);
    }
    purgeFinished();
    // Freed at the end of the frame, not here: a load made from inside a hook (LoadSceneNow)
    // would otherwise free the object whose hook is running and the frame loop's snapshot.
    for (auto& o : graveyard_) retired_.push_back(std::move(o));
    graveyard_.clear();
}

}  // namespace engine
