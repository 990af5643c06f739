#pragma once
// A countdown shown as "MM : SS" (a challenge level's time limit). Each frame, while `time` is
// at least 0, the frame time is taken off it; the label is written from the new value; once
// `time` is at most 0 the time-out panel shows. `time` stops decreasing as soon as it is below 0,
// so a countdown started at 0 reads "-01 : 00" for good.
#include <optional>
#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace c3d::shell {

// The label for `seconds`: whole minutes (floor) and the remainder's seconds (the sign of
// `seconds`), each rounded half to even and written with at least two digits, joined by " : ".
// None when the seconds round to 60 (the label then keeps its previous text).
[[nodiscard]] std::optional<std::string> CountdownText(float seconds);

class Timeout final : public engine::Component {
public:
    float time = 0.0f;                        // remaining seconds; set in the scene
    engine::GameObject* TimeoutPanel = nullptr;  // set in the scene
    engine::Text* TimeOutText = nullptr;         // set in the scene

protected:
    void start() override;   // hides the panel
    void update() override;  // the countdown
};

}  // namespace c3d::shell
