/*
 * Turns a mesh name into GL buffers the first time it is asked for and answers later requests from
 * a map. Get builds the triangles with BuildMesh, upload indexes them and copies them into a
 * vertex array, and the destructor frees the buffers. An unknown name gets its own map entry
 * holding the box's GL names, so several entries can refer to the same buffers.
 */
#include "render/MeshCache.h"

#include <cstddef>

#include "engine/Log.h"
#include "render/MeshBuilder.h"

namespace c3d::render {

namespace {
GpuMesh upload(const MeshData& data) {
    const IndexedMesh indexed = IndexMesh(data);
    GpuMesh m;
    m.indexCount = static_cast<GLsizei>(indexed.indices.size());
    m.closed = data.closed;
    m.boundsMin = data.boundsMin;
    m.boundsMax = data.boundsMax;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexed.vertices.size() * sizeof(MeshVertex)),
                 indexed.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);  // recorded in the vao
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexed.indices.size() * sizeof(std::uint32_t)),
                 indexed.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    return m;
}
}  // namespace

MeshCache::~MeshCache() {
    std::set<GLuint> deleted;  // unknown names share the box's buffers
    for (auto& [name, m] : meshes_) {
        // insert reports false when this vertex array was already handled, so shared buffers are
        // deleted once, whichever entry comes first.
        if (!deleted.insert(m.vao).second) continue;
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
}

// The returned reference stays valid while the cache lives: entries are not erased, and map nodes
// do not move when others are added.
const GpuMesh& MeshCache::Get(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    std::optional<MeshData> data = BuildMesh(name);
    if (!data) {
        if (warned_.insert(std::string(name)).second)
            engine::Log::Warning("renderer: unknown mesh \"" + std::string(name) + "\", drawn as a box");
        if (name != "box") {
            // This inner call may itself add the box entry; the reference to it survives the
            // emplace below.
            const GpuMesh& box = Get("box");
            return meshes_.emplace(std::string(name), box).first->second;  // shares the box's buffers
        }
        data = BuildMesh("box");
    }
    return meshes_.emplace(std::string(name), upload(*data)).first->second;
}

}  // namespace c3d::render
