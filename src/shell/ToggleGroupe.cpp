/*
 * Compares each object's own active state with the toggle and calls SetActive only on a mismatch,
 * so settled panels are left alone.
 */
#include "shell/ToggleGroupe.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace c3d::shell {

void ToggleGroupe::update() {
    if (!PlayerVs) return;
    const bool versus = PlayerVs->isOn();
    if (plyervsGameobject && plyervsGameobject->activeSelf() != versus) plyervsGameobject->SetActive(versus);
    if (challengesGameobject && challengesGameobject->activeSelf() == versus) challengesGameobject->SetActive(!versus);
}

}  // namespace c3d::shell
