// The CPU halves of the renderer: procedural meshes, line ribbons, particles.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Visuals.h"
#include "render/Lines.h"
#include "render/MeshBuilder.h"
#include "render/Particles.h"

using namespace c3d::render;

namespace {

// The mesh list comes from the builder itself, so a newly listed mesh is covered without touching
// these tests. SCOPED_TRACE adds the mesh's name to any failure.
TEST(MeshBuilder, EveryKnownMeshIsTrianglesWithUnitNormals) {
    for (std::string_view name : KnownMeshNames()) {
        SCOPED_TRACE(std::string(name));
        const auto mesh = BuildMesh(name);
        ASSERT_TRUE(mesh);
        // Checked first because an empty mesh would pass both the division by three and the loop
        // over normals.
        ASSERT_FALSE(mesh->vertices.empty());
        EXPECT_EQ(mesh->vertices.size() % 3, 0u);
        for (const MeshVertex& v : mesh->vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
    EXPECT_FALSE(BuildMesh("no such mesh"));
}

// The renderer culls back faces of closed meshes by winding: every triangle must wind
// counter-clockwise seen from the side its normals face, and have an area.
TEST(MeshBuilder, TrianglesWindCounterClockwiseAroundTheirNormals) {
    for (std::string_view name : KnownMeshNames()) {
        SCOPED_TRACE(std::string(name));
        const auto mesh = BuildMesh(name);
        const auto& v = mesh->vertices;
        // Faults are counted over the whole mesh, so a failure tells how many triangles are
        // affected and not just the first.
        int wrong = 0, flat = 0;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise, and its length is twice the area. Edges along +x and then +y give
            // +z.
            const glm::vec3 area = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            // A triangle without area has no usable direction, so it is counted apart. The others
            // are held against the sum of their three corner normals, which also works where
            // normals vary across a curved face.
            if (glm::length(area) < 1e-7f) ++flat;
            else if (glm::dot(area, v[i].normal + v[i + 1].normal + v[i + 2].normal) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(flat, 0);
    }
}

// A closed mesh wound outwards encloses a positive volume (divergence theorem) of a plausible
// share of its bounds; faces turned inwards (normals pointing into the solid) bring it down
// or below zero.
TEST(MeshBuilder, ClosedMeshesFaceOutwards) {
    for (std::string_view name : KnownMeshNames()) {
        SCOPED_TRACE(std::string(name));
        const auto mesh = BuildMesh(name);
        // An open mesh encloses nothing, so the volume sum would mean nothing for it.
        if (!mesh->closed) continue;
        // Each triangle forms a tetrahedron with the origin, and its signed volume is a sixth of
        // the triple product. The parts outside the solid cancel in the sum, so the origin need
        // not lie inside: a unit box adds up to 1.
        double volume = 0.0;
        const auto& v = mesh->vertices;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3)
            volume += glm::dot(v[i].position, glm::cross(v[i + 1].position, v[i + 2].position)) / 6.0f;
        const glm::vec3 extent = mesh->boundsMax - mesh->boundsMin;
        const double box = static_cast<double>(extent.x) * extent.y * extent.z;
        EXPECT_GT(volume, 0.35 * box);
        // No solid can be larger than its bounding box. The small margin is for rounding, since a
        // plain box fills its bounds exactly.
        EXPECT_LE(volume, 1.0001 * box);
    }
    EXPECT_FALSE(BuildMesh("quad")->closed) << "a marker seen from below still shows";
}

TEST(MeshBuilder, IndexedMeshDrawsTheSameTrianglesOverSharedVertices) {
    for (std::string_view name : KnownMeshNames()) {
        SCOPED_TRACE(std::string(name));
        const auto mesh = BuildMesh(name);
        const IndexedMesh indexed = IndexMesh(*mesh);
        // One index per original vertex, in the original order, lets the loop below compare the
        // two meshes corner by corner.
        ASSERT_EQ(indexed.indices.size(), mesh->vertices.size());
        for (std::size_t i = 0; i < indexed.indices.size(); ++i) {
            ASSERT_LT(indexed.indices[i], indexed.vertices.size());
            const MeshVertex& a = indexed.vertices[indexed.indices[i]];
            const MeshVertex& b = mesh->vertices[i];
            // The comparison is exact: vertices may be merged only when position, normal and
            // colour all agree. Corners at a hard edge differ in normal and must stay separate.
            ASSERT_TRUE(a.position == b.position && a.normal == b.normal && a.color == b.color) << "vertex " << i;
        }
    }
    const auto man = BuildMesh("disc");
    // Fewer than a third of the vertices may remain: a mesh of 300 must shrink to under 100.
    EXPECT_LT(IndexMesh(*man).vertices.size() * 3, man->vertices.size()) << "a lathe's vertices are shared";
}

// One mesh with the corners of its expected bounding box; why is shown when the case fails.
struct BoundsCase {
    const char* why;
    const char* mesh;
    glm::vec3 min, max;
};
// Other code places objects by these sizes, so a changed shape has to be changed here as well.
// Each bound may be off by 0.01.
constexpr BoundsCase kBounds[] = {
    {"board frames the 8x8 squares", "board", {-4.62f, -0.18f, -4.62f}, {4.62f, 0.27f, 4.62f}},
    {"a man is 0.4 in radius and hangs below its origin", "disc", {-0.4f, -0.18f, -0.4f}, {0.4f, 0.006f, 0.4f}},
    {"a marker is a flat unit square", "quad", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
    {"a box is unit sized", "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"a four-in-a-row disk stands along z", "disk_upright", {-0.4f, -0.4f, -0.075f}, {0.4f, 0.4f, 0.075f}},
};

TEST(MeshBuilder, ShapesHaveTheirDocumentedSize) {
    for (const BoundsCase& c : kBounds) {
        SCOPED_TRACE(c.why);
        const auto m = BuildMesh(c.mesh);
        ASSERT_TRUE(m);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m->boundsMin[i], c.min[i], 0.01f);
            EXPECT_NEAR(m->boundsMax[i], c.max[i], 0.01f);
        }
    }
}

TEST(MeshBuilder, QueenIsCrownedAboveTheMan) {
    const auto man = BuildMesh("disc"), queen = BuildMesh("crowned_disc");
    // The crown must rise more than 0.1 above the man's top, so a queen differs in outline and not
    // only in colour.
    EXPECT_GT(queen->boundsMax.y, man->boundsMax.y + 0.1f);
    // The crown keeps its gold whatever the piece colour (tint weight 0).
    EXPECT_TRUE(std::any_of(queen->vertices.begin(), queen->vertices.end(),
                            [](const MeshVertex& v) { return v.color.a == 0.0f && v.position.y > 0.05f; }));
}

// The colour of the board's top face at a square's centre (the square holding that point).
glm::vec3 squareColour(const MeshData& board, int c, int r) {
    // The board is centred on the origin with squares one unit wide, so column 0 has its centre at
    // -3.5 and column 7 at 3.5.
    const float x = static_cast<float>(c) - 3.5f, z = static_cast<float>(r) - 3.5f;
    for (std::size_t i = 0; i + 2 < board.vertices.size(); i += 3) {
        const auto& a = board.vertices[i];
        // Only the playing surface counts: triangles facing up at height 0.2. This leaves out the
        // sides and anything flat at another height.
        if (a.normal.y < 0.99f || std::abs(a.position.y - 0.2f) > 1e-4f) continue;
        // The triangle's bounding rectangle is tested, not the triangle. Where a square is cut
        // along its diagonal the centre lies right on the cut, but it is well inside the rectangle
        // of either half. The y of lo and hi holds z.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (std::size_t k = 0; k < 3; ++k) {
            lo = glm::min(lo, glm::vec2(board.vertices[i + k].position.x, board.vertices[i + k].position.z));
            hi = glm::max(hi, glm::vec2(board.vertices[i + k].position.x, board.vertices[i + k].position.z));
        }
        if (x > lo.x && x < hi.x && z > lo.y && z < hi.y) return glm::vec3(a.color);
    }
    ADD_FAILURE() << "no square at " << c << "," << r;
    // The failure is already recorded; black is returned only because the function needs a value.
    return glm::vec3(0.0f);
}

TEST(MeshBuilder, MenSquaresAreDarkAndTheOthersLight) {
    const auto board = BuildMesh("board");
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            const glm::vec3 col = squareColour(*board, c, r);
            // Weighted brightness, with green counting most as it does to the eye. The gap between
            // the limits 0.35 and 0.6 keeps the two kinds of square clearly apart. Square (0, 0)
            // has an even sum and is dark, (1, 0) is light.
            const float luma = 0.3f * col.r + 0.59f * col.g + 0.11f * col.b;
            if ((c + r) % 2 == 0) EXPECT_LT(luma, 0.35f) << c << "," << r;
            else EXPECT_GT(luma, 0.6f) << c << "," << r;
        }
}

TEST(LineRibbon, WidensAcrossTheViewFromStartToEndWidth) {
    engine::Engine engine;
    auto& line = engine.scene().CreateObject("Line").AddComponent<engine::LineRenderer>();
    // Two equal segments along x. Seen from above, the ribbon can then only widen along z.
    line.positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    std::vector<FlatVertex> out;
    AppendLineRibbon(line, {1.0f, 10.0f, 0.0f}, out);  // seen from straight above
    ASSERT_EQ(out.size(), 12u);                           // two segments, two triangles each
    float zAtStart = 0.0f, zAtEnd = 0.0f;
    for (const FlatVertex& v : out) {
        EXPECT_NEAR(v.position.y, 0.0f, 1e-5f);  // widened sideways (z), not towards the camera
        // The ribbon reaches half its width to each side of the line: 0.2 gives 0.1 at the start,
        // and 0.6 gives 0.3 at the end.
        if (v.position.x < 0.01f) zAtStart = std::max(zAtStart, std::abs(v.position.z));
        if (v.position.x > 1.99f) zAtEnd = std::max(zAtEnd, std::abs(v.position.z));
    }
    EXPECT_NEAR(zAtStart, 0.1f, 1e-4f);
    EXPECT_NEAR(zAtEnd, 0.3f, 1e-4f);

    // The function appends to the vector, so the old vertices have to be cleared. One remaining
    // point makes no segment and must add nothing.
    out.clear();
    line.positions.resize(1);
    AppendLineRibbon(line, {0, 10, 0}, out);
    EXPECT_TRUE(out.empty());
}

TEST(Particles, EmitAtTheRateThenDieOutAfterStopping) {
    engine::Engine engine;
    engine::GameObject& o = engine.scene().CreateObject("Fx");
    auto& emitter = o.AddComponent<engine::ParticleEmitter>();
    emitter.rate = 100.0f;
    emitter.lifetime = 2.0f;
    ParticleSystem ps;
    ps.Update(engine.scene(), 0.05f);
    EXPECT_EQ(ps.count(), 0u) << "nothing while not emitting";
    emitter.Play();
    for (int i = 0; i < 20; ++i) ps.Update(engine.scene(), 0.05f);  // one second
    // 100 a second for one second, and none has reached its lifetime of 2 s yet. The margin of 2
    // allows for fractions carried between steps.
    EXPECT_NEAR(static_cast<double>(ps.count()), 100.0, 2.0);
    emitter.Stop();
    ps.Update(engine.scene(), 0.05f);
    EXPECT_GT(ps.count(), 90u) << "particles in the air stay when emission stops";
    // Together with the step before, 46 steps of 0.05 s make 2.3 s since the stop, so even the
    // youngest particle has outlived its 2 s.
    for (int i = 0; i < 45; ++i) ps.Update(engine.scene(), 0.05f);
    EXPECT_EQ(ps.count(), 0u);

    emitter.Play();
    for (int i = 0; i < 5; ++i) ps.Update(engine.scene(), 0.05f);
    ASSERT_GT(ps.count(), 0u);
    // The emitter is hidden while still playing, unlike the stop above, after which particles live
    // out their time. One update must remove them all.
    o.SetActive(false);
    ps.Update(engine.scene(), 0.05f);
    EXPECT_EQ(ps.count(), 0u) << "a hidden emitter's particles go with it";
}

TEST(Particles, QuadsFaceTheCamera) {
    engine::Engine engine;
    auto& emitter = engine.scene().CreateObject("Fx").AddComponent<engine::ParticleEmitter>();
    emitter.Play();
    ParticleSystem ps;
    for (int i = 0; i < 3; ++i) ps.Update(engine.scene(), 0.05f);
    std::vector<FlatVertex> out;
    // The two vectors are the camera's right and up directions, which the quads are spread along.
    // Their cross product is +z.
    ps.AppendQuads({1, 0, 0}, {0, 1, 0}, out);
    ASSERT_EQ(out.size(), ps.count() * 6);
    for (std::size_t i = 0; i < out.size(); i += 6) {
        // All six corners of one quad lie in one plane facing +z (the camera's view axis).
        const glm::vec3 n = glm::cross(out[i + 1].position - out[i].position, out[i + 2].position - out[i].position);
        // A quad without area has no normal, and normalising a zero vector would divide by zero.
        // The absolute value below accepts either winding.
        if (glm::length(n) < 1e-9f) continue;
        EXPECT_NEAR(std::abs(glm::normalize(n).z), 1.0f, 1e-3f);
    }
}

}  // namespace
