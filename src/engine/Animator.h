#pragma once
// Animation controller: named states (each plays one clip), triggers that jump to a state from
// any state, and boolean parameters with transitions. Only layer 0 exists. Playing a state
// starts its clip from the beginning; a finished clip holds its last pose and the controller
// stays in that state until told otherwise.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"

namespace engine {

class Animator final : public Cloneable<Animator> {
public:
    struct BoolTransition {
        std::string parameter;
        bool value = true;
        std::string state;
    };

    // --- set up by the scene -------------------------------------------------------------
    void AddState(const std::string& state, AnimationClip clip);
    void AddTrigger(const std::string& trigger, const std::string& state);
    void AddBoolTransition(const std::string& parameter, bool value, const std::string& state);
    std::string defaultState;  // entered at start (its clip from the beginning), if set
    float speed = 1.0f;

    // --- used by game code ---------------------------------------------------------------
    // Jumps to the trigger's state (from its start). Unknown names log a warning, nothing else.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    void SetBool(const std::string& parameter, bool value);
    [[nodiscard]] bool GetBool(const std::string& parameter) const;
    // Plays a state by name on layer 0 from normalizedTime (0 = its start).
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
    [[nodiscard]] const std::string& currentStateName() const { return current_; }
    [[nodiscard]] bool IsInState(const std::string& state) const { return current_ == state; }
    [[nodiscard]] float normalizedTime() const;
    // True while the current state's clip still moves the object (a looping clip always does).
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool HasState(const std::string& state) const { return states_.count(state) > 0; }
    [[nodiscard]] bool HasTrigger(const std::string& trigger) const { return triggers_.count(trigger) > 0; }
    // Every state entered since the last call, in order (tests read what played).
    std::vector<std::string> TakePlayedStates();

    // Advances the clip by dt (the engine's animation phase).
    void Step(float dt);

protected:
    void start() override;

private:
    void enter(const std::string& state, float normalizedTime);

    std::map<std::string, AnimationClip> states_;
    std::map<std::string, std::string> triggers_;
    std::vector<BoolTransition> boolTransitions_;
    std::map<std::string, bool> bools_;
    std::string current_;
    float time_ = 0.0f;
    glm::vec3 basePosition_{0.0f};
    glm::quat baseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 baseScale_{1.0f};
    std::vector<std::string> played_;
};

// Plays clips by name with a time and a speed (negative speed plays backwards); the legacy
// "Animation" kind of player. Clips are absolute or relative like the controller's.
class ClipPlayer final : public Cloneable<ClipPlayer> {
public:
    struct ClipState {
        AnimationClip clip;
        float time = 0.0f;
        float speed = 1.0f;
    };
    void AddClip(AnimationClip clip);
    [[nodiscard]] ClipState* state(const std::string& clip);
    // Starts the clip from its current time at its current speed.
    void Play(const std::string& clip);
    [[nodiscard]] bool isPlaying() const { return playing_.has_value(); }
    [[nodiscard]] const std::string& lastPlayed() const { return lastPlayed_; }
    void Step(float dt);

private:
    std::map<std::string, ClipState> clips_;
    std::optional<std::string> playing_;
    std::string lastPlayed_;
    glm::vec3 basePosition_{0.0f};
    glm::quat baseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

namespace Animation {
// Applies a clip's sample at time t to a transform, given the pose the clip started from.
void Apply(const AnimationClip& clip, float t, Transform& transform, const glm::vec3& basePosition,
           const glm::quat& baseRotation, const glm::vec3& baseScale);
// Advances every animator and clip player of the scene (engine frame phase).
void StepAll(class Scene& scene, float dt);
}  // namespace Animation

}  // namespace engine
