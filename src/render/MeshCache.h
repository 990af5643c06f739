#pragma once
// GPU copies of the procedural meshes, made on first use of a name. Needs a current GL context
// for its whole life. A name the renderer does not know draws as a box (one warning per name).
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "render/Gl.h"

namespace c3d::render {

// Indexed triangles (MeshBuilder's IndexMesh): draw with glDrawElements(GL_TRIANGLES,
// indexCount, GL_UNSIGNED_INT, 0) with the vao bound.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    bool closed = false;  // MeshData::closed
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();
    [[nodiscard]] const GpuMesh& Get(std::string_view name);

private:
    std::map<std::string, GpuMesh, std::less<>> meshes_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace c3d::render
