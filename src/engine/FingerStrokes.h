#pragma once
// Scripted fingers: the touch lists a touch screen reports, frame by frame, for fingers that
// go down together, move in even steps and lift together. The headless runner's touch commands
// and the tests of touch gestures feed these lists to Input::queueTouches, the road a device's
// touches take.
#include <functional>
#include <span>
#include <vector>

#include "engine/Input.h"

namespace engine {

// Where each finger is at the share u (0 at the start, 1 at the end) of the gesture.
using FingerPlaces = std::function<std::vector<glm::vec2>(float u)>;

// steps + 2 frames: every finger Began where places(0) puts it; `steps` frames of Moved, the
// k-th at places(k / steps), with the movement since the previous frame as deltaPosition; every
// finger Ended where places(1) puts it. With steps 0 the fingers lift at places(1) in the frame
// after they went down. Finger k of places() has the id fingerIds[k].
[[nodiscard]] std::vector<std::vector<Touch>> GestureFrames(std::span<const int> fingerIds, int steps,
                                                            const FingerPlaces& places);

// Straight strokes: each finger moves in a line from `from` to `to`.
struct FingerStroke {
    int fingerId = 0;
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
};
[[nodiscard]] std::vector<std::vector<Touch>> StrokeFrames(std::span<const FingerStroke> fingers, int steps);

// Two fingers `distance` apart, centred on `centre`, on the line pointing `degrees`
// counterclockwise from the screen's x axis: finger 0 at the tail, finger 1 at the head.
[[nodiscard]] std::vector<glm::vec2> FingersAround(glm::vec2 centre, float distance, float degrees);

// Two fingers (ids 0 and 1) `distance` apart about `centre`, their line turned evenly from
// `fromDegrees` to `toDegrees` (counterclockwise is positive), as a twist of a hand.
[[nodiscard]] std::vector<std::vector<Touch>> TwistFrames(glm::vec2 centre, float distance, float fromDegrees,
                                                          float toDegrees, int steps);

}  // namespace engine
