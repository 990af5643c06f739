#include "presentation/TempName.h"

#include <charconv>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace c3d {

namespace {
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string TempName::PositionName(float x, float z) { return FloatText(x) + ", " + FloatText(z); }

void TempName::start() {
    const auto p = transform().position();
    gameObject().setName(PositionName(p.x, p.z));
}

}  // namespace c3d
