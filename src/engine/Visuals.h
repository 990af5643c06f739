#pragma once
// What the renderer draws, as plain components: procedural meshes with a colour, line drawings
// and particle emitters. The desktop port draws them; headless runs keep them as data.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Mesh kinds the renderer generates (no asset files): "box", "sphere", "disc" (a bevelled man),
// "crowned_disc" (a queen), "quad" (flat square in x-z), "board" (8×8 squares with a frame),
// "cylinder", and for four-in-a-row "disk_upright" (a disk standing in x-y) and
// "upright_board" (the 14 × 9 upright board), "arrow_down" (its hint arrow). Size is the mesh's
// unit size scaled by the transform; origins and exact sizes are listed in render/MeshBuilder.h
// (a man at the game's height 0.35 and scale 0.82 rests on the board's squares at y = 0.2).
// Unknown names draw as a box.
class MeshRenderer final : public Cloneable<MeshRenderer> {
public:
    std::string mesh = "box";
    glm::vec4 color{1.0f};  // alpha < 1 draws translucent
    bool visible = true;
    bool castShadows = true;
};

class LineRenderer final : public Cloneable<LineRenderer> {
public:
    std::vector<glm::vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};
    bool visible = true;
    void SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(0, count))); }
    [[nodiscard]] int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, const glm::vec3& p) {
        if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
    }
    [[nodiscard]] glm::vec3 GetPosition(int index) const {
        return (index >= 0 && index < positionCount()) ? positions[static_cast<std::size_t>(index)] : glm::vec3(0.0f);
    }
};

// A particle emitter: while emitting, the renderer spawns `rate` particles a second around the
// object with the given colours (confetti or sparks). Emission on/off is the game's control.
class ParticleEmitter final : public Cloneable<ParticleEmitter> {
public:
    bool emitting = false;
    float rate = 120.0f;
    float speed = 3.0f;
    float lifetime = 2.0f;
    float size = 0.08f;
    std::vector<glm::vec4> colors{{1.0f, 0.8f, 0.2f, 1.0f}};
    void Play() { emitting = true; }
    void Stop() { emitting = false; }
    void setEmission(bool on) { emitting = on; }
};

// A directional light; the first active one lights the scene.
class DirectionalLight final : public Cloneable<DirectionalLight> {
public:
    glm::vec3 direction{-0.4f, -1.0f, -0.3f};
    glm::vec3 color{1.0f};
    float ambient = 0.35f;
};

}  // namespace engine
