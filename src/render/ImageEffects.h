#pragma once
// Camera image effects on the GPU. The scene is drawn straight into the window. A pass that
// leaves the picture as it is (no material, a shader name the renderer does not know, a
// brightness of 1) draws nothing, so a camera without effects costs nothing. "Brightness"
// (colour × "_Brightness") multiplies the window's picture in place by blending for factors in
// 0..2; other factors, like any shader that reads the picture, copy the window's picture into a
// texture and draw it through the shader back into the window.
//
// A material's floats are set as uniforms of the same name.
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "render/Gl.h"

#include "engine/ImageEffect.h"

namespace c3d::render {

class ImageEffectChain {
public:
    ImageEffectChain();
    ImageEffectChain(const ImageEffectChain&) = delete;
    ImageEffectChain& operator=(const ImageEffectChain&) = delete;
    ~ImageEffectChain();
    [[nodiscard]] bool ok() const { return copy_ != 0; }
    // Whether a material with this shader draws through a program of its own.
    [[nodiscard]] bool knows(std::string_view shader) const { return programs_.find(shader) != programs_.end(); }

    // One frame's context over the window's framebuffer of the given size.
    class Context final : public engine::ImageEffectContext {
    public:
        Context(ImageEffectChain& chain, glm::ivec2 size) : chain_(chain), size_(size) {}
        void Blit(const engine::Material* material) override;
        // Leaves the window bound. Returns the number of full-screen passes that ran.
        int Finish();

    private:
        ImageEffectChain& chain_;
        glm::ivec2 size_;
        int passes_ = 0;
    };

private:
    void ensure(glm::ivec2 size);
    GLuint programFor(const engine::Material* material) const;
    void pass(GLuint program, const engine::Material* material, GLuint sourceTexture, GLuint targetFbo, glm::ivec2 size);

    // Multiplies the window's picture by `factor` (0..2) by blending; false for other factors.
    bool scaleInPlace(float factor, glm::ivec2 size);

    GLuint copy_ = 0;
    GLuint solid_ = 0;
    std::map<std::string, GLuint, std::less<>> programs_;
    GLuint vao_ = 0;
    GLuint textures_[1] = {0};
    GLuint fbos_[1] = {0};
    glm::ivec2 size_{0};
};

}  // namespace c3d::render
