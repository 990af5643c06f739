/*
 * Counts `time` down each frame, writes it to a label as minutes and seconds, and shows the
 * timeout panel once it reaches zero.
 */
#include "shell/Timeout.h"

#include <cmath>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ui.h"

namespace c3d::shell {

namespace {
// At least two digits, the sign in front: 5 → "05", -1 → "-01", 123 → "123".
std::string TwoDigits(int value) {
    const std::string digits = std::to_string(std::abs(value));
    return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}
}  // namespace

std::optional<std::string> CountdownText(float seconds) {
    const float minutes = std::floor(seconds / 60.0f);
    const float remainder = std::fmod(seconds, 60.0f);  // the sign of `seconds`
    const int s = engine::RoundToInt(remainder);
    // Rounding can reach 60: 119.7 leaves 59.7, which would read "01 : 60". No text is returned,
    // and the label keeps its last one. 125.2 gives "02 : 05".
    if (s == 60) return std::nullopt;
    return TwoDigits(engine::RoundToInt(minutes)) + " : " + TwoDigits(s);
}

void Timeout::start() {
    if (TimeoutPanel) TimeoutPanel->SetActive(false);
}

void Timeout::update() {
    // Counting stops once `time` is below zero.
    if (time >= 0.0f) time -= engine().time().deltaTime;
    if (const auto text = CountdownText(time); text && TimeOutText) TimeOutText->text = *text;
    if (time <= 0.0f && TimeoutPanel && !TimeoutPanel->activeSelf()) TimeoutPanel->SetActive(true);
}

}  // namespace c3d::shell
