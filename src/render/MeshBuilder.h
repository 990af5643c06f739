#pragma once
// Procedural meshes by MeshRenderer::mesh name (no asset files). CPU-side only, so the shapes
// are testable without a GL context; MeshCache uploads them.
//
// A vertex colour's alpha is the tint weight: 1 = multiplied by the object's MeshRenderer
// colour (the board's squares, a man's body), 0 = kept as is (a queen's golden crown).
//
// Shapes (sizes in the object's local units, before its transform's scale):
//   "board"         8×8 squares with a wooden frame; square (c, r) is centred at (c − 3.5, ·,
//                   r − 3.5), so an object at (3.5, 0, 3.5) puts square centres on integer x, z;
//                   the squares' top is at y = 0.2, dark where c + r is even (the men's squares)
//   "disc"          a man: bevelled disc, radius 0.4, 0.18 high, origin at the centre of its top
//                   face (at the game's man height 0.35 and scale 0.82 it rests on the board)
//   "crowned_disc"  a queen: the disc with a golden crown above the origin
//   "quad"          flat square 1 × 1 in x–z, facing up, centred (move markers)
//   "box"           1 × 1 × 1, centred;  "sphere" diameter 1;  "cylinder" diameter 1, height 1
//   "disk_upright"  a four-in-a-row disk: radius 0.4, 0.15 thick along z, centred
//   "upright_board" a 14 × 9 upright board in the x–y plane, 0.1 thick, cell (c, r) centred at
//                   (c − 6.5, r − 4, 0); its holes show on both faces
//   "arrow_down"    a hint arrow in the x–y plane pointing down: tip at (0, −0.45), shaft top at
//                   y = 0.55, 0.12 thick along z
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace c3d::render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;  // rgb, a = tint weight
};

// Every triangle winds counter-clockwise seen from the side its normals face, and none is
// without area.
struct MeshData {
    std::vector<MeshVertex> vertices;  // triangles, three vertices each
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    // A closed surface: from outside only faces turned towards the viewer can be seen, so an
    // opaque one may be drawn with back faces culled. ("quad" is open: seen from below it shows.)
    bool closed = false;
    void computeBounds();
};

// The same triangles over shared vertices: equal vertices are stored once, and triangle i is
// vertices[indices[3i]], [3i+1], [3i+2] (a renderer shades each shared vertex once).
struct IndexedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};
[[nodiscard]] IndexedMesh IndexMesh(const MeshData& mesh);

// The mesh for a name, or nothing for names the renderer does not know.
[[nodiscard]] std::optional<MeshData> BuildMesh(std::string_view name);

// The names BuildMesh knows.
[[nodiscard]] const std::vector<std::string_view>& KnownMeshNames();

}  // namespace c3d::render
