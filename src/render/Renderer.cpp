/*
 * Draws one frame of a scene in fixed passes that share GL state and a list of visible items.
 * Create builds the programs, shadow map and vertex arrays once; Render then advances the
 * particles, has collect fill items_, and runs the shadow, opaque, background, translucent, line
 * and particle, image effect and overlay passes in that order. The passes lean on each other: the
 * shadow pass fits its light to the collected items, and the later ones test against the depth the
 * opaque pass wrote. Without a camera only the particle update, the clear and the overlay happen.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <array>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Visuals.h"
#include "render/Lines.h"
#include "render/Shaders.h"

namespace c3d::render {

namespace {

// Yields -1 for a uniform the linked program does not use; GL silently ignores writes to location
// -1, so callers need no check.
GLint loc(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// The six planes of a view-projection's frustum (Gribb & Hartmann), normals inward.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // glm stores columns, so after the transpose t[i] is row i of the matrix. A point is inside
    // when each sum or difference of rows below gives a value of at least 0 for it.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Scaling by the length of the normal turns dot(plane, point) into a true distance, which
    // sphereVisible needs to compare it with a radius.
    for (glm::vec4& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

// A sphere is rejected only when it lies wholly behind one plane, more than r outside it. Near a
// frustum corner it may pass although nothing shows, which costs a draw but loses no visible
// object.
bool sphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    return std::all_of(planes.begin(), planes.end(), [&](const glm::vec4& p) { return glm::dot(glm::vec3(p), c) + p.w >= -r; });
}

// Culls the back faces of closed meshes (see MeshData::closed), touching GL state only when it
// changes from one draw to the next. Mirrors, in the view (see Camera.h) or an object's scale,
// turn the screen winding of the meshes' counter-clockwise front faces round.
class BackFaceCuller {
public:
    // Sets GL to the state that culling_ and frontFace_ start with. before() skips calls on the
    // strength of those two members, so other code must not change culling or winding while a
    // culler is alive.
    explicit BackFaceCuller(bool viewMirrored) : viewMirrored_(viewMirrored) {
        glDisable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    }
    BackFaceCuller(const BackFaceCuller&) = delete;
    BackFaceCuller& operator=(const BackFaceCuller&) = delete;
    ~BackFaceCuller() {
        // Later draws such as the background and the flat triangles do not use a culler and expect
        // every face to be drawn.
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }
    void before(const GpuMesh& mesh, const glm::mat4& model, bool allowed) {
        const bool cull = allowed && mesh.closed;
        if (cull != culling_) {
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            culling_ = cull;
        }
        if (!cull) return;
        // A negative determinant means the model mirrors. One mirror, in the model or the view,
        // flips the winding, and two cancel out: a scale of (-1, 1, 1) gives GL_CW in a plain view
        // and GL_CCW in a mirrored one.
        const GLenum face = (glm::determinant(glm::mat3(model)) < 0.0f) != viewMirrored_ ? GL_CW : GL_CCW;
        if (face != frontFace_) glFrontFace(frontFace_ = face);
    }

private:
    bool viewMirrored_;
    bool culling_ = false;
    GLenum frontFace_ = GL_CCW;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->lit_ = BuildProgram("lit", shaders::kLitVertex, shaders::kLitFragment);
    r->depth_ = BuildProgram("depth", shaders::kDepthVertex, shaders::kDepthFragment);
    r->flat_ = BuildProgram("flat", shaders::kFlatVertex, shaders::kFlatFragment);
    r->background_ = BuildProgram("background", shaders::kFullscreenVertex, shaders::kBackgroundFragment);
    r->effects_ = std::make_unique<ImageEffectChain>();
    // Nothing can be drawn without these programs, so a failure here gives up; returning nullptr
    // destroys the half-made renderer.
    if (!r->lit_ || !r->depth_ || !r->flat_ || !r->background_ || !r->effects_->ok()) {
        if (error) *error = "the renderer's shaders do not build on this OpenGL driver";
        return nullptr;
    }
    r->meshes_ = std::make_unique<MeshCache>();

    glGenTextures(1, &r->shadowTex_);
    glBindTexture(GL_TEXTURE_2D, r->shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, sampling through a shadow sampler returns the result of testing a
    // reference depth against the stored one, not the depth itself. GL_LEQUAL passes points no
    // farther from the light than the stored surface.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &r->shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, r->shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r->shadowTex_, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth only, so colour output is switched off for drawing and reading;
    // some drivers call it incomplete otherwise.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &r->shadowFbo_);
        r->shadowFbo_ = 0;  // no shadows, everything else still draws
    }

    // A core profile context refuses to draw without a vertex array bound, even when no attributes
    // are read. This one serves the background's three vertices.
    glGenVertexArrays(1, &r->emptyVao_);
    glGenVertexArrays(1, &r->flatVao_);
    glGenBuffers(1, &r->flatVbo_);
    glBindVertexArray(r->flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->flatVbo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(FlatVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, color)));
    glBindVertexArray(0);
    return r;
}

// Needs the GL context still current, for the meshes and effects too. It also runs when Create
// gives up early, so a program may be 0 here.
Renderer::~Renderer() {
    meshes_.reset();
    effects_.reset();
    for (GLuint p : {lit_, depth_, flat_, background_})
        if (p) glDeleteProgram(p);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    glDeleteBuffers(1, &flatVbo_);
    glDeleteVertexArrays(1, &flatVao_);
    glDeleteVertexArrays(1, &emptyVao_);
}

// Rebuilds items_ for this frame with the enabled, visible, not fully transparent meshes whose
// bounding sphere touches the view. Items point into the mesh cache, whose entries stay put when a
// later name is added.
void Renderer::collect(engine::Scene& scene, const glm::mat4& viewProj) {
    items_.clear();
    const auto planes = frustumPlanes(viewProj);
    for (engine::GameObject* object : scene.objects()) {
        if (object->removed() || !object->activeInHierarchy()) continue;
        for (engine::MeshRenderer* mr : object->GetComponents<engine::MeshRenderer>()) {
            if (!mr->enabled() || !mr->visible || mr->color.a <= 0.0f) continue;
            const GpuMesh& mesh = meshes_->Get(mr->mesh);
            const glm::mat4 model = object->transform().localToWorld();
            // The largest axis scale keeps the sphere big enough under uneven scaling. The 1 × 1 ×
            // 1 box has a half diagonal of about 0.87, so scaled by (2, 1, 1) it gets a radius of
            // about 1.73.
            const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                          glm::length(glm::vec3(model[2]))});
            const glm::vec3 centre = glm::vec3(model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
            const float radius = 0.5f * glm::length(mesh.boundsMax - mesh.boundsMin) * scale;
            if (!sphereVisible(planes, centre, radius)) continue;
            items_.push_back({&mesh, model, mr->color, mr->castShadows, centre, radius});
        }
    }
}

// Returns the matrix that takes world positions into the light's clip space, redrawing the map
// when needed. items_ must not be empty, or the bounds below stay at their inverted start values;
// Render checks that first. A redraw leaves the viewport at the map's size, so the caller has to
// set its own again.
glm::mat4 Renderer::shadowPass(const Light& light) {
    // Fit an orthographic light view round everything in sight.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Item& it : items_) {
        lo = glm::min(lo, it.centre - glm::vec3(it.radius));
        hi = glm::max(hi, it.centre + glm::vec3(it.radius));
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(0.5f, 0.5f * glm::length(hi - lo));
    const glm::vec3 dir = glm::normalize(light.direction);
    // lookAt breaks down when the up vector is parallel to the view direction, so a nearly
    // vertical light uses z as up.
    const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
    // The eye sits two radii from the centre, so the scene's sphere spans one to three radii of
    // depth, and the planes leave half a radius to spare at each end. With radius 4 the scene lies
    // at 4 to 12 and the planes at 2 and 14.
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
    const glm::mat4 lightViewProj = proj * view;

    // Most frames of a board game move nothing that casts a shadow: keep last frame's map then.
    std::vector<glm::mat4> casters;
    for (const Item& it : items_)
        if (it.castShadows && it.color.a >= 1.0f) casters.push_back(it.model);
    if (casters == shadowCasters_ && lightViewProj == shadowLightViewProj_) return lightViewProj;
    shadowCasters_ = std::move(casters);
    shadowLightViewProj_ = lightViewProj;
    stats_.shadowRedrawn = true;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glUseProgram(depth_);
    glUniformMatrix4fv(loc(depth_, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const GLint modelLoc = loc(depth_, "uModel");
    // The map keeps the surface nearest the light, which on a closed mesh faces the light: the
    // faces turned away add nothing (the light's view does not mirror).
    BackFaceCuller culler(false);
    for (const Item& it : items_) {
        // Translucent objects cast no shadow; this test must match the one that fills casters
        // above.
        if (!it.castShadows || it.color.a < 1.0f) continue;
        culler.before(*it.mesh, it.model, true);
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(it.model));
        glBindVertexArray(it.mesh->vao);
        glDrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return lightViewProj;
}

// Draws the items in the order given, which the caller sorts. Depth test, depth writes and
// blending are also the caller's to set; this method sets the lit program, its uniforms and the
// culling.
void Renderer::drawMeshes(const std::vector<const Item*>& items, const glm::mat4& viewProj,
                          const glm::mat4& lightViewProj, const Light& light, const glm::vec3& cameraPos, bool shadows,
                          bool cullClosed) {
    glUseProgram(lit_);
    glUniformMatrix4fv(loc(lit_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(loc(lit_, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(loc(lit_, "uLightDir"), 1, glm::value_ptr(light.direction));
    glUniform3fv(loc(lit_, "uLightColor"), 1, glm::value_ptr(light.color));
    glUniform1f(loc(lit_, "uAmbient"), light.ambient);
    glUniform3fv(loc(lit_, "uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform1i(loc(lit_, "uShadowOn"), shadows ? 1 : 0);
    glUniform1f(loc(lit_, "uShadowTexel"), 1.0f / static_cast<float>(kShadowMapSize));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glUniform1i(loc(lit_, "uShadowMap"), 0);
    const GLint modelLoc = loc(lit_, "uModel"), normalLoc = loc(lit_, "uNormalMatrix"), colorLoc = loc(lit_, "uColor");
    // The faces of a closed opaque mesh that point away are hidden behind its front: skip them
    // (about half its triangles).
    BackFaceCuller culler(viewMirrored_);
    for (const Item* it : items) {
        culler.before(*it->mesh, it->model, cullClosed);
        const glm::mat3 model3(it->model);
        // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale:
        // a scale of (2, 1, 1) multiplies a normal's x by 0.5, not 2.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(model3));
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(it->model));
        glUniformMatrix3fv(normalLoc, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(colorLoc, 1, glm::value_ptr(it->color));
        glBindVertexArray(it->mesh->vao);
        glDrawElements(GL_TRIANGLES, it->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void Renderer::drawFlat(const std::vector<FlatVertex>& vertices, const glm::mat4& viewProj) {
    if (vertices.empty()) return;
    glUseProgram(flat_);
    glUniformMatrix4fv(loc(flat_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    // Replaces the whole buffer on each call, so its size follows this frame's vertices and
    // nothing of the last frame remains.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
}

// Charges the time since the previous call to the given pass. glFinish waits until the GPU is
// done, since otherwise only the time to queue commands would count. That wait stalls the frame,
// so it happens only while profiling.
void Renderer::endPass(Pass pass) {
    if (!profile_) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    stats_.passMs[static_cast<std::size_t>(pass)] += std::chrono::duration<double, std::milli>(now - passStart_).count();
    passStart_ = now;
}

void Renderer::Render(engine::Engine& engine) {
    stats_ = {};
    if (profile_) {
        glFinish();
        passStart_ = std::chrono::steady_clock::now();
    }
    // A window with no area, such as a minimised one, is treated as 1 × 1 so later code does not
    // meet a zero size.
    const glm::ivec2 size{std::max(1, engine.screen().width), std::max(1, engine.screen().height)};
    engine::Scene& scene = engine.scene();
    engine::Camera* camera = engine.mainCamera();
    particles_.Update(scene, engine.time().deltaTime);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_CULL_FACE);
    // Depth clears obey the depth mask, so writes must be on before the clear below. The clear in
    // shadowPass relies on this too.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        const glm::mat4 view = camera->viewMatrix();
        const glm::mat4 viewProj = camera->projectionMatrix() * view;
        viewMirrored_ = glm::determinant(glm::mat3(view)) < 0.0f;
        const glm::vec3 cameraPos = camera->transform().position();
        Light light;
        if (auto* l = scene.FindObjectOfType<engine::DirectionalLight>()) {
            // A direction shorter than about 0.0001 cannot be normalised reliably, so the default
            // of Light stays in place.
            if (glm::dot(l->direction, l->direction) > 1e-8f) light.direction = glm::normalize(l->direction);
            light.color = l->color;
            light.ambient = l->ambient;
        }
        collect(scene, viewProj);
        endPass(Pass::Prepare);
        // Without a framebuffer or anything in view the shadow pass is skipped; the identity
        // matrix is then only a filler, as uShadowOn is 0.
        const bool shadows = shadowFbo_ != 0 && !items_.empty();
        const glm::mat4 lightViewProj = shadows ? shadowPass(light) : glm::mat4(1.0f);
        endPass(Pass::Shadow);
        glViewport(0, 0, size.x, size.y);

        // Opaque near to far (hidden pixels are rejected before shading), the background where
        // nothing was drawn, then translucent far to near.
        std::vector<const Item*> opaque, translucent;
        // The lists point into items_, which must not change until both have been drawn. An alpha
        // of exactly 1 counts as opaque, matching the shadow casters.
        for (const Item& it : items_) (it.color.a < 1.0f ? translucent : opaque).push_back(&it);
        std::sort(opaque.begin(), opaque.end(), [&](const Item* a, const Item* b) {
            return glm::distance(a->centre, cameraPos) < glm::distance(b->centre, cameraPos);
        });
        std::sort(translucent.begin(), translucent.end(), [&](const Item* a, const Item* b) {
            return glm::distance(a->centre, cameraPos) > glm::distance(b->centre, cameraPos);
        });
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        drawMeshes(opaque, viewProj, lightViewProj, light, cameraPos, shadows, true);
        endPass(Pass::Opaque);
        // Depth writes stay off from here until the flat triangles are drawn, so translucent
        // surfaces do not hide what is drawn after them, while the opaque depth still hides what
        // is behind it.
        glDepthMask(GL_FALSE);
        glUseProgram(background_);
        glUniform3fv(loc(background_, "uClear"), 1, glm::value_ptr(glm::vec3(camera->clearColor)));
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        endPass(Pass::Background);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Translucent meshes show their far side through the near one: every face is drawn.
        drawMeshes(translucent, viewProj, lightViewProj, light, cameraPos, shadows, false);
        endPass(Pass::Translucent);
        stats_.meshesDrawn = static_cast<int>(opaque.size() + translucent.size());
        stats_.translucentDrawn = static_cast<int>(translucent.size());

        // Lines and particles: unlit, blended, tested against the scene's depth.
        flatScratch_.clear();
        for (engine::LineRenderer* line : scene.FindObjectsOfType<engine::LineRenderer>())
            if (line->isActiveAndEnabled() && line->visible) AppendLineRibbon(*line, cameraPos, flatScratch_);
        // Taken before the particles are appended to the same list, so it counts the vertices of
        // lines only.
        stats_.lineVertices = static_cast<int>(flatScratch_.size());
        const glm::mat4 camWorld = camera->transform().localToWorld();
        // The first two columns of the camera's world matrix are its right and up axes;
        // normalising removes its scale, which would otherwise resize the particles.
        particles_.AppendQuads(glm::normalize(glm::vec3(camWorld[0])), glm::normalize(glm::vec3(camWorld[1])),
                               flatScratch_);
        stats_.particles = particles_.count();
        drawFlat(flatScratch_, viewProj);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        endPass(Pass::Flat);

        // Image effects run after everything in the scene is drawn and before the overlay, so the
        // overlay is not altered by them.
        ImageEffectChain::Context context(*effects_, size);
        camera->RunImageEffects(context);
        stats_.effectPasses = context.Finish();
        endPass(Pass::Effects);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // The overlay starts from the full window whatever the passes above left set, and is drawn
    // even when there is no camera.
    glViewport(0, 0, size.x, size.y);
    if (overlay_) overlay_->Draw(engine);
    endPass(Pass::Ui);
}

}  // namespace c3d::render
