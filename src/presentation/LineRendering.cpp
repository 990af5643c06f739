/*
 * Copies two objects' current positions into a line's first two points whenever it is called.
 */
#include "presentation/LineRendering.h"

#include "engine/GameObject.h"
#include "engine/Visuals.h"

namespace c3d {

void LineRendering::linereder() {
    if (!lineRenderer) return;
    // Both points must exist before they are set; a longer line keeps its extra points.
    if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
    if (objectOne) lineRenderer->SetPosition(0, objectOne->transform().position());
    if (objectTwo) lineRenderer->SetPosition(1, objectTwo->transform().position());
}

}  // namespace c3d
