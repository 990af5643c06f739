/*
 * The window's back buffer is copied to memory as RGBA bytes, turned top row first and made
 * opaque, and the resulting image can then be encoded to a PNG file. Reading needs a current GL
 * context and leaves framebuffer 0 bound; writing uses no GL, so it can happen later.
 */
#include "desktop/Screenshot.h"

#include <cstring>
#include <filesystem>

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "engine/Log.h"

namespace c3d::desktop {

Image ReadBackBuffer(glm::ivec2 size) {
    Image img;
    img.width = size.x;
    img.height = size.y;
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // Sized for tightly packed rows of four bytes per pixel, in the bottom-first order
    // glReadPixels delivers.
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(size.y));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    // A multisampled window is resolved into a plain buffer first: reading it directly gives
    // one sample per pixel on some drivers (Mesa's llvmpipe), which loses the smooth edges.
    GLuint resolveFbo = 0, resolveColor = 0;
    if (sampleBuffers > 0) {
        glGenRenderbuffers(1, &resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // Source and destination rectangles are equal because a multisample resolve may not scale.
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // From here the read source is the resolved copy, so one glReadPixels call serves both
        // branches.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // The temporary framebuffer is unbound before it is deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (resolveFbo) {
        glDeleteFramebuffers(1, &resolveFbo);
        glDeleteRenderbuffers(1, &resolveColor);
    }
    img.rgba.resize(bottomUp.size());
    // With a height of 3, output row 0 comes from input row 2, and row 1 stays in the middle.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(img.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row);
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window is opaque
    return img;
}

bool WritePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) {
        engine::Log::Error("screenshot: nothing to write to " + path);
        return false;
    }
    // A directory error is not reported here; if the folder is unusable, the PNG write below fails
    // and logs.
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        engine::Log::Error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace c3d::desktop
