#pragma once
// LineRenderer as camera-facing ribbons: each point is widened across the view, the width
// running from startWidth to endWidth along the line's length. Points are world positions.
#include <vector>

#include "render/FlatVertex.h"

namespace engine {
class LineRenderer;
}

namespace c3d::render {

// Appends two triangles per segment; lines with fewer than two points add nothing.
void AppendLineRibbon(const engine::LineRenderer& line, const glm::vec3& cameraPosition,
                      std::vector<FlatVertex>& out);

}  // namespace c3d::render
