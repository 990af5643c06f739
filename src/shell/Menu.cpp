/*
 * Fades menu panels in and keeps their input in step with the animation state. ManuManager sets
 * the open flags through Isopen(), the animator changes state in answer, and each Menu reads that
 * state in its own update() to set its input group.
 */
#include "shell/Menu.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "shell/AdManager.h"

namespace c3d::shell {

namespace {
constexpr const char* kIsOpen = "IsOpen";
constexpr const char* kOpen = "Open";
constexpr const char* kShown = "Shown";
constexpr const char* kClosed = "Closed";

engine::AnimationClip StillClip(const char* name, float length) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.animatesPosition = false;  // the panel's look follows the state (alpha), not a pose
    return clip;
}
}  // namespace

void AddMenuStates(engine::Animator& animator) {
    animator.AddState(kClosed, StillClip(kClosed, 0.0f));
    animator.AddState(kOpen, StillClip(kOpen, kOpenSeconds));
    animator.AddState(kShown, StillClip(kShown, 0.0f));
    // The flag leads only to "Open" or "Closed"; the step from "Open" to "Shown" is made by
    // Menu::update().
    animator.AddBoolTransition(kIsOpen, true, kOpen);
    animator.AddBoolTransition(kIsOpen, false, kClosed);
    animator.defaultState = kClosed;
}

void Menu::awake() {
    animator = gameObject().GetComponent<engine::Animator>();
    canvasGroupe = gameObject().GetComponent<engine::InputGroup>();
    panel_ = gameObject().GetComponent<engine::Panel>();
    if (!panel_) return;
    const engine::Transform* parent = transform().parent();
    const engine::Widget* around = parent ? parent->gameObject().GetComponent<engine::Widget>() : nullptr;
    // Taken once, so a later change of the parent's rectangle is not followed. A parent without a
    // widget counts as no parent.
    panel_->rect = around ? around->rect : engine::UiRect{0.0f, 0.0f, 1.0f, 1.0f};
}

bool Menu::Isopen() const { return animator && animator->GetBool(kIsOpen); }

void Menu::Isopen(bool value) {
    if (animator) animator->SetBool(kIsOpen, value);
}

void Menu::update() {
    if (!animator || !canvasGroupe) return;
    const bool opening = animator->currentStateName() == kOpen;
    canvasGroupe->interactable = !opening;
    canvasGroupe->blocksRaycasts = !opening;
    if (opening) {
        // With a 0.15 s clip, 0.075 s gives alpha 0.5; the cap holds a late frame at 1.
        canvasGroupe->alpha = std::min(1.0f, animator->normalizedTime());
        // `opening` was read before this change, so the group takes presses again from the next
        // update.
        if (animator->normalizedTime() >= 1.0f) animator->Play(kShown);
    } else {
        canvasGroupe->alpha = 1.0f;
    }
}

void ManuManager::start() {
    ShowMenu(CurrentMenu);
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowBanner();
        ads->HideRectangle();
    }
}

void ManuManager::ShowMenu(Menu* menu) {
    // Closing comes before the pointer changes, or the old menu would stay open. When `menu` is
    // already current, this clears its flag so that setting it again restarts the fade.
    if (CurrentMenu) CurrentMenu->Isopen(false);
    CurrentMenu = menu;
    if (CurrentMenu) CurrentMenu->Isopen(true);
}

}  // namespace c3d::shell
