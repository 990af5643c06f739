#include "modes/ThinkingIndicator.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace c3d {

std::string ThinkingIndicator::TextAt(double elapsed) const {
    const auto dots = static_cast<std::size_t>(std::floor(elapsed * dotsPerSecond)) % 4;
    // Padded to a fixed width so that centred text does not jump as the dots grow.
    return baseText + std::string(dots, '.') + std::string(3 - dots, ' ');
}

void ThinkingIndicator::start() {
    if (!label) label = gameObject().GetComponent<engine::Text>();
}

void ThinkingIndicator::onEnable() { shownAt_ = engine().time().time; }

void ThinkingIndicator::update() {
    if (!label) return;
    const double elapsed = engine().time().time - shownAt_;
    label->text = TextAt(elapsed);
    const float pulse = 0.75f + 0.25f * static_cast<float>(std::cos(elapsed * 2.0 * 3.14159265358979 * 1.5));
    label->color = {1.0f, 0.82f * pulse + 0.18f, 0.35f * pulse, pulse};
}

}  // namespace c3d
