/*
 * Applies material effects to the picture already in the window. Blit picks a program for the
 * material, then takes one of three ways: nothing when the program is copy_, blending in place for
 * brightness through scaleInPlace, or a copy into a texture that pass draws back. Each pass works
 * on the window itself, so successive Blit calls build on one another until Finish reports how
 * many drew.
 */
#include "render/ImageEffects.h"

#include "render/Shaders.h"

namespace c3d::render {

// Needs a current OpenGL context, as does the destructor.
ImageEffectChain::ImageEffectChain() {
    copy_ = BuildProgram("copy", shaders::kFullscreenVertex, shaders::kCopyFragment);
    // A program that comes back as 0 is not stored, so its shader name counts as unknown.
    if (GLuint b = BuildProgram("Brightness", shaders::kFullscreenVertex, shaders::kBrightnessFragment))
        programs_["Brightness"] = b;
    solid_ = BuildProgram("solid", shaders::kFullscreenVertex, shaders::kSolidFragment);
    glGenVertexArrays(1, &vao_);  // core profile draws need a bound VAO, even an empty one
}

ImageEffectChain::~ImageEffectChain() {
    if (copy_) glDeleteProgram(copy_);
    if (solid_) glDeleteProgram(solid_);
    for (auto& [name, p] : programs_) glDeleteProgram(p);
    // The glDelete calls ignore names of 0, so this also works when ensure never ran.
    glDeleteFramebuffers(1, fbos_);
    glDeleteTextures(1, textures_);
    glDeleteVertexArrays(1, &vao_);
}

void ImageEffectChain::ensure(glm::ivec2 size) {
    if (size == size_ && fbos_[0]) return;
    if (fbos_[0]) {
        glDeleteFramebuffers(1, fbos_);
        glDeleteTextures(1, textures_);
    }
    size_ = size;
    glGenTextures(1, textures_);
    glGenFramebuffers(1, fbos_);
    {
        constexpr int i = 0;
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minification filter needs mipmaps, which this texture does not have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, fbos_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[i], 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint ImageEffectChain::programFor(const engine::Material* material) const {
    if (!material) return copy_;
    const auto it = programs_.find(material->shader);
    return it == programs_.end() ? copy_ : it->second;
}

void ImageEffectChain::pass(GLuint program, const engine::Material* material, GLuint sourceTexture, GLuint targetFbo,
                            glm::ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glUniform1i(glGetUniformLocation(program, "uSource"), 0);
    // A float without a matching active uniform gets location -1 and is skipped.
    if (material)
        for (const auto& [name, value] : material->floats)
            if (GLint loc = glGetUniformLocation(program, name.c_str()); loc >= 0) glUniform1f(loc, value);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool ImageEffectChain::scaleInPlace(float factor, glm::ivec2 size) {
    // The negated test also turns away NaN. Above 2, k would pass 1, which a fixed-point
    // framebuffer clamps.
    if (!solid_ || !(factor >= 0.0f && factor <= 2.0f)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Up to 1: picture × factor. Above: picture × (factor − 1) + picture. Alpha ends at 1, as a
    // copy through a shader leaves it.
    if (factor <= 1.0f) glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ONE, GL_ZERO);
    else glBlendFuncSeparate(GL_DST_COLOR, GL_ONE, GL_ONE, GL_ZERO);
    // With a channel at 0.5, factor 0.4 draws k = 0.4 and leaves 0.2; factor 1.5 draws k = 0.5 and
    // leaves 0.5 × 0.5 + 0.5 = 0.75.
    const float k = factor <= 1.0f ? factor : factor - 1.0f;
    glUseProgram(solid_);
    glUniform4f(glGetUniformLocation(solid_, "uColor"), k, k, k, 1.0f);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    // Puts back the usual alpha blend function; blending itself stays off.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

void ImageEffectChain::Context::Blit(const engine::Material* material) {
    ImageEffectChain& c = chain_;
    if (!c.ok()) return;
    const GLuint program = c.programFor(material);
    // Past this point material is not null, since programFor returns copy_ for null.
    if (program == c.copy_) return;  // the picture stays as it is
    if (material->shader == "Brightness") {
        const float factor = material->GetFloat("_Brightness");
        if (factor == 1.0f) return;
        if (c.scaleInPlace(factor, size_)) {
            ++passes_;
            return;
        }
    }
    // Copy the window's picture into a texture, then draw it through the material straight
    // back into the window.
    c.ensure(size_);
    // The copy is needed because a shader cannot sample the window's framebuffer while drawing
    // into it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.fbos_[0]);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    c.pass(program, material, c.textures_[0], 0, size_);
    ++passes_;
}

int ImageEffectChain::Context::Finish() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return passes_;
}

}  // namespace c3d::render
