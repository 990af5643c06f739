/*
 * Simulates particles on the CPU for the active emitters of a scene and turns them into
 * camera-facing triangles. Update is the step that changes state: it ages and moves particles,
 * drops expired ones, spawns new ones and forgets emitters it did not meet. AppendQuads and count
 * only read what it leaves. State is kept per game object id with its own random generator, so one
 * emitter's spawning does not disturb another's sequence.
 */
#include "render/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"

namespace c3d::render {

namespace {
constexpr float kGravity = 5.0f;
constexpr float kDrag = 1.2f;          // per second: confetti slows quickly in the air
constexpr std::size_t kMaxPerEmitter = 4000;
constexpr float kMaxStep = 0.1f;       // a long stall does not fire a single huge burst

float uniform(std::minstd_rand& rng, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng() - std::minstd_rand::min()) /
                    static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}
}  // namespace

void ParticleSystem::Update(const engine::Scene& scene, float dt) {
    dt = std::clamp(dt, 0.0f, kMaxStep);
    // Flags are cleared here, set for the emitters met below, and entries still unset are erased
    // at the end together with their particles.
    for (auto& [id, state] : emitters_) state.seen = false;
    for (engine::ParticleEmitter* emitter : scene.FindObjectsOfType<engine::ParticleEmitter>()) {
        if (!emitter->isActiveAndEnabled()) continue;
        const std::uint64_t id = emitter->gameObject().id();
        auto [it, fresh] = emitters_.try_emplace(id);
        EmitterState& s = it->second;
        if (fresh) s.rng.seed(static_cast<std::uint32_t>(id * 2654435761u + 17u));
        s.seen = true;
        // Age and move what is in the air.
        for (Particle& p : s.particles) {
            p.age += dt;
            p.velocity.y -= kGravity * dt;
            // Exponential decay keeps drag independent of the frame rate: two steps of 0.05 s slow
            // a particle as much as one of 0.1 s.
            p.velocity *= std::exp(-kDrag * dt);
            p.position += p.velocity * dt;
            p.spin += p.spinRate * dt;
            p.flutter += 9.0f * dt;
        }
        std::erase_if(s.particles, [](const Particle& p) { return p.age >= p.lifetime; });
        if (!emitter->emitting) {
            s.pending = 0.0f;
            continue;
        }
        // The fraction carries over: at rate 50 and dt 0.016 a frame adds 0.8, so the first spawns
        // nothing and the second reaches 1.6, spawns one and keeps 0.6.
        s.pending += std::max(0.0f, emitter->rate) * dt;
        const glm::vec3 origin = emitter->transform().position();
        while (s.pending >= 1.0f && s.particles.size() < kMaxPerEmitter) {
            s.pending -= 1.0f;
            Particle p;
            const float a = uniform(s.rng, 0.0f, 6.2831853f);
            const float up = uniform(s.rng, 0.55f, 1.0f);
            // Completes a unit vector: up = 0.6 gives out = 0.8.
            const float out = std::sqrt(std::max(0.0f, 1.0f - up * up));
            p.velocity = glm::vec3(out * std::cos(a), up, out * std::sin(a)) * emitter->speed * uniform(s.rng, 0.6f, 1.1f);
            p.position = origin + glm::vec3(uniform(s.rng, -0.1f, 0.1f), 0.0f, uniform(s.rng, -0.1f, 0.1f));
            // The floor keeps age / lifetime in AppendQuads from dividing by zero.
            p.lifetime = std::max(0.05f, emitter->lifetime * uniform(s.rng, 0.7f, 1.0f));
            p.size = emitter->size * uniform(s.rng, 0.7f, 1.3f);
            p.spin = uniform(s.rng, 0.0f, 6.2831853f);
            p.spinRate = uniform(s.rng, -6.0f, 6.0f);
            p.flutter = uniform(s.rng, 0.0f, 6.2831853f);
            const auto& colors = emitter->colors;
            p.color = colors.empty() ? glm::vec4(1.0f)
                                     : colors[static_cast<std::size_t>(s.rng()) % colors.size()];
            s.particles.push_back(p);
        }
    }
    std::erase_if(emitters_, [](const auto& entry) { return !entry.second.seen; });
}

void ParticleSystem::AppendQuads(const glm::vec3& right, const glm::vec3& up, std::vector<FlatVertex>& out) const {
    for (const auto& [id, s] : emitters_) {
        for (const Particle& p : s.particles) {
            const float c = std::cos(p.spin), sn = std::sin(p.spin);
            const float squeeze = 0.25f + 0.75f * std::abs(std::cos(p.flutter));
            const glm::vec3 ax = (right * c + up * sn) * p.size;
            const glm::vec3 ay = (up * c - right * sn) * p.size * squeeze;
            glm::vec4 col = p.color;
            const float t = p.age / p.lifetime;
            // Full alpha for the first 70% of life, then a straight fade to 0: t = 0.85 gives
            // half.
            col.a *= t > 0.7f ? (1.0f - t) / 0.3f : 1.0f;
            // Paper catches the light when it faces the viewer.
            col = glm::vec4(glm::vec3(col) * (0.75f + 0.25f * squeeze), col.a);
            // The corners lie one full axis either side of the centre, so size is half the width
            // of the quad.
            const glm::vec3 a = p.position - ax - ay, b = p.position + ax - ay, d = p.position - ax + ay,
                            e = p.position + ax + ay;
            out.push_back({a, col});
            out.push_back({b, col});
            out.push_back({e, col});
            out.push_back({a, col});
            out.push_back({e, col});
            out.push_back({d, col});
        }
    }
}

std::size_t ParticleSystem::count() const {
    std::size_t n = 0;
    for (const auto& [id, s] : emitters_) n += s.particles.size();
    return n;
}

}  // namespace c3d::render
