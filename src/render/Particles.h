#pragma once
// The CPU particle system behind ParticleEmitter: while an emitter is emitting it spawns `rate`
// particles a second at its object's world position, thrown up and out at about `speed`,
// falling and fluttering like confetti, fading out at the end of `lifetime`. Particles in the
// air stay when emission stops; they go with their emitter when it is removed or hidden.
// Seeded per emitter, so a run with fixed frame times looks the same every time.
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "render/FlatVertex.h"

namespace engine {
class Scene;
}

namespace c3d::render {

class ParticleSystem {
public:
    void Update(const engine::Scene& scene, float dt);
    // Camera-facing quads (two triangles each), spun and squeezed so they flutter.
    void AppendQuads(const glm::vec3& cameraRight, const glm::vec3& cameraUp, std::vector<FlatVertex>& out) const;
    [[nodiscard]] std::size_t count() const;

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::vec4 color;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.08f;
        float spin = 0.0f;      // angle in the view plane
        float spinRate = 0.0f;
        float flutter = 0.0f;   // phase of the squeeze
    };
    struct EmitterState {
        std::vector<Particle> particles;
        float pending = 0.0f;  // fractional particles carried to the next frame
        std::minstd_rand rng;
        bool seen = false;
    };
    std::unordered_map<std::uint64_t, EmitterState> emitters_;
};

}  // namespace c3d::render
