/*
 * Each link copies its constant address into a string and passes it to the platform layer.
 */
#include "shell/Links.h"

#include <string>

#include "engine/Engine.h"

namespace c3d::shell {

void Links::facebook() { engine().platform().OpenURL(std::string(kMakerPageUrl)); }
void Links::rate() { engine().platform().OpenURL(std::string(kRatingUrl)); }

}  // namespace c3d::shell
