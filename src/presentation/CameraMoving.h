#pragma once
// Scrolling the mouse wheel up narrows the field of view of the camera on the same object by one
// degree in that frame, however far the wheel went; scrolling down does nothing. No limit is
// applied here: a scene that uses it for more than a few clicks pairs it with its own bound.
#include "engine/Component.h"

namespace c3d {

class CameraMoving final : public engine::Component {
protected:
    void update() override;
};

}  // namespace c3d
