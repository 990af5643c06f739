#pragma once
// The renderer's GLSL programs. Sources are written once for both desktop GL 3.3 core and
// GLSL ES 3.0 (WebGL 2): only the version line differs (kGlslVersion, chosen by the build),
// precision statements are legal in both. Full-screen passes draw one triangle from
// gl_VertexID (no vertex buffer).
#include <string>
#include <string_view>

#include "render/Gl.h"

namespace c3d::render {

#if defined(__EMSCRIPTEN__)
inline constexpr std::string_view kGlslVersion = "#version 300 es\n";
#else
inline constexpr std::string_view kGlslVersion = "#version 330 core\n";
#endif

namespace shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBackgroundFragment;
extern const char* const kCopyFragment;
extern const char* const kBrightnessFragment;
extern const char* const kSolidFragment;
}  // namespace shaders

// Compiles and links; 0 with a log line naming the program when the driver refuses.
[[nodiscard]] GLuint BuildProgram(std::string_view name, const char* vertex, const char* fragment);

}  // namespace c3d::render
