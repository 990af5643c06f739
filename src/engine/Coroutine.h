#pragma once
// Timed sequences as C++20 coroutines. A component starts one with StartCoroutine; inside, it
// waits with `co_await waitSeconds(0.5)` or `co_await nextFrame()`. The scene resumes waiting
// sequences once per frame, after `update` and before `lateUpdate`, on the main thread. A
// sequence ends when its body returns, or when its owning component (or object) is removed.
//
//   engine::Coroutine Blink(Label& label) {
//       label.setVisible(false);
//       co_await engine::waitSeconds(1.0);
//       label.setVisible(true);
//   }
#include <exception>
#include <utility>

#include "engine/StdCoroutine.h"

namespace engine {

class Coroutine {
public:
    struct promise_type {
        // What the body asked for at its last suspension; read by the scheduler.
        enum class Wait { None, Seconds, Frame } wait = Wait::None;
        double seconds = 0.0;

        Coroutine get_return_object() {
            return Coroutine(stdco::coroutine_handle<promise_type>::from_promise(*this));
        }
        stdco::suspend_always initial_suspend() noexcept { return {}; }
        stdco::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = stdco::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { reset(); }

    // Hands the frame to the scheduler, which destroys it when the sequence ends.
    [[nodiscard]] Handle release() { return std::exchange(handle_, {}); }
    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

struct WaitSecondsAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = Coroutine::promise_type::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = Coroutine::promise_type::Wait::Frame;
    }
    void await_resume() const noexcept {}
};

// Resumes in the first frame whose game time is at least `seconds` after the suspension.
[[nodiscard]] inline WaitSecondsAwaiter waitSeconds(double seconds) { return {seconds}; }
// Resumes in the next frame.
[[nodiscard]] inline NextFrameAwaiter nextFrame() { return {}; }

}  // namespace engine
