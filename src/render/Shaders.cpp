/*
 * Holds the GLSL bodies of the renderer's programs and turns a vertex and fragment pair into a
 * linked GL program. Each body starts with the shared precision lines but carries no version line,
 * so it is not complete until compile() puts kGlslVersion in front. BuildProgram() compiles both
 * stages, links them and hands the program id to the caller, or logs the driver's message and
 * returns 0. The linker pairs stages by variable name, so renaming an output such as vUv or vColor
 * means changing the fragment bodies that read it.
 */
#include "render/Shaders.h"

#include <vector>

#include "engine/Log.h"

namespace c3d::render::shaders {

// Shared by every stage: GLES needs default precisions, desktop GL ignores them.
#define C3D_PRELUDE "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"

// The vertex buffer must supply position, normal and colour at locations 0, 1 and 2. One world
// position goes through both the camera's and the light's matrix, so vLightPos can be compared
// with the depths kDepthVertex wrote. Normals have their own matrix because uModel would tilt them
// under uneven scaling.
const char* const kLitVertex = C3D_PRELUDE R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Lambert + Blinn highlight from one directional light, hemispheric ambient, a soft (PCF)
// shadow map, lighting in linear space with a gentle shoulder before the display gamma.
const char* const kLitFragment = C3D_PRELUDE R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightPos;
uniform vec4 uColor;
uniform vec3 uLightDir;      // the way the light travels
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uShadowOn;
out vec4 fragColor;

float shadowFactor(vec3 n, vec3 l) {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.0025 * (1.0 - clamp(dot(n, l), 0.0, 1.0));
    float r = 1.25 * uShadowTexel;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-r, -r), p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(r, -r), p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(-r, r), p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(r, r), p.z - bias));
    return s * 0.25;
}

void main() {
    vec3 base = mix(vColor.rgb, vColor.rgb * uColor.rgb, vColor.a);
    vec3 albedo = base * base;  // display gamma ~2, cheap on software renderers
    vec3 n = normalize(vNormal);
    vec3 l = -normalize(uLightDir);
    vec3 v = normalize(uCameraPos - vWorld);
    float ndl = max(dot(n, l), 0.0);
    float sh = shadowFactor(n, l);
    vec3 sky = vec3(0.62, 0.68, 0.80), ground = vec3(0.38, 0.32, 0.27);
    vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5) * (uAmbient * 1.3);
    vec3 h = normalize(l + v);
    float specular = pow(max(dot(n, h), 0.0), 90.0) * 0.32 * sh * step(0.0001, ndl);
    float f = 1.0 - max(dot(n, v), 0.0);
    float rim = f * f * f * f * 0.10;
    vec3 light = uLightColor * ndl * sh * 1.25;
    vec3 lin = albedo * (ambient + light) + uLightColor * specular + albedo * rim;
    lin = lin / (1.0 + 0.12 * lin);
    fragColor = vec4(sqrt(lin), uColor.a);
}
)";

// Must place a vertex exactly as kLitVertex computes vLightPos, or shadows drift away from their
// casters. It reads location 0 alone, so a mesh laid out for the lit program can be drawn with it
// unchanged.
const char* const kDepthVertex = C3D_PRELUDE R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Empty on purpose: the depth value is written without any help from the fragment stage, and there
// is no colour output.
const char* const kDepthFragment = C3D_PRELUDE R"(
void main() {}
)";

// Positions arrive already in world space, so there is no uModel. Colour sits at location 1, where
// the lit program expects the normal, so the two vertex layouts are not interchangeable.
const char* const kFlatVertex = C3D_PRELUDE R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Alpha passes through untouched; whether it makes anything see-through depends on the blend state
// at the draw call.
const char* const kFlatFragment = C3D_PRELUDE R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Draw with three vertices. Ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so clip corners
// (-1,-1), (3,-1) and (-1,3): one triangle that covers the screen, with vUv running 0 to 1 over
// the visible part. Since depth is exactly 1.0, a strict "less" test against a buffer cleared to
// 1.0 would reject it.
const char* const kFullscreenVertex = C3D_PRELUDE R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";

// The camera's clear colour as a soft vertical gradient with a vignette.
const char* const kBackgroundFragment = C3D_PRELUDE R"(
in vec2 vUv;
uniform vec3 uClear;
out vec4 fragColor;
void main() {
    vec3 top = uClear * 1.55 + vec3(0.05, 0.06, 0.08);
    vec3 bottom = uClear * 0.55;
    vec3 c = mix(bottom, top, smoothstep(0.0, 1.0, vUv.y));
    float d = length(vUv - vec2(0.5, 0.55));
    c *= 1.0 - 0.35 * smoothstep(0.35, 0.95, d);
    fragColor = vec4(c, 1.0);
}
)";

// Alpha is forced to 1, so whatever alpha the source picture holds never reaches the target.
const char* const kCopyFragment = C3D_PRELUDE R"(
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uSource, vUv).rgb, 1.0); }
)";

// The brightness effect: colour × "_Brightness".
const char* const kBrightnessFragment = C3D_PRELUDE R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform float _Brightness;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uSource, vUv).rgb * _Brightness, 1.0); }
)";

// One colour everywhere: the brightness effect multiplies the picture in place by blending it.
const char* const kSolidFragment = C3D_PRELUDE R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

#undef C3D_PRELUDE

}  // namespace c3d::render::shaders

namespace c3d::render {

namespace {
// Returns a shader object the caller must delete, or 0 once the failure is logged and the object
// is already deleted.
GLuint compile(std::string_view name, GLenum stage, const char* body) {
    const GLuint s = glCreateShader(stage);
    // GLSL wants the version directive before any other statement, so it goes ahead of the body's
    // precision lines.
    const std::string source = std::string(kGlslVersion) + body;
    const char* src = source.c_str();
    // GL copies the text during this call, so the local string may die afterwards. The null length
    // array means the source is read up to its terminator.
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the terminator and can be 0 when the driver has no message.
        // Keeping at least one zeroed char makes log.data() a valid, empty string in that case.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        engine::Log::Error("shader " + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                           " failed: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint BuildProgram(std::string_view name, const char* vertex, const char* fragment) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment);
    // Checked only after both stages were compiled, so a single run reports errors in each. The
    // stage that did compile is released here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it when the program goes. This way the
    // failure path below has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        // A longer link message is cut to 1023 characters plus the terminator.
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        engine::Log::Error("shader " + std::string(name) + " failed to link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace c3d::render
