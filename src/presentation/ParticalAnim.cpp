/*
 * Passes its own object and fixed clip name to the shared player helper.
 */
#include "presentation/ParticalAnim.h"

#include "presentation/PlayClip.h"

namespace c3d {

void ParticalAnim::playanimatioofpartical() { presentation::PlayClipFromStart(gameObject(), kClip); }

}  // namespace c3d
