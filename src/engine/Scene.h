#pragma once
// The objects of the loaded scene and the per-object half of the frame loop. One Scene lives
// for the whole run; loading a scene by slot (Engine::LoadScene) clears every object that does
// not survive scene loads and lets the slot's builder fill it again.
//
// Finding: Find/FindGameObjectsWithTag/FindObjectsOfType see active objects only, in creation
// order. An object removed immediately is never found again; one removed at end of frame is
// found until the frame ends.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"

namespace engine {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] Engine& engine() const { return *engine_; }
    [[nodiscard]] const std::string& name() const { return name_; }

    GameObject& CreateObject(std::string name, std::string tag = std::string(GameObject::kUntagged),
                             GameObject* parent = nullptr);
    // A copy of original with its current name, tag, layer, active flag, children and
    // components (with their settings). Position and rotation are the original's unless given.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);

    void Destroy(GameObject& object);           // at the end of this frame
    void DestroyImmediate(GameObject& object);  // now: unfindable and uncalled from here on
    void DontDestroyOnLoad(GameObject& object);

    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] GameObject* FindIncludingInactive(std::string_view name) const;
    [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;

    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* o : live_)
            if (includeInactive || o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* o : live_)
            if (includeInactive || o->activeInHierarchy())
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }

    // Every object not removed, active or not, in creation order.
    [[nodiscard]] const std::vector<GameObject*>& objects() const { return live_; }

    // --- used by the Engine's frame loop and scene loading ---------------------------------
    void setName(std::string name) { name_ = std::move(name); }
    // While building, awake is held back and run for the whole scene at endBuild.
    void beginBuild();
    void endBuild();
    [[nodiscard]] bool building() const { return building_; }
    void runPendingStarts();
    void fixedStep();
    void updateStep();
    void resumeCoroutines(double now);
    void lateStep();
    void endOfFrame();
    // Removes every object that does not survive scene loads (immediately).
    void clearForLoad();

    // --- used by Component / GameObject ------------------------------------------------------
    void startCoroutine(Component& owner, Coroutine routine);
    void stopCoroutines(const Component& owner);
    void componentAttached(Component& component);
    void componentRemoved(Component& component);
    void activationChanged(GameObject& object, bool wasActiveInHierarchy);
    // Delivers a lifecycle hook if the component is live, enabled and active.
    void notifyAwake(Component& c);

private:
    struct Running {
        Component* owner;
        Coroutine::Handle handle;
        double wakeAt = 0.0;
        std::uint64_t wakeFrame = 0;
        bool running = false;
        bool cancelled = false;
    };

    GameObject& copyTree(const GameObject& original, GameObject* parent);
    void removeTree(GameObject& object);
    void schedule(Running& r);
    void resumeOne(std::size_t index);
    void purgeFinished();
    template <class Hook>
    void forEachActiveComponent(Hook&& hook);

    Engine* engine_;
    std::string name_;
    std::uint64_t nextId_ = 1;
    bool building_ = false;
    std::vector<std::unique_ptr<GameObject>> owned_;   // live objects and removed ones not yet freed
    std::vector<GameObject*> live_;                    // not removed, creation order
    std::vector<GameObject*> pendingRemoval_;          // removal at end of frame
    std::vector<std::unique_ptr<GameObject>> graveyard_;  // removed in this scene; freed after a load
    std::vector<std::unique_ptr<GameObject>> retired_;    // of the scene just unloaded; freed at frame end
    std::vector<Running> running_;
};

}  // namespace engine
