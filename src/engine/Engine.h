#pragma once
// The engine: one scene, the clock, input, the UI model, audio, settings, files, platform
// services and the ports a front end plugs in. Frame() runs one frame in the fixed order:
//   0. between frames: hooks deliver what arrived from outside (network messages, answers of
//      services), on the main thread
//   1. the clock advances; input queued since the last frame is latched; the UI takes presses
//      that land on widgets
//   2. pending `start`s; then zero or more physics steps (fixed 0.02 s), each calling
//      fixedUpdate
//   3. pointer press/drag/up events on the colliders under the pointer
//   4. pending `start`s; update
//   5. timed sequences whose wait is over resume; animation controllers and clip players advance
//   6. lateUpdate
//   7. the frame is drawn (camera image effects run here) when a renderer is plugged in
//   8. end of frame: removals asked for "at end of frame" happen; a requested scene load runs
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/SceneRegistry.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/Ui.h"

namespace engine {

class Camera;
class Files;

struct Screen {
    int width = 1280;
    int height = 720;
};

// Draws a frame; the renderer (src/render) implements it. Called in step 7 of Frame().
class RenderPort {
public:
    virtual ~RenderPort() = default;
    virtual void Render(Engine& engine) = 0;
    // Whether cameras' full-screen image effects run, and whether a shader of that name draws
    // (an unknown one leaves the picture as it is).
    [[nodiscard]] virtual bool SupportsImageEffects() const { return true; }
    [[nodiscard]] virtual bool SupportsShader(std::string_view shader) const {
        (void)shader;
        return true;
    }
};

class Engine {
public:
    // settings: the store to use (memory when null); dataFolder: where files are appended
    // (a fresh temporary folder is NOT made here: callers pass one; empty means the working dir).
    explicit Engine(std::unique_ptr<SettingsStore> settings = nullptr,
                    std::filesystem::path dataFolder = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    [[nodiscard]] Scene& scene() { return *scene_; }
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] UiSystem& ui() { return ui_; }
    [[nodiscard]] AudioModel& audio() { return audio_; }
    [[nodiscard]] SettingsStore& settings() { return *settings_; }
    [[nodiscard]] Files& files() { return *files_; }
    [[nodiscard]] Platform& platform() { return platform_; }
    [[nodiscard]] Screen& screen() { return screen_; }
    [[nodiscard]] const Screen& screen() const { return screen_; }
    [[nodiscard]] SceneRegistry& registry() { return registry_; }
    void setRenderer(RenderPort* renderer) { renderer_ = renderer; }
    // What the plugged-in renderer can draw. Without one (headless), image effects count as
    // supported: their passes are recorded, not drawn.
    [[nodiscard]] bool SupportsImageEffects() const { return !renderer_ || renderer_->SupportsImageEffects(); }
    [[nodiscard]] bool SupportsShader(std::string_view shader) const {
        return !renderer_ || renderer_->SupportsShader(shader);
    }

    // Scene loading by slot: takes place at the end of the current frame. The background form
    // behaves the same (scenes are built in one step) and exists for callers that ask for it.
    void LoadScene(int slot);
    void LoadSceneAsync(int slot) { LoadScene(slot); }
    // Loads at once (start-up, tests). Returns false for an unknown slot.
    bool LoadSceneNow(int slot);
    [[nodiscard]] const std::string& activeSceneName() const { return scene_->name(); }
    [[nodiscard]] int activeSceneSlot() const { return activeSlot_; }
    [[nodiscard]] std::optional<int> pendingSceneLoad() const { return pendingLoad_; }
    // Scene loads done so far: objects that survive loads compare it to drop references into
    // the scene they last looked at.
    [[nodiscard]] std::uint64_t sceneLoadCount() const { return loadCount_; }
    // Called after every scene load (objects that survive loads use it to refresh).
    void onSceneLoaded(std::function<void(const std::string&)> listener) {
        sceneLoadedListeners_.push_back(std::move(listener));
    }

    // Runs one frame of dt seconds.
    void Frame(float dt);

    // Hooks run at the very start of each Frame(), before the clock advances: work that arrives
    // from outside the frame loop is delivered there, between frames. A hook may add or remove
    // hooks (its own too); one removed while others run is not called any more.
    [[nodiscard]] std::uint64_t AddBetweenFramesHook(std::function<void()> hook);
    void RemoveBetweenFramesHook(std::uint64_t id);

    // True when frames run on a clock of their own rather than the wall clock (headless runs,
    // tests): a component that hands work to another thread then takes the result at a fixed
    // frame, waiting for it if need be, so that a run gives the same frames every time. Window
    // runs leave it off, and no frame waits for such work.
    void setLockstepBackground(bool on) { lockstepBackground_ = on; }
    [[nodiscard]] bool lockstepBackground() const { return lockstepBackground_; }

    [[nodiscard]] Camera* mainCamera() const;
    [[nodiscard]] std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                                    LayerMask mask = kAllLayers) const {
        return Physics::Raycast(*scene_, ray, maxDistance, mask);
    }

private:
    void performLoad(int slot);
    void routePointerToObjects();

    Time time_;
    Input input_;
    UiSystem ui_;
    AudioModel audio_;
    Platform platform_;
    Screen screen_;
    SceneRegistry registry_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Scene> scene_;
    RenderPort* renderer_ = nullptr;
    std::optional<int> pendingLoad_;
    int activeSlot_ = -1;
    std::uint64_t loadCount_ = 0;
    bool lockstepBackground_ = false;
    double fixedAccumulator_ = 0.0;
    std::uint64_t pointerTarget_ = 0;  // object id pressed by the pointer, 0 for none
    glm::vec2 lastPointer_{0.0f};
    std::vector<std::function<void(const std::string&)>> sceneLoadedListeners_;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> betweenFrames_;
    std::uint64_t nextHookId_ = 1;
};

}  // namespace engine
