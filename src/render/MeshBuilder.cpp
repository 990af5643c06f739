#include "render/MeshBuilder.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace c3d::render {

namespace {

constexpr float kPi = 3.14159265358979f;

// One edge of a lathe profile in (radius, height), with the normals at its ends.
struct ProfileEdge {
    glm::vec2 p0, p1;
    glm::vec2 n0, n1;
};

class Builder {
public:
    explicit Builder(MeshData& out) : out_(out) {}

    // Adds a triangle wound counter-clockwise seen from the side its normals face (the renderer
    // culls back faces of closed meshes by that); a triangle without area (a lathe's segment at
    // the axis) draws nothing and is left out.
    void tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc, glm::vec4 col) {
        const glm::vec3 area = glm::cross(b - a, c - a);
        if (glm::dot(area, area) < 1e-14f) return;
        if (glm::dot(area, na + nb + nc) < 0.0f) {
            std::swap(b, c);
            std::swap(nb, nc);
        }
        out_.vertices.push_back({a, na, col});
        out_.vertices.push_back({b, nb, col});
        out_.vertices.push_back({c, nc, col});
    }
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n, glm::vec4 col) {
        tri(a, b, c, n, n, n, col);
        tri(a, c, d, n, n, n, col);
    }
    // A flat triangle whose normal faces away from `inside`.
    void triOutward(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside, glm::vec4 col) {
        glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) n = -n;
        tri(a, b, c, n, n, n, col);
    }
    void box(glm::vec3 lo, glm::vec3 hi, glm::vec4 col) {
        const glm::vec3 c = (lo + hi) * 0.5f;
        auto p = [&](int x, int y, int z) { return glm::vec3(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z); };
        quad(p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1), {1, 0, 0}, col);
        quad(p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0), {-1, 0, 0}, col);
        quad(p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0), {0, 1, 0}, col);
        quad(p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1), {0, -1, 0}, col);
        quad(p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1), {0, 0, 1}, col);
        quad(p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0), {0, 0, -1}, col);
        (void)c;
    }
    // Revolves the profile around the y axis, offset by `at`.
    void lathe(const std::vector<ProfileEdge>& profile, int segments, glm::vec4 col, glm::vec3 at = glm::vec3(0.0f)) {
        for (const ProfileEdge& e : profile) {
            for (int k = 0; k < segments; ++k) {
                const float a0 = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
                const float a1 = 2.0f * kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
                auto pos = [&](glm::vec2 p, float a) { return at + glm::vec3(p.x * std::cos(a), p.y, p.x * std::sin(a)); };
                auto nrm = [&](glm::vec2 n, float a) { return glm::normalize(glm::vec3(n.x * std::cos(a), n.y, n.x * std::sin(a))); };
                tri(pos(e.p0, a0), pos(e.p1, a0), pos(e.p1, a1), nrm(e.n0, a0), nrm(e.n1, a0), nrm(e.n1, a1), col);
                tri(pos(e.p0, a0), pos(e.p1, a1), pos(e.p0, a1), nrm(e.n0, a0), nrm(e.n1, a1), nrm(e.n0, a1), col);
            }
        }
    }

private:
    MeshData& out_;
};

// A straight profile edge with its flat normal (the profile runs with the material on its left
// when read from the axis outwards along the bottom, so the normal is (dy, -dr)).
ProfileEdge flat(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const glm::vec2 n = glm::normalize(glm::vec2(d.y, -d.x));
    return {a, b, n, n};
}

// A rounded corner: an arc around `centre` from angle a0 to a1 (degrees), smooth normals.
void arc(std::vector<ProfileEdge>& out, glm::vec2 centre, float radius, float a0, float a1, int steps) {
    for (int i = 0; i < steps; ++i) {
        const float t0 = glm::radians(a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps));
        const float t1 = glm::radians(a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(steps));
        const glm::vec2 n0{std::cos(t0), std::sin(t0)}, n1{std::cos(t1), std::sin(t1)};
        out.push_back({centre + radius * n0, centre + radius * n1, n0, n1});
    }
}

// A bevelled disc between heights y0 and y1, radius r, edge rounding e; a shallow ring groove
// on top when `groove`.
std::vector<ProfileEdge> discProfile(float r, float y0, float y1, float e, bool groove) {
    std::vector<ProfileEdge> p;
    p.push_back(flat({0.0f, y0}, {r - e, y0}));
    arc(p, {r - e, y0 + e}, e, -90.0f, 0.0f, 4);
    p.push_back(flat({r, y0 + e}, {r, y1 - e}));
    arc(p, {r - e, y1 - e}, e, 0.0f, 90.0f, 4);
    if (groove) {
        const float g0 = r * 0.75f, g1 = r * 0.68f, g2 = r * 0.61f;
        p.push_back(flat({r - e, y1}, {g0, y1}));
        p.push_back(flat({g0, y1}, {g1, y1 - 0.014f}));
        p.push_back(flat({g1, y1 - 0.014f}, {g2, y1}));
        p.push_back(flat({g2, y1}, {0.0f, y1 + 0.006f}));
    } else {
        p.push_back(flat({r - e, y1}, {0.0f, y1}));
    }
    return p;
}

std::vector<ProfileEdge> sphereProfile(float r, int rings) {
    std::vector<ProfileEdge> p;
    arc(p, {0.0f, 0.0f}, r, -90.0f, 90.0f, rings);
    return p;
}

constexpr glm::vec4 kTinted{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{0.98f, 0.76f, 0.26f, 0.0f};

// Stable per-square variation so the wood does not look printed.
float grain(int c, int r) {
    const unsigned h = static_cast<unsigned>(c * 73856093) ^ static_cast<unsigned>(r * 19349663);
    return 0.94f + 0.06f * static_cast<float>(h % 1000u) / 1000.0f;
}

MeshData board() {
    MeshData m;
    Builder b(m);
    const glm::vec3 dark{0.34f, 0.19f, 0.10f}, light{0.90f, 0.78f, 0.58f};
    constexpr float top = 0.2f;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) {
            const float x0 = static_cast<float>(c) - 4.0f, z0 = static_cast<float>(r) - 4.0f;
            const glm::vec3 col = ((c + r) % 2 == 0 ? dark : light) * grain(c, r);
            b.quad({x0, top, z0}, {x0, top, z0 + 1}, {x0 + 1, top, z0 + 1}, {x0 + 1, top, z0}, {0, 1, 0},
                   glm::vec4(col, 1.0f));
        }
    // The frame: a profile (offset outwards from the squares' edge, height) swept round the
    // square outline; each edge has its own colour (wood, a golden inlay line).
    struct FrameEdge {
        glm::vec2 a, b;
        glm::vec3 color;
    };
    const glm::vec3 wood{0.42f, 0.22f, 0.11f}, inlay{0.80f, 0.62f, 0.32f};
    const FrameEdge frame[] = {
        {{0.0f, top}, {0.0f, 0.27f}, wood},     {{0.0f, 0.27f}, {0.08f, 0.27f}, wood},
        {{0.08f, 0.27f}, {0.13f, 0.27f}, inlay}, {{0.13f, 0.27f}, {0.52f, 0.27f}, wood},
        {{0.52f, 0.27f}, {0.60f, 0.21f}, wood},  {{0.60f, 0.21f}, {0.62f, 0.15f}, wood},
        {{0.62f, 0.15f}, {0.62f, -0.14f}, wood}, {{0.62f, -0.14f}, {0.58f, -0.18f}, wood},
        {{0.58f, -0.18f}, {0.0f, -0.18f}, wood},
    };
    constexpr float s = 4.0f;
    // Outward direction and the along-side axis for the four sides.
    const glm::vec2 sides[4][2] = {{{1, 0}, {0, 1}}, {{0, 1}, {-1, 0}}, {{-1, 0}, {0, -1}}, {{0, -1}, {1, 0}}};
    for (const auto& side : sides) {
        const glm::vec2 out = side[0], along = side[1];
        for (const FrameEdge& e : frame) {
            const ProfileEdge pe = flat(e.a, e.b);
            auto at = [&](glm::vec2 p, float sign) {
                const float h = s + p.x;
                const glm::vec2 xz = out * h + along * (h * sign);
                return glm::vec3(xz.x, p.y, xz.y);
            };
            // The frame's profile runs from the squares outwards over the top, so the material
            // is on its right: the outward normal is the flat edge's turned round.
            const glm::vec3 n = -glm::normalize(glm::vec3(out.x * pe.n0.x, pe.n0.y, out.y * pe.n0.x));
            b.quad(at(e.a, -1.0f), at(e.b, -1.0f), at(e.b, 1.0f), at(e.a, 1.0f), n, glm::vec4(e.color, 1.0f));
        }
    }
    b.quad({-s, -0.18f, -s}, {s, -0.18f, -s}, {s, -0.18f, s}, {-s, -0.18f, s}, {0, -1, 0}, glm::vec4(wood, 1.0f));
    return m;
}

MeshData disc(bool crowned) {
    MeshData m;
    Builder b(m);
    // 32 segments: on a man 70 px across the outline strays from a circle by under a fifth of a
    // pixel (the normals are smooth anyway), and a software renderer pays for every triangle
    // of the 24 men: 48 cost a fifth of the frame more and look the same.
    b.lathe(discProfile(0.4f, -0.18f, 0.0f, 0.045f, true), 32, kTinted);
    if (crowned) {
        // A golden band with eight points and a red stone in the middle.
        constexpr float ro = 0.25f, ri = 0.21f, h = 0.07f;
        b.lathe({flat({ro, 0.0f}, {ro, h}), flat({ro, h}, {ri, h}), flat({ri, h}, {ri, 0.0f})}, 40, kGold);
        for (int k = 0; k < 8; ++k) {
            const float a = 2.0f * kPi * static_cast<float>(k) / 8.0f, w = 0.2f;
            auto ring = [&](float r, float ang, float y) { return glm::vec3(r * std::cos(ang), y, r * std::sin(ang)); };
            const glm::vec3 apex = ring((ro + ri) * 0.5f, a, h + 0.08f);
            const glm::vec3 centre = ring((ro + ri) * 0.5f, a, h + 0.01f);
            const glm::vec3 q[4] = {ring(ro, a - w, h), ring(ro, a + w, h), ring(ri, a + w, h), ring(ri, a - w, h)};
            for (int i = 0; i < 4; ++i) b.triOutward(q[i], q[(i + 1) % 4], apex, centre, kGold);
            b.lathe(sphereProfile(0.02f, 4), 8, kGold, apex);  // a few pixels across: few triangles
        }
        b.lathe(sphereProfile(0.055f, 6), 12, {0.75f, 0.08f, 0.14f, 0.0f}, {0.0f, 0.02f, 0.0f});
    }
    return m;
}

MeshData quad() {
    MeshData m;
    Builder b(m);
    b.quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0}, kTinted);
    return m;
}

MeshData box() {
    MeshData m;
    Builder(m).box(glm::vec3(-0.5f), glm::vec3(0.5f), kTinted);
    return m;
}

MeshData sphere() {
    MeshData m;
    Builder(m).lathe(sphereProfile(0.5f, 16), 32, kTinted);
    return m;
}

MeshData cylinder() {
    MeshData m;
    Builder(m).lathe({flat({0.0f, -0.5f}, {0.5f, -0.5f}), flat({0.5f, -0.5f}, {0.5f, 0.5f}), flat({0.5f, 0.5f}, {0.0f, 0.5f})},
                     40, kTinted);
    return m;
}

// Turns a mesh built around y so that its axis runs along z.
void yToZ(MeshData& m) {
    for (MeshVertex& v : m.vertices) {
        v.position = {v.position.x, -v.position.z, v.position.y};
        v.normal = {v.normal.x, -v.normal.z, v.normal.y};
    }
}

MeshData diskUpright() {
    MeshData m;
    Builder(m).lathe(discProfile(0.4f, -0.075f, 0.075f, 0.035f, false), 40, kTinted);
    yToZ(m);
    return m;
}

MeshData uprightBoard() {
    MeshData m;
    Builder b(m);
    constexpr int cols = 14, rows = 9;
    const float hx = cols * 0.5f, hy = rows * 0.5f;
    b.box({-hx, -hy, -0.05f}, {hx, hy, 0.05f}, kTinted);
    // A raised rim round the plate.
    constexpr float rim = 0.22f, rz = 0.09f;
    b.box({-hx - rim, -hy - rim, -rz}, {hx + rim, -hy, rz}, kTinted);
    b.box({-hx - rim, hy, -rz}, {hx + rim, hy + rim, rz}, kTinted);
    b.box({-hx - rim, -hy, -rz}, {-hx, hy, rz}, kTinted);
    b.box({hx, -hy, -rz}, {hx + rim, hy, rz}, kTinted);
    // The holes: dark discs just in front of both faces (a disk placed in a cell covers them).
    const glm::vec4 hole{0.05f, 0.06f, 0.10f, 0.0f};
    constexpr int seg = 24;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const glm::vec2 centre{static_cast<float>(c) - 6.5f, static_cast<float>(r) - 4.0f};
            for (float face : {1.0f, -1.0f}) {
                const float z = 0.051f * face;
                for (int k = 0; k < seg; ++k) {
                    const float a0 = 2.0f * kPi * static_cast<float>(k) / seg;
                    const float a1 = 2.0f * kPi * static_cast<float>(k + 1) / seg;
                    const glm::vec3 n{0.0f, 0.0f, face};
                    b.tri({centre, z}, {centre + 0.42f * glm::vec2(std::cos(a0), std::sin(a0)), z},
                          {centre + 0.42f * glm::vec2(std::cos(a1), std::sin(a1)), z}, n, n, n, hole);
                }
            }
        }
    return m;
}

// A hint arrow pointing down (-y) in the x–y plane, 0.12 thick along z: a shaft from y = 0 to
// 0.55 and a head from y = 0 down to its tip at -0.45.
MeshData arrowDown() {
    MeshData m;
    Builder b(m);
    constexpr float hz = 0.06f;
    b.box({-0.12f, 0.0f, -hz}, {0.12f, 0.55f, hz}, kTinted);
    const glm::vec2 head[3] = {{-0.35f, 0.0f}, {0.35f, 0.0f}, {0.0f, -0.45f}};
    const glm::vec3 inside{0.0f, -0.15f, 0.0f};
    b.triOutward({head[0], hz}, {head[1], hz}, {head[2], hz}, inside, kTinted);
    b.triOutward({head[0], -hz}, {head[1], -hz}, {head[2], -hz}, inside, kTinted);
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 a = head[i];
        const glm::vec2 c = head[(i + 1) % 3];
        b.triOutward({a, -hz}, {c, -hz}, {c, hz}, inside, kTinted);
        b.triOutward({a, -hz}, {c, hz}, {a, hz}, inside, kTinted);
    }
    return m;
}

struct Maker {
    std::function<MeshData()> build;
    bool closed;  // see MeshData::closed
};
const std::map<std::string, Maker, std::less<>>& makers() {
    static const std::map<std::string, Maker, std::less<>> table = {
        {"board", {board, true}},
        {"disc", {[] { return disc(false); }, true}},
        {"crowned_disc", {[] { return disc(true); }, true}},
        {"quad", {quad, false}},
        {"box", {box, true}},
        {"sphere", {sphere, true}},
        {"cylinder", {cylinder, true}},
        {"disk_upright", {diskUpright, true}},
        {"upright_board", {uprightBoard, true}},
        {"arrow_down", {arrowDown, true}},
    };
    return table;
}

}  // namespace

void MeshData::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    for (const MeshVertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

static_assert(sizeof(MeshVertex) == 10 * sizeof(float), "vertices are compared by their bytes");

IndexedMesh IndexMesh(const MeshData& mesh) {
    IndexedMesh out;
    out.indices.reserve(mesh.vertices.size());
    std::unordered_map<std::string_view, std::uint32_t> seen;  // a vertex's bytes -> its index
    seen.reserve(mesh.vertices.size());
    out.vertices.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        // Keys point into the source mesh, which outlives the map. MeshVertex is ten floats
        // without padding, so equal bytes are equal vertices (and +0 / -0 just stay apart).
        const std::string_view key(reinterpret_cast<const char*>(&v), sizeof v);
        const auto [it, added] = seen.emplace(key, static_cast<std::uint32_t>(out.vertices.size()));
        if (added) out.vertices.push_back(v);
        out.indices.push_back(it->second);
    }
    return out;
}

std::optional<MeshData> BuildMesh(std::string_view name) {
    const auto& table = makers();
    const auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    MeshData m = it->second.build();
    m.closed = it->second.closed;
    m.computeBounds();
    return m;
}

const std::vector<std::string_view>& KnownMeshNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& [name, maker] : makers()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace c3d::render
