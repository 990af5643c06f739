#pragma once
// The OpenGL renderer behind engine::RenderPort. Each frame it draws the main camera's view:
// a gradient from the camera's clear colour, the opaque meshes (one directional light plus
// ambient, a soft shadow map), then translucent meshes far to near, line ribbons and
// particles; then the camera's image effects; then the overlay (the desktop's UI) when one is
// attached. The same code draws on desktop OpenGL 3.3 and on WebGL 2 (see Gl.h).
// Inactive, hidden and removed objects are not drawn. Needs the GL context current for its
// whole life; the viewport is the engine's screen size (the desktop keeps it equal to the
// drawable).
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/FlatVertex.h"
#include "render/Gl.h"
#include "render/ImageEffects.h"
#include "render/MeshCache.h"
#include "render/Particles.h"

#include "engine/Engine.h"

namespace c3d::render {

// Drawn over the finished picture at the end of every frame (the desktop's ImGui layer). The
// viewport is the whole screen and the window's framebuffer is bound.
class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void Draw(engine::Engine& engine) = 0;
};

// Where a frame's time went, in milliseconds, when pass profiling is on (see
// Renderer::setProfilePasses). Each figure runs until the GPU has finished that pass.
enum class Pass { Prepare, Shadow, Opaque, Background, Translucent, Flat, Effects, Ui, Count };
inline constexpr const char* kPassNames[] = {"prepare", "shadow", "opaque", "background", "translucent",
                                             "flat", "effects", "ui"};

struct FrameStats {
    std::array<double, static_cast<std::size_t>(Pass::Count)> passMs{};
    int meshesDrawn = 0;
    int translucentDrawn = 0;
    int lineVertices = 0;
    std::size_t particles = 0;
    int effectPasses = 0;
    bool shadowRedrawn = false;
};

class Renderer final : public engine::RenderPort {
public:
    // Nullptr with *error when the shaders do not build on this driver.
    static std::unique_ptr<Renderer> Create(std::string* error);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(engine::Engine& engine) override;
    [[nodiscard]] bool SupportsShader(std::string_view shader) const override { return effects_ && effects_->knows(shader); }
    // Drawn over the scene at the end of every frame; not owned.
    void setOverlay(Overlay* overlay) { overlay_ = overlay; }
    [[nodiscard]] const FrameStats& lastFrame() const { return stats_; }
    // Waits for the GPU after every pass and records the time of each in FrameStats::passMs:
    // a profiling aid (it serialises CPU and GPU, so whole frames get slower).
    void setProfilePasses(bool on) { profile_ = on; }

private:
    Renderer() = default;
    struct Item {
        const GpuMesh* mesh;
        glm::mat4 model;
        glm::vec4 color;
        bool castShadows;
        glm::vec3 centre;
        float radius;
    };
    struct Light {
        glm::vec3 direction{-0.4f, -1.0f, -0.3f};
        glm::vec3 color{1.0f};
        float ambient = 0.35f;
    };

    void collect(engine::Scene& scene, const glm::mat4& viewProj);
    glm::mat4 shadowPass(const Light& light);
    void drawMeshes(const std::vector<const Item*>& items, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                    const Light& light, const glm::vec3& cameraPos, bool shadows, bool cullClosed);
    void drawFlat(const std::vector<FlatVertex>& vertices, const glm::mat4& viewProj);

    GLuint lit_ = 0, depth_ = 0, flat_ = 0, background_ = 0;
    GLuint shadowTex_ = 0, shadowFbo_ = 0;
    GLuint emptyVao_ = 0, flatVao_ = 0, flatVbo_ = 0;
    std::unique_ptr<MeshCache> meshes_;
    std::unique_ptr<ImageEffectChain> effects_;
    ParticleSystem particles_;
    std::vector<Item> items_;
    // What the shadow map was last drawn from: unchanged casters and light reuse it.
    std::vector<glm::mat4> shadowCasters_;
    glm::mat4 shadowLightViewProj_{0.0f};
    std::vector<FlatVertex> flatScratch_;
    void endPass(Pass pass);

    bool viewMirrored_ = false;  // this frame's view matrix mirrors (det < 0)
    Overlay* overlay_ = nullptr;
    FrameStats stats_;
    bool profile_ = false;
    std::chrono::steady_clock::time_point passStart_{};
};

inline constexpr int kShadowMapSize = 1024;

}  // namespace c3d::render
