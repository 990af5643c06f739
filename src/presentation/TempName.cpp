/*
 * The name is a snapshot taken in start(), so an object moved later keeps its old label.
 */
#include "presentation/TempName.h"

#include "engine/FloatText.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace c3d {

std::string TempName::PositionName(float x, float z) { return engine::FloatText(x) + ", " + engine::FloatText(z); }

void TempName::start() {
    const auto p = transform().position();
    gameObject().setName(PositionName(p.x, p.z));
}

}  // namespace c3d
