#pragma once
// How fast the trials play, for a person watching: one move a frame (the trials' own pace, and
// what checkers-tools runs), or a few moves a second. It paces the trials' controller from the
// outside by switching it on for the frames in which a move is due, so the controller itself
// and its rules stay as they are.
//
// The pace is class-wide: the trials reload their scene after every game, and a person who
// slowed them down wants the next game slow too. It is not stored: every run starts at full pace.
#include <array>
#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
}

namespace c3d {

class AivsAi;

class TrialsPace final : public engine::Component {
public:
    struct Pace {
        double secondsPerMove;  // 0: one move a frame
        const char* label;
    };
    static constexpr std::array<Pace, 4> kPaces{{
        {0.0, "Speed: full"},
        {0.1, "Speed: 10 a second"},
        {0.25, "Speed: 4 a second"},
        {1.0, "Speed: 1 a second"},
    }};
    static inline std::size_t s_pace = 0;  // index into kPaces; survives the trials' reloads

    AivsAi* trials = nullptr;        // set in the scene
    engine::Button* button = nullptr;  // set in the scene: shows the pace, a press takes the next

    void NextPace();  // full → 10 → 4 → 1 a second → full
    [[nodiscard]] static const Pace& Current() { return kPaces[s_pace % kPaces.size()]; }

protected:
    void start() override;
    // After the controller's update: it played this frame when it was on; it is on in the next
    // frame only when the next move is due.
    void lateUpdate() override;

private:
    double nextMoveAt_ = 0.0;
};

}  // namespace c3d
