/*
 * Moves objects by sampling clips against a base pose captured when playback starts, so a relative
 * clip's position and rotation do not pile up from frame to frame. StepAll advances animators
 * before clip players, so on an object with both, the clip player writes last. In Animator,
 * triggers, changed booleans, Play and the default state all go through enter, which captures the
 * base and sets the time; Step then applies the clip. ClipPlayer instead keeps a time and speed
 * per clip and continues from them.
 */
#include "engine/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

void Animation::Apply(const AnimationClip& clip, float t, Transform& transform,
                      const glm::vec3& basePosition, const glm::quat& baseRotation,
                      const glm::vec3& baseScale) {
    const TransformKey k = clip.Sample(t);
    const glm::quat keyRotation = glm::quat(glm::radians(k.euler));
    if (clip.animatesPosition) transform.localPosition = clip.relative ? basePosition + k.position : k.position;
    // The key rotation is multiplied on the right, so it turns about the object's own starting
    // axes, not its parent's.
    if (clip.animatesRotation)
        transform.localRotation = clip.relative ? baseRotation * keyRotation : keyRotation;
    if (clip.animatesScale) transform.localScale = clip.relative ? baseScale * k.scale : k.scale;
}

void Animation::StepAll(Scene& scene, float dt) {
    for (Animator* a : scene.FindObjectsOfType<Animator>())
        if (a->isActiveAndEnabled()) a->Step(dt);
    for (ClipPlayer* p : scene.FindObjectsOfType<ClipPlayer>())
        if (p->isActiveAndEnabled()) p->Step(dt);
}

void Animator::AddState(const std::string& state, AnimationClip clip) {
    if (clip.name.empty()) clip.name = state;
    states_[state] = std::move(clip);
}

void Animator::AddTrigger(const std::string& trigger, const std::string& state) { triggers_[trigger] = state; }

void Animator::AddBoolTransition(const std::string& parameter, bool value, const std::string& state) {
    boolTransitions_.push_back({parameter, value, state});
}

void Animator::start() {
    // A state entered before start, by a trigger for example, wins over defaultState.
    if (!defaultState.empty() && current_.empty()) enter(defaultState, 0.0f);
}

void Animator::SetTrigger(const std::string& trigger) {
    auto it = triggers_.find(trigger);
    if (it == triggers_.end()) {
        Log::Warning("Animator on '" + gameObject().name() + "' has no trigger '" + trigger + "'");
        return;
    }
    enter(it->second, 0.0f);
}

void Animator::ResetTrigger(const std::string&) {}  // triggers act at once; nothing is pending

void Animator::SetBool(const std::string& parameter, bool value) {
    // An unset parameter reads as false, so a first SetBool to false is no change and enters
    // nothing.
    const bool changed = GetBool(parameter) != value;
    bools_[parameter] = value;
    if (!changed) return;
    // The first match in the order added wins; later transitions for the same parameter and value
    // are not reached.
    for (const auto& t : boolTransitions_)
        if (t.parameter == parameter && t.value == value) {
            enter(t.state, 0.0f);
            return;
        }
}

bool Animator::GetBool(const std::string& parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (layer != 0) return;
    if (!states_.count(state)) {
        Log::Warning("Animator on '" + gameObject().name() + "' has no state '" + state + "'");
        return;
    }
    enter(state, normalizedTime);
}

void Animator::enter(const std::string& state, float normalizedTime) {
    auto it = states_.find(state);
    if (it == states_.end()) return;
    current_ = state;
    played_.push_back(state);
    basePosition_ = transform().localPosition;
    baseRotation_ = transform().localRotation;
    baseScale_ = transform().localScale;
    time_ = normalizedTime * it->second.length;
    // A start part way in is shown at once; a start at 0 waits for the next Step. With length 2
    // and normalizedTime 1, time_ is 2 and this zero step still writes the end pose.
    if (normalizedTime > 0.0f) Step(0.0f);
}

float Animator::normalizedTime() const {
    auto it = states_.find(current_);
    if (it == states_.end() || it->second.length <= 0.0f) return 0.0f;
    // Not clamped: time_ keeps growing past the end and across loops, so time 3 in a clip of
    // length 2 gives 1.5.
    return time_ / it->second.length;
}

bool Animator::isPlaying() const {
    auto it = states_.find(current_);
    if (it == states_.end()) return false;
    return it->second.loop || time_ < it->second.length;
}

std::vector<std::string> Animator::TakePlayedStates() {
    std::vector<std::string> out;
    out.swap(played_);
    return out;
}

void Animator::Step(float dt) {
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    const AnimationClip& clip = it->second;
    // Taken before time_ advances, so the step that crosses the end still writes the last pose.
    // With length 1, going from 0.9 to 1.1 applies the clip, and the step after that returns
    // early.
    const bool wasDone = !clip.loop && time_ >= clip.length;
    time_ += dt * speed;
    if (wasDone && dt > 0.0f) return;  // holds the last pose without touching the transform
    Animation::Apply(clip, time_, transform(), basePosition_, baseRotation_, baseScale_);
}

void ClipPlayer::AddClip(AnimationClip clip) {
    const std::string name = clip.name;
    clips_[name] = ClipState{std::move(clip)};
}

ClipPlayer::ClipState* ClipPlayer::state(const std::string& clip) {
    auto it = clips_.find(clip);
    return it == clips_.end() ? nullptr : &it->second;
}

void ClipPlayer::Play(const std::string& clip) {
    if (!clips_.count(clip)) {
        Log::Warning("ClipPlayer on '" + gameObject().name() + "' has no clip '" + clip + "'");
        return;
    }
    // A clip that interrupts another keeps the base already captured; taking the half-moved pose
    // instead would add the first clip's offset to the second.
    if (!playing_) {
        basePosition_ = transform().localPosition;
        baseRotation_ = transform().localRotation;
    }
    playing_ = clip;
    lastPlayed_ = clip;
    Step(0.0f);
}

void ClipPlayer::Step(float dt) {
    if (!playing_) return;
    ClipState& s = clips_[*playing_];
    s.time += dt * s.speed;
    bool finished = false;
    // Time 0 is an end too, since a negative speed finishes there. The dt test lets the zero step
    // from Play show a clip resting at either end without stopping it at once.
    if (!s.clip.loop && (s.time >= s.clip.length || s.time <= 0.0f) && dt != 0.0f) {
        s.time = std::clamp(s.time, 0.0f, s.clip.length);
        finished = true;
    }
    Animation::Apply(s.clip, s.time, transform(), basePosition_, baseRotation_, transform().localScale);
    if (finished) playing_.reset();
}

}  // namespace engine
