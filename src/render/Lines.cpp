/*
 * Widens a polyline in two passes: the first gives each point a left and a right edge, the second
 * joins neighbouring pairs into triangles, so adjoining segments share their edges without gaps.
 */
#include "render/Lines.h"

#include "engine/Visuals.h"

namespace c3d::render {

void AppendLineRibbon(const engine::LineRenderer& line, const glm::vec3& cameraPosition,
                      std::vector<FlatVertex>& out) {
    const auto& p = line.positions;
    if (p.size() < 2) return;
    std::vector<float> along(p.size(), 0.0f);
    for (std::size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + glm::length(p[i] - p[i - 1]);
    const float total = along.back();
    std::vector<glm::vec3> left(p.size()), right(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Inner points take the direction between both neighbours, end points that of their single
        // segment.
        const glm::vec3 a = p[i == 0 ? 0 : i - 1], b = p[i + 1 < p.size() ? i + 1 : i];
        glm::vec3 tangent = b - a;
        // Coinciding neighbours would make normalize divide by zero.
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = {1.0f, 0.0f, 0.0f};
        glm::vec3 side = glm::cross(glm::normalize(tangent), cameraPosition - p[i]);
        // The side vanishes when the camera looks along the line; world up replaces the view
        // direction, and z serves for a vertical line.
        if (glm::dot(side, side) < 1e-12f) side = glm::cross(glm::normalize(tangent), glm::vec3(0.0f, 1.0f, 0.0f));
        if (glm::dot(side, side) < 1e-12f) side = {0.0f, 0.0f, 1.0f};
        const float t = total > 0.0f ? along[i] / total : 0.0f;
        // Widths 0.2 to 0.1 give 0.075 to each side at t = 0.5.
        const float half = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * t);
        side = glm::normalize(side) * half;
        left[i] = p[i] - side;
        right[i] = p[i] + side;
    }
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const glm::vec4 c = line.color;
        out.push_back({left[i], c});
        out.push_back({right[i], c});
        out.push_back({right[i + 1], c});
        out.push_back({left[i], c});
        out.push_back({right[i + 1], c});
        out.push_back({left[i + 1], c});
    }
}

}  // namespace c3d::render
