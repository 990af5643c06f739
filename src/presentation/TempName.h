#pragma once
// Names its object after where it stands: at the first frame the name becomes the object's world
// x and z, each in the shortest text that reads back as the same 32-bit float, joined by ", "
// ("-3.5, 2"). Nothing reads these names back; they label objects in dumps and logs.
#include <string>

#include "engine/Component.h"

namespace c3d {

class TempName final : public engine::Cloneable<TempName> {
public:
    [[nodiscard]] static std::string PositionName(float x, float z);

protected:
    void start() override;
};

}  // namespace c3d
