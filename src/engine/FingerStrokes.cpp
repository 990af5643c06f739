/*
 * Turns finger movement given as a function of time into complete touch lists, one per frame.
 * GestureFrames builds the began, moved and ended frames; StrokeFrames and TwistFrames only supply
 * positions for a share of the gesture, the latter through FingersAround.
 */
#include "engine/FingerStrokes.h"

#include <cmath>

namespace engine {

std::vector<std::vector<Touch>> GestureFrames(std::span<const int> fingerIds, int steps, const FingerPlaces& places) {
    if (steps < 0) steps = 0;
    std::vector<std::vector<Touch>> frames;
    frames.reserve(static_cast<std::size_t>(steps) + 2);
    // Pairs ids with positions up to the shorter list. Movement is computed for Moved frames only,
    // where `before` needs a point for each finger used.
    auto frameOf = [&](TouchPhase phase, const std::vector<glm::vec2>& here, const std::vector<glm::vec2>& before) {
        std::vector<Touch> frame;
        for (std::size_t k = 0; k < fingerIds.size() && k < here.size(); ++k) {
            const glm::vec2 delta = phase == TouchPhase::Moved ? here[k] - before[k] : glm::vec2(0.0f);
            frame.push_back({fingerIds[k], phase, here[k], delta});
        }
        return frame;
    };
    std::vector<glm::vec2> previous = places(0.0f);
    frames.push_back(frameOf(TouchPhase::Began, previous, previous));
    for (int step = 1; step <= steps; ++step) {
        // The last step lands exactly on the end, whatever rounding the shares had.
        const float u = step == steps ? 1.0f : static_cast<float>(step) / static_cast<float>(steps);
        std::vector<glm::vec2> here = places(u);
        frames.push_back(frameOf(TouchPhase::Moved, here, previous));
        previous = std::move(here);
    }
    // Asked for afresh because with zero steps `previous` still holds the starting places.
    const std::vector<glm::vec2> end = places(1.0f);
    frames.push_back(frameOf(TouchPhase::Ended, end, end));
    return frames;
}

std::vector<std::vector<Touch>> StrokeFrames(std::span<const FingerStroke> fingers, int steps) {
    std::vector<int> ids;
    for (const FingerStroke& f : fingers) ids.push_back(f.fingerId);
    return GestureFrames(ids, steps, [&](float u) {
        std::vector<glm::vec2> out;
        // A stroke from x = 0 to 10 in 4 steps passes 2.5, 5 and 7.5; the end is returned
        // directly, since the interpolation could round off it.
        for (const FingerStroke& f : fingers) out.push_back(u >= 1.0f ? f.to : f.from + (f.to - f.from) * u);
        return out;
    });
}

std::vector<glm::vec2> FingersAround(glm::vec2 centre, float distance, float degrees) {
    const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const glm::vec2 half =
        glm::vec2(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))) * (distance * 0.5f);
    // Around (0, 0) with distance 10 and 90 degrees, this gives about (0, -5), then (0, 5).
    return {centre - half, centre + half};
}

std::vector<std::vector<Touch>> TwistFrames(glm::vec2 centre, float distance, float fromDegrees, float toDegrees,
                                            int steps) {
    constexpr int kIds[] = {0, 1};
    return GestureFrames(kIds, steps, [&](float u) {
        return FingersAround(centre, distance, fromDegrees + (toDegrees - fromDegrees) * u);
    });
}

}  // namespace engine
