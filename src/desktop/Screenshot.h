#pragma once
// Reading the drawn frame back and writing it as a PNG (stb_image_write). Encoding takes about
// 100 ms, so it is done only for frames that are asked for, never in the frame loop's timing.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace c3d::desktop {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    [[nodiscard]] glm::u8vec4 at(int x, int y) const {  // x right, y down from the top-left
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// The window's back buffer (call after drawing, before the swap), rows flipped to top-first.
[[nodiscard]] Image ReadBackBuffer(glm::ivec2 size);

// Writes the image; false with a log line when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

}  // namespace c3d::desktop
