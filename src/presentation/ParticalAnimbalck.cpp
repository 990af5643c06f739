/*
 * Passes its own object and fixed clip name to the shared player helper.
 */
#include "presentation/ParticalAnimbalck.h"

#include "presentation/PlayClip.h"

namespace c3d {

void ParticalAnimbalck::playblackparticalanim() { presentation::PlayClipFromStart(gameObject(), kClip); }

}  // namespace c3d
