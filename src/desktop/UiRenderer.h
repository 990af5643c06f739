#pragma once
// Draws the engine's widget model (UiSystem::DrawOrder) with Dear ImGui and feeds what the
// person did back into the widgets: Button::Click, Slider::setValue, Toggle::setIsOn,
// InputField::setText / EndEdit. Those calls are queued while the frame is drawn and run by
// ApplyActions between frames, so a listener that loads a scene or removes objects never runs
// in the middle of drawing.
//
// ImGui and the engine agree on who owns a press: an item takes the pointer only when it is the
// widget the engine's UiSystem::HitTest finds under the pointer (topmost, a pointer target, not
// switched off by an input group) or while ImGui is already dragging or editing it. The engine
// swallows that same press (Input::consumePressForUi), so a press on a widget never also
// reaches a scene collider behind it.
//
// Text sizes follow the window height (body text = height / 40 points), so the same layout
// reads on a phone and on a desktop. Font: DejaVu Sans, or ImGui's own when it is missing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/Renderer.h"

struct SDL_Window;
union SDL_Event;
struct ImFont;

namespace engine {
class Engine;
class Widget;
}  // namespace engine

namespace c3d::desktop {

class InputMapper;

inline constexpr const char* kUiFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kUiBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class UiRenderer final : public render::Overlay {
public:
    // Needs the window's GL context current. `pointer` (not owned) supplies the pointer state.
    UiRenderer(SDL_Window* window, void* glContext, const InputMapper& pointer);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void ProcessEvent(const SDL_Event& event);
    // One ImGui frame over the current GL framebuffer (called at the end of the renderer's frame).
    void Draw(engine::Engine& engine) override;
    // Runs the widget calls queued by the last Draw; widgets removed meanwhile are skipped.
    void ApplyActions(engine::Engine& engine);
    // A text field has the keyboard: keys are not the game's.
    [[nodiscard]] bool wantsTextInput() const;
    [[nodiscard]] float bodyTextSize() const { return body_; }

private:
    struct Action {
        const engine::Widget* widget;
        std::uint64_t objectId;
        std::function<void()> run;
    };
    void rebuildFonts(float bodyPoints, float framebufferScale);
    ImFont* fontFor(float points, float* scale) const;
    void drawWidget(engine::Widget& widget, engine::Widget* top);

    SDL_Window* window_;
    const InputMapper& pointer_;
    std::vector<ImFont*> fonts_;  // body × 1, 1.5, 2.2
    std::vector<float> fontPoints_;
    ImFont* bold_ = nullptr;
    float boldPoints_ = 0.0f;
    float body_ = 0.0f;
    float builtFor_ = 0.0f;
    float fbScale_ = 1.0f;
    glm::vec2 display_{1.0f};
    std::vector<Action> actions_;
    const engine::Widget* activeWidget_ = nullptr;  // compared only, never dereferenced
    const engine::Widget* nextActive_ = nullptr;
};

}  // namespace c3d::desktop
