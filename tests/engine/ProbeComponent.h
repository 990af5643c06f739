#pragma once
// A component whose hooks are plain functions, so that each test states the behaviour it needs
// in place. Copies of a template carry the functions along (Cloneable).
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace enginetest {

class Probe final : public engine::Cloneable<Probe> {
public:
    using Hook = std::function<void(Probe&)>;
    Hook onAwake, onStart, onFixed, onUpdate, onLate, onDestroyed;
    std::function<void(Probe&, const engine::PointerEvent&)> onDown, onUp;
    int setting = 0;  // a value a template copy must carry along

    // Writes "<hook> <object name>" into the journal, when one is given.
    std::vector<std::string>* journal = nullptr;

protected:
    void awake() override { run("awake", onAwake); }
    void start() override { run("start", onStart); }
    void fixedUpdate() override { run("fixed", onFixed); }
    void update() override { run("update", onUpdate); }
    void lateUpdate() override { run("late", onLate); }
    void onDestroy() override { run("destroy", onDestroyed); }
    void onPointerDown(const engine::PointerEvent& e) override {
        note("down");
        if (onDown) onDown(*this, e);
    }
    void onPointerUp(const engine::PointerEvent& e) override {
        note("up");
        if (onUp) onUp(*this, e);
    }

private:
    void note(const char* hook) {
        if (journal) journal->push_back(std::string(hook) + " " + gameObject().name());
    }
    void run(const char* hook, const Hook& f) {
        note(hook);
        if (f) f(*this);
    }
};

// A press and a release of the primary button at a screen point: one frame each.
inline void Tap(engine::Engine& engine, glm::vec2 screenPoint, float dt = 0.02f) {
    engine.input().queuePointerPosition(screenPoint);
    engine.input().queueButtonDown(0);
    engine.Frame(dt);
    engine.input().queueButtonUp(0);
    engine.Frame(dt);
}

inline void Frames(engine::Engine& engine, int count, float dt = 0.02f) {
    for (int i = 0; i < count; ++i) engine.Frame(dt);
}

}  // namespace enginetest
