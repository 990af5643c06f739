/*
 * Each late update matches the button's active state to view->viewMoved(), calling SetActive only
 * on a change.
 */
#include "presentation/ViewResetButton.h"

#include "engine/GameObject.h"
#include "presentation/DetectTouchMovement.h"

namespace c3d {

void ViewResetButton::lateUpdate() {
    if (!view || !button) return;
    const bool show = view->viewMoved();
    if (button->activeSelf() != show) button->SetActive(show);
}

}  // namespace c3d
