#pragma once
// The "computer is thinking" label's animation: while its object is shown, the dots after the
// text count up (".", "..", "...") four times a second and the label's brightness pulses, so a
// player sees that the game is busy, not frozen. It only animates between frames: while the
// search itself holds the frame, the last pose stays on screen.
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace c3d {

class ThinkingIndicator final : public engine::Component {
public:
    std::string baseText = "Computer is thinking";
    engine::Text* label = nullptr;  // set in the scene; the label on this object when null
    float dotsPerSecond = 4.0f;

    // The text shown `elapsed` seconds after the label appeared.
    [[nodiscard]] std::string TextAt(double elapsed) const;

protected:
    void start() override;
    void onEnable() override;
    void update() override;

private:
    double shownAt_ = 0.0;
};

}  // namespace c3d
