#pragma once
// The clock of the frame loop. Times are seconds of game time, kept in double so that long runs
// do not drift; the frame time handed to game code is the float the platform measured.
#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // one physics step

    float deltaTime = 0.0f;         // duration of the current frame
    double time = 0.0;              // game time at the start of the current frame
    double timeSinceLevelLoad = 0.0;
    double fixedTime = 0.0;         // game time of the last physics step
    std::uint64_t frameCount = 0;   // frames completed
    bool inFixedStep = false;
};

}  // namespace engine
