/*
 * Drives one scene through the frame loop, loads scenes by slot and turns pointer input into hooks
 * on scene objects. Frame advances the clock first, since the physics, coroutine and animation
 * steps after it work from that time. LoadScene only records a slot, which Frame consumes as its
 * last act, while LoadSceneNow goes straight to the same performLoad. A pressed object is
 * remembered by id across frames until release or the next load.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {

namespace {
// With a step of 0.02, an accumulator of 0.01999995 still counts as a full step; the tiny negative
// remainder is carried into the next frame, so no time is lost.
constexpr double kStepEpsilon = 1e-7;  // float frame times summed in double: absorb rounding
}

Engine::Engine(std::unique_ptr<SettingsStore> settings, std::filesystem::path dataFolder)
    : settings_(settings ? std::move(settings) : makeMemorySettingsStore()),
      files_(std::make_unique<Files>(std::move(dataFolder))),
      scene_(std::make_unique<Scene>(*this)) {}

// Reset by hand because the listener and hook lists are declared after scene_ and would otherwise
// be destroyed before it.
Engine::~Engine() {
    // Components may touch the engine while the scene is torn down.
    scene_.reset();
}

void Engine::LoadScene(int slot) {
    if (!registry_.Get(slot)) {
        Log::Error("LoadScene: no scene in slot " + std::to_string(slot));
        return;
    }
    // A second request in the same frame replaces the first; an unknown slot leaves an earlier
    // request in place.
    pendingLoad_ = slot;
}

bool Engine::LoadSceneNow(int slot) {
    if (!registry_.Get(slot)) {
        Log::Error("LoadScene: no scene in slot " + std::to_string(slot));
        return false;
    }
    performLoad(slot);
    return true;
}

void Engine::performLoad(int slot) {
    // The entry is used without a null check: both routes here have already looked the slot up in
    // the registry.
    const SceneEntry* entry = registry_.Get(slot);
    // Cleared before building, so that a LoadScene call made by the build or by a listener
    // survives as a new request.
    pendingLoad_.reset();
    scene_->clearForLoad();
    activeSlot_ = slot;
    ++loadCount_;
    scene_->setName(entry->name);
    time_.timeSinceLevelLoad = 0.0;
    // A press begun in the old scene must not send drag or release hooks into the new one.
    pointerTarget_ = 0;
    scene_->beginBuild();
    entry->build(*scene_);
    scene_->endBuild();
    // Iterates over a copy, because a listener may register another one; the newcomer is first
    // called at the next load.
    const auto listeners = sceneLoadedListeners_;
    for (const auto& f : listeners) f(entry->name);
}

// An enabled camera on an object tagged "MainCamera" wins; otherwise the first enabled camera
// found serves, and null means there is none.
Camera* Engine::mainCamera() const {
    for (GameObject* o : scene_->FindGameObjectsWithTag("MainCamera"))
        if (Camera* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    for (Camera* c : scene_->FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Engine::routePointerToObjects() {
    // Objects with colliders get press, drag and release hooks, as a platform's mouse events.
    auto callHook = [](GameObject& object, auto hook, const PointerEvent& e) {
        // Indexing and rereading the size each time keeps the loop valid when a hook adds
        // components to the object.
        for (std::size_t i = 0; i < object.components().size(); ++i) {
            Component* c = object.components()[i].get();
            if (c->isActiveAndEnabled()) hook(*c, e);
        }
    };
    const auto down = [](Component& c, const PointerEvent& ev) { c.onPointerDown(ev); };
    const auto drag = [](Component& c, const PointerEvent& ev) { c.onPointerDrag(ev); };
    const auto up = [](Component& c, const PointerEvent& ev) { c.onPointerUp(ev); };
    PointerEvent e;
    e.screenPosition = input_.mousePosition();
    e.delta = e.screenPosition - lastPointer_;
    // Updated every frame, pressed or not, so delta covers one frame's movement and not the
    // distance since the last press.
    lastPointer_ = e.screenPosition;
    // Looks the object up by id on each use, as it may have been destroyed since the press; a
    // missing or inactive object gets no hook.
    auto findTarget = [&]() -> GameObject* {
        for (GameObject* o : scene_->objects())
            if (o->id() == pointerTarget_ && o->activeInHierarchy()) return o;
        return nullptr;
    };
    if (input_.GetMouseButtonDown(0)) {
        pointerTarget_ = 0;
        if (Camera* cam = mainCamera()) {
            if (auto hit = Raycast(cam->ScreenPointToRay(e.screenPosition), cam->farClip)) {
                pointerTarget_ = hit->object->id();
                e.worldPoint = hit->point;
                callHook(*hit->object, down, e);
            }
        }
    } else if (pointerTarget_ != 0 && input_.GetMouseButton(0)) {
        if (GameObject* target = findTarget()) callHook(*target, drag, e);
    }
    // Not an else branch: a press and release latched in the same frame deliver down and then up.
    if (pointerTarget_ != 0 && input_.GetMouseButtonUp(0)) {
        if (GameObject* target = findTarget()) callHook(*target, up, e);
        pointerTarget_ = 0;
    }
}

std::uint64_t Engine::AddBetweenFramesHook(std::function<void()> hook) {
    const std::uint64_t id = nextHookId_++;
    betweenFrames_.emplace_back(id, std::move(hook));
    return id;
}

void Engine::RemoveBetweenFramesHook(std::uint64_t id) {
    std::erase_if(betweenFrames_, [id](const auto& h) { return h.first == id; });
}

void Engine::Frame(float dt) {
    // 0. between frames: by id, so that a hook that removes another (or itself) is safe
    std::vector<std::uint64_t> ids;
    // The ids are a snapshot, so a hook added by another hook first runs in the next frame.
    ids.reserve(betweenFrames_.size());
    for (const auto& h : betweenFrames_) ids.push_back(h.first);
    for (const std::uint64_t id : ids) {
        const auto it = std::find_if(betweenFrames_.begin(), betweenFrames_.end(),
                                     [id](const auto& h) { return h.first == id; });
        if (it == betweenFrames_.end()) continue;
        const std::function<void()> hook = it->second;  // the hook may remove itself
        hook();
    }

    // 1. clock, input, UI
    time_.deltaTime = dt;
    time_.time += static_cast<double>(dt);
    time_.timeSinceLevelLoad += static_cast<double>(dt);
    input_.beginFrame();
    UiSystem::ApplyLayout(*scene_, {screen_.width, screen_.height});
    ui_.Route(*scene_, input_, {screen_.width, screen_.height});
    ui_.RouteKeys(*scene_, input_, {screen_.width, screen_.height});

    // 2. physics steps
    scene_->runPendingStarts();
    fixedAccumulator_ += static_cast<double>(dt);
    const double step = static_cast<double>(Time::kFixedDeltaTime);
    // For a step of 0.02 and 0.05 s accumulated, this runs two steps and leaves 0.01 for later
    // frames; a short frame may run none.
    while (fixedAccumulator_ + kStepEpsilon >= step) {
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        scene_->fixedStep();
        time_.inFixedStep = false;
    }

    // 3. pointer hooks on objects, 4. update
    routePointerToObjects();
    // Repeated because physics steps and pointer hooks may have created components, which need
    // their start before the first update.
    scene_->runPendingStarts();
    scene_->updateStep();

    // 5. timed sequences, animation
    scene_->resumeCoroutines(time_.time);
    Animation::StepAll(*scene_, dt);

    // 6. lateUpdate, 7. draw
    scene_->lateStep();
    UiSystem::ApplyLayout(*scene_, {screen_.width, screen_.height});  // widgets built this frame
    if (renderer_) renderer_->Render(*this);

    // 8. end of frame
    scene_->endOfFrame();
    ++time_.frameCount;
    // Loading last means that the whole frame, drawing included, ran against a single scene.
    if (pendingLoad_) performLoad(*pendingLoad_);
}

}  // namespace engine
