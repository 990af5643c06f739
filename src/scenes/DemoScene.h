#pragma once
// The renderer's showcase: a board in mid-game with men and queens, a move marker, a capture
// path line, a confetti burst and a small panel with a button and a brightness slider. A tap
// on a piece lifts it and shows markers on the squares ahead; a second tap puts it down.
namespace engine {
class Scene;
}

namespace c3d::scenes {

void BuildDemoScene(engine::Scene& scene);

}  // namespace c3d::scenes
