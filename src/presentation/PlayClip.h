#pragma once
// Plays a named clip from its start on an object's clip player (shared by the victory effects).
#include <string>

namespace engine {
class GameObject;
}

namespace c3d::presentation {

// Rewinds the clip and plays it; does nothing when the object has no clip player or no such
// clip (a scene without the effect still ends its game).
void PlayClipFromStart(engine::GameObject& object, const std::string& clip);

}  // namespace c3d::presentation
