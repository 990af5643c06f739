/*
 * Engine widgets are drawn each frame through ImGui inside one borderless window that covers the
 * display. The engine decides layout, draw order and which widget the pointer hits; ImGui supplies
 * the look and the interaction of controls. Draw refreshes fonts and pointer state, walks the
 * widgets and records what the user did as queued actions instead of changing widgets on the spot.
 * ApplyActions then runs that queue, outside the walk, after checking that each widget still
 * exists. The widget being dragged or edited is remembered from one frame to the next so that it
 * keeps its input.
 */
#include "desktop/UiRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_set>

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "desktop/InputMapper.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"

namespace c3d::desktop {

namespace {

// The widget's alpha multiplies the colour's own, so a half-transparent colour at alpha 0.5 ends
// at 0.25.
ImU32 toU32(glm::vec4 c, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

// The lines of `text`, each centred across the box at `min` of `size`, the block centred
// upright, in `font` at `points` and `color`; `shadow` (when not 0) drawn one pixel below right.
void DrawCentredLines(ImDrawList* dl, ImFont* font, float points, const std::string& text, ImVec2 min, ImVec2 size,
                      ImU32 color, ImU32 shadow = 0) {
    std::vector<std::string> lines;
    // Empty lines are kept: "7\nTitle" gives two lines, "a\n" gives "a" and an empty one, and an
    // empty text gives one empty line.
    for (std::size_t from = 0;;) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    // Lines wider than the box (a narrow window) shrink to fit it, as a label does.
    float widest = 0.0f;
    for (const std::string& line : lines) widest = std::max(widest, font->CalcTextSizeA(points, FLT_MAX, 0.0f, line.c_str()).x);
    const float room = size.x * 0.94f;
    // The shrink stops at 60%. In a box 200 wide the room is 188: a line of 235 scales by 0.8, but
    // one of 400 would need 0.47, gets 0.6 and still overhangs.
    if (widest > room && widest > 0.0f) points *= std::max(0.6f, room / widest);
    const float lineHeight = font->CalcTextSizeA(points, FLT_MAX, 0.0f, "Ag").y;
    // Three lines of height 20 in a box 100 high start 20 below its top. The line height is
    // measured after the shrink, so the block stays centred.
    float y = min.y + (size.y - lineHeight * static_cast<float>(lines.size())) * 0.5f;
    for (const std::string& line : lines) {
        const float width = font->CalcTextSizeA(points, FLT_MAX, 0.0f, line.c_str()).x;
        const ImVec2 at(std::round(min.x + (size.x - width) * 0.5f), std::round(y));
        if (shadow) dl->AddText(font, points, ImVec2(at.x + 1.0f, at.y + 1.0f), shadow, line.c_str());
        dl->AddText(font, points, at, color, line.c_str());
        y += lineHeight;
    }
}

// Sets the colours and sizes that hold for the whole run. Frame padding and rounding depend on a
// widget's size and are pushed per widget in drawWidget.
void applyTheme() {
    ImGuiStyle& s = ImGui::GetStyle();
    ImGui::StyleColorsDark(&s);
    s.WindowPadding = ImVec2(0, 0);
    s.WindowBorderSize = 0.0f;
    s.FrameBorderSize = 0.0f;
    s.GrabRounding = 6.0f;
    // This is the fade of a widget that is not interactable; drawWidget overrides it for widgets
    // that merely lack the pointer.
    s.DisabledAlpha = 0.45f;
    ImVec4* c = s.Colors;
    c[ImGuiCol_Text] = ImVec4(0.96f, 0.95f, 0.92f, 1.0f);
    c[ImGuiCol_TextDisabled] = ImVec4(0.60f, 0.60f, 0.62f, 1.0f);
    c[ImGuiCol_Button] = ImVec4(0.76f, 0.50f, 0.20f, 1.0f);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.86f, 0.60f, 0.26f, 1.0f);
    c[ImGuiCol_ButtonActive] = ImVec4(0.64f, 0.40f, 0.14f, 1.0f);
    c[ImGuiCol_FrameBg] = ImVec4(0.16f, 0.17f, 0.21f, 0.95f);
    c[ImGuiCol_FrameBgHovered] = ImVec4(0.21f, 0.22f, 0.27f, 0.95f);
    c[ImGuiCol_FrameBgActive] = ImVec4(0.25f, 0.26f, 0.31f, 0.95f);
    c[ImGuiCol_SliderGrab] = ImVec4(0.86f, 0.60f, 0.26f, 1.0f);
    c[ImGuiCol_SliderGrabActive] = ImVec4(0.95f, 0.70f, 0.32f, 1.0f);
    c[ImGuiCol_CheckMark] = ImVec4(0.95f, 0.72f, 0.34f, 1.0f);
    c[ImGuiCol_TextSelectedBg] = ImVec4(0.86f, 0.60f, 0.26f, 0.45f);
}

}  // namespace

UiRenderer::UiRenderer(SDL_Window* window, void* glContext, const InputMapper& pointer)
    : window_(window), pointer_(pointer) {
    IMGUI_CHECKVERSION();
    // The context must exist before the IO settings and both backends, which store their state in
    // it.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // widget layout belongs to the scenes, not to a file
    io.LogFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");  // GLES: "#version 300 es"
    applyTheme();
}

UiRenderer::~UiRenderer() {
    // Teardown reverses the constructor: the backends need the ImGui context while shutting down,
    // and the OpenGL one needs the GL context too.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void UiRenderer::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

bool UiRenderer::wantsTextInput() const { return ImGui::GetIO().WantTextInput; }

// Clearing the atlas invalidates every ImFont pointer, so the font lists and bold_ are reset with
// it. It has to run between ImGui frames, which is why Draw calls it before NewFrame.
void UiRenderer::rebuildFonts(float bodyPoints, float framebufferScale) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    fonts_.clear();
    fontPoints_.clear();
    bold_ = nullptr;
    const bool haveDejaVu = std::filesystem::exists(kUiFontPath);
    static bool warned = false;
    if (!haveDejaVu && !warned) {
        engine::Log::Info(std::string("UI font ") + kUiFontPath + " missing: using ImGui's default font");
        warned = true;
    }
    // Three sizes keep scaled text reasonably sharp: a body of 18 gives 18, 27 and 39.6. Glyphs
    // are rasterised at these sizes times the framebuffer scale.
    for (float k : {1.0f, 1.5f, 2.2f}) {
        const float points = bodyPoints * k;
        ImFont* f = nullptr;
        if (haveDejaVu) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            f = io.Fonts->AddFontFromFileTTF(kUiFontPath, points * framebufferScale, &cfg,
                                             io.Fonts->GetGlyphRangesDefault());
        }
        // Covers both a missing file and a load that returned nothing, so each size has an entry
        // and the two lists stay parallel.
        if (!f) {
            ImFontConfig cfg;
            cfg.SizePixels = points * framebufferScale;
            f = io.Fonts->AddFontDefault(&cfg);
        }
        fonts_.push_back(f);
        fontPoints_.push_back(points);
    }
    boldPoints_ = bodyPoints * 1.25f;
    if (std::filesystem::exists(kUiBoldFontPath))
        bold_ = io.Fonts->AddFontFromFileTTF(kUiBoldFontPath, boldPoints_ * framebufferScale);
    // The size is replaced along with the font, because title text is scaled from boldPoints_.
    if (!bold_) {
        bold_ = fonts_[1];
        boldPoints_ = fontPoints_[1];
    }
    // Undoes the extra raster size: at a framebuffer scale of 2, an 18-point font is rasterised at
    // 36 and laid out at 18 again.
    io.FontGlobalScale = 1.0f / framebufferScale;
    io.FontDefault = fonts_[0];
    // The GPU texture still holds the old atlas, so it is replaced before anything is drawn with
    // the new glyph coordinates.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

// Picks the smallest font that is at least as large as asked, since shrinking looks better than
// enlarging. With 18, 27 and 39.6 loaded, 20 uses the 27 font at scale 0.74; 50 exceeds them all
// and enlarges the last by about 1.26. The font list must not be empty.
ImFont* UiRenderer::fontFor(float points, float* scale) const {
    std::size_t i = 0;
    while (i + 1 < fonts_.size() && fontPoints_[i] < points) ++i;
    *scale = points / fontPoints_[i];
    return fonts_[i];
}

void UiRenderer::Draw(engine::Engine& engine) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    fbScale_ = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    // Text follows the window's height: 720 gives 18, while 400 would give 10 and is raised to 11.
    // Rounding means that small resizes, such as 720 to 730, keep the same size and need no new
    // atlas.
    body_ = std::clamp(std::round(static_cast<float>(wh) / 40.0f), 11.0f, 96.0f);
    if (body_ != builtFor_ || fonts_.empty()) {
        rebuildFonts(body_, fbScale_);
        builtFor_ = body_;
    }

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The pointer as our own event handling saw it (SDL's polled state is not there under the
    // offscreen driver, and this keeps ImGui and the engine on the same events).
    const glm::vec2 p = pointer_.uiPointer();
    // The mapper starts at -1 before the first mouse event; -FLT_MAX is ImGui's own value for "no
    // mouse". These fields are set after the backend's NewFrame and before ImGui's, so that this
    // frame works with them.
    io.MousePos = p.x < 0.0f ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(p.x, p.y);
    // Taking the buttons clears the mapper's short-click latch, so this must happen once per
    // frame.
    const auto buttons = const_cast<InputMapper&>(pointer_).TakeUiButtons();
    for (int i = 0; i < 3; ++i) io.MouseDown[i] = buttons[static_cast<std::size_t>(i)];
    ImGui::NewFrame();
    display_ = {io.DisplaySize.x, io.DisplaySize.y};

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // The window is only a canvas: it has no background, cannot be moved or scrolled by the wheel,
    // and stays out of ImGui's own keyboard navigation.
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                                        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::Begin("##c3d_ui", nullptr, kFlags);
    const glm::ivec2 screen{engine.screen().width, engine.screen().height};
    // The hit test uses the engine's pointer position and screen size, and its single result
    // decides for the whole pass which widget may react.
    engine::Widget* top = engine.ui().HitTest(engine.scene(), engine.input().mousePosition(), screen);
    // The new active widget is collected apart from the old one, because drawWidget still compares
    // against last frame's value during the loop. If no item is active, it ends as null.
    nextActive_ = nullptr;
    for (engine::Widget* w : engine.ui().DrawOrder(engine.scene())) drawWidget(*w, top);
    activeWidget_ = nextActive_;
    // The keyboard's focus (Tab): a bright ring round the widget Enter would press.
    if (const engine::Widget* f = engine.ui().Focused(engine.scene())) {
        // The ring scales with the text: at a body of 18 it stands 2.7 outside the widget and is
        // about 2.2 thick. Drawn after the loop, it lies over the widgets.
        const float pad = std::max(2.0f, body_ * 0.15f);
        const ImVec2 fmin(f->rect.x * display_.x - pad, f->rect.y * display_.y - pad);
        const ImVec2 fmax((f->rect.x + f->rect.w) * display_.x + pad, (f->rect.y + f->rect.h) * display_.y + pad);
        ImGui::GetWindowDrawList()->AddRect(fmin, fmax, IM_COL32(120, 230, 255, 255),
                                            std::min((fmax.y - fmin.y) * 0.3f, body_ * 0.6f), 0,
                                            std::max(2.0f, body_ * 0.12f));
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Widget rectangles are fractions of the display, so x 0.25 on a width of 1280 lands at 320.
// Panels and texts are painted straight to the draw list and return early; the other kinds become
// ImGui items and may queue actions.
void UiRenderer::drawWidget(engine::Widget& w, engine::Widget* top) {
    const ImVec2 min(w.rect.x * display_.x, w.rect.y * display_.y);
    const ImVec2 size(w.rect.w * display_.x, w.rect.h * display_.y);
    const ImVec2 max(min.x + size.x, min.y + size.y);
    const float alpha = engine::EffectiveAlpha(w);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const std::uint64_t id = w.gameObject().id();
    // The floor keeps the font size above zero when fontScale is zero or negative.
    const float points = body_ * std::max(0.1f, w.fontScale);

    if (auto* panel = dynamic_cast<engine::Panel*>(&w)) {
        const float rounding = std::min(size.y * 0.5f, body_ * 0.6f);
        dl->AddRectFilled(min, max, toU32(panel->background, alpha), rounding);
        dl->AddRect(min, max, toU32({1.0f, 1.0f, 1.0f, 0.10f}, alpha), rounding, 0, 1.0f);
        if (!panel->title.empty()) {
            float tp = boldPoints_ * w.fontScale * 0.85f;
            ImVec2 ts = bold_->CalcTextSizeA(tp, FLT_MAX, 0.0f, panel->title.c_str());
            const float room = size.x * 0.94f;
            if (ts.x > room && ts.x > 0.0f) {  // a long title shrinks to its card (narrow windows)
                tp *= std::max(0.6f, room / ts.x);
                // Measured again because the centring below needs the width at the reduced size.
                ts = bold_->CalcTextSizeA(tp, FLT_MAX, 0.0f, panel->title.c_str());
            }
            dl->AddText(bold_, tp, ImVec2(min.x + (size.x - ts.x) * 0.5f, min.y + tp * 0.25f),
                        toU32({0.98f, 0.82f, 0.52f, 1.0f}, alpha), panel->title.c_str());
        }
        return;
    }
    if (auto* text = dynamic_cast<engine::Text*>(&w)) {
        if (text->text.empty()) return;
        float scale = 1.0f;
        ImFont* font = fontFor(points, &scale);
        float tp = points;
        ImVec2 ts = font->CalcTextSizeA(tp, FLT_MAX, 0.0f, text->text.c_str());
        if (ts.x > size.x && ts.x > 0.0f) {  // shrink a long label to its rect (phones)
            tp *= std::max(0.6f, size.x / ts.x);
            ts = font->CalcTextSizeA(tp, FLT_MAX, 0.0f, text->text.c_str());
        }
        // AddText would start each line at the same left edge, so centred text with line breaks is
        // drawn line by line instead.
        if (text->align == engine::TextAlign::Center && text->text.find('\n') != std::string::npos) {
            DrawCentredLines(dl, font, tp, text->text, min, size, toU32(text->color, alpha),
                             toU32({0, 0, 0, 0.45f}, alpha * text->color.a));
            return;
        }
        // Left alignment is the default; the two tests below replace it for centred and
        // right-aligned text.
        float x = min.x;
        if (text->align == engine::TextAlign::Center) x = min.x + (size.x - ts.x) * 0.5f;
        if (text->align == engine::TextAlign::Right) x = max.x - ts.x;
        const ImVec2 pos(std::round(x), std::round(min.y + (size.y - ts.y) * 0.5f));
        // The shadow goes first so the text covers it, and it fades with both the widget's and the
        // text's alpha.
        dl->AddText(font, tp, ImVec2(pos.x + 1.0f, pos.y + 1.0f), toU32({0, 0, 0, 0.45f}, alpha * text->color.a),
                    text->text.c_str());
        dl->AddText(font, tp, pos, toU32(text->color, alpha), text->text.c_str());
        return;
    }

    // Interactive widgets.
    const bool usable = w.effectivelyInteractable();
    // Overlapping widgets must not react to the same click, so only the topmost hit gets the
    // pointer. The active widget is let through as well: a slider keeps following a drag after the
    // pointer has left its rectangle.
    const bool takesPointer = w.raycastTarget && engine::InputGroupsAllowRaycasts(w.gameObject()) &&
                              (&w == top || &w == activeWidget_);
    float scale = 1.0f;
    ImFont* font = fontFor(points, &scale);
    // The object's id keeps fixed labels such as "##s" and "##f" distinct between widgets.
    ImGui::PushID(static_cast<int>(id));
    ImGui::PushFont(font);
    ImGui::SetWindowFontScale(scale);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
    // Read after the font and its scale are set, so it is the size the label really has.
    const float fontPx = ImGui::GetFontSize();
    // ImGui derives a control's height from font size plus twice the padding. For a rectangle 40
    // high and a font of 18, the padding is 11, which fills the 40 exactly and centres the text.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(fontPx * 0.4f, std::max(0.0f, (size.y - fontPx) * 0.5f)));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, std::min(size.y * 0.3f, body_ * 0.5f));
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, std::max(8.0f, size.y * 0.55f));
    // Not under the pointer's owner: no input, same look. Not interactable: the disabled look.
    const bool lookDisabled = !usable;
    const bool inputOff = !usable || !takesPointer;
    // BeginDisabled both blocks input and fades. A fade factor of 1 keeps the normal look for a
    // usable widget that the pointer does not belong to.
    if (inputOff && !lookDisabled) ImGui::PushStyleVar(ImGuiStyleVar_DisabledAlpha, 1.0f);
    ImGui::BeginDisabled(inputOff);
    ImGui::SetCursorScreenPos(min);
    engine::Widget* target = &w;
    // Callbacks can add or remove widgets, so they are not run while the draw order is being
    // walked. The pointer and object id stored with each action let ApplyActions check the widget
    // before running it.
    auto queue = [&](std::function<void()> f) { actions_.push_back({target, id, std::move(f)}); };

    if (auto* button = dynamic_cast<engine::Button*>(&w)) {
        // ImGui writes the lines of a label flush left under each other; a label of several
        // lines (a level button's number and title) is drawn here, each line centred.
        const bool lines = button->label.find('\n') != std::string::npos;
        // The part after "##" is not shown but gives the button an id even when its visible label
        // is empty.
        if (ImGui::Button(((lines ? std::string() : button->label) + "##b").c_str(), size))
            queue([button] { button->Click(); });
        if (lines)
            DrawCentredLines(ImGui::GetWindowDrawList(), ImGui::GetFont(), ImGui::GetFontSize(), button->label, min,
                             size, ImGui::GetColorU32(ImGuiCol_Text));
    } else if (auto* slider = dynamic_cast<engine::Slider*>(&w)) {
        ImGui::SetNextItemWidth(size.x);
        // ImGui writes "label: value" in the middle of the track, where the grab covers it at
        // middle values. The track shows nothing; the words go on the half the grab is not on.
        char value[32];
        if (slider->wholeNumbers) std::snprintf(value, sizeof value, "%ld", std::lround(slider->value()));
        else std::snprintf(value, sizeof value, "%.2f", static_cast<double>(slider->value()));
        const std::string words = slider->label.empty() ? std::string(value) : slider->label + ": " + value;
        if (slider->wholeNumbers) {
            // ImGui edits a local copy; the slider itself changes only when the queued action
            // runs.
            int v = static_cast<int>(std::lround(slider->value()));
            if (ImGui::SliderInt("##s", &v, static_cast<int>(std::lround(slider->minValue)),
                                 static_cast<int>(std::lround(slider->maxValue)), ""))
                queue([slider, v] { slider->setValue(static_cast<float>(v)); });
        } else {
            float v = slider->value();
            if (ImGui::SliderFloat("##s", &v, slider->minValue, slider->maxValue, ""))
                queue([slider, v] { slider->setValue(v); });
        }
        const float range = slider->maxValue - slider->minValue;
        // An empty range would divide by zero, so its position counts as 0 and the words go to the
        // right half.
        const float at = range > 0.0f ? (slider->value() - slider->minValue) / range : 0.0f;
        const float pad = fontPx * 0.5f;
        const float half = size.x * 0.5f - pad;
        float tp = ImGui::GetFontSize();
        ImVec2 ts = ImGui::GetFont()->CalcTextSizeA(tp, FLT_MAX, 0.0f, words.c_str());
        if (ts.x > half && ts.x > 0.0f) {  // shrink long words to their half of the track
            tp *= std::max(0.6f, half / ts.x);
            ts = ImGui::GetFont()->CalcTextSizeA(tp, FLT_MAX, 0.0f, words.c_str());
        }
        // On a range of 0 to 10, a value of 8 gives 0.8: the grab is on the right, so the words
        // start at the left edge.
        const float x = at >= 0.5f ? min.x + pad : max.x - pad - ts.x;
        dl->AddText(ImGui::GetFont(), tp, ImVec2(std::round(x), std::round(min.y + (size.y - ts.y) * 0.5f)),
                    ImGui::GetColorU32(usable ? ImGuiCol_Text : ImGuiCol_TextDisabled), words.c_str());
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(&w)) {
        bool on = toggle->isOn();
        if (!toggle->offLabel.empty()) {
            // A two-part switch: the part in force has the button colour, the other the frame's.
            const ImVec2 half(size.x * 0.5f, size.y);
            for (int part = 0; part < 2; ++part) {
                // Part 0 stands for "on" and part 1 for "off", so with the toggle off it is part 1
                // that is lit.
                const bool lit = (part == 0) == on;
                ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(lit ? ImGuiCol_Button : ImGuiCol_FrameBg));
                ImGui::SetCursorScreenPos(ImVec2(min.x + half.x * static_cast<float>(part), min.y));
                const std::string& text = part == 0 ? toggle->label : toggle->offLabel;
                // The part number in the hidden suffix keeps the two ids apart even if both labels
                // read the same.
                if (ImGui::Button((text + "##t" + std::to_string(part)).c_str(), half))
                    queue([toggle, part] { toggle->setIsOn(part == 0); });
                ImGui::PopStyleColor();
            }
        } else if (ImGui::Checkbox((toggle->label + "##t").c_str(), &on)) {
            queue([toggle, on] { toggle->setIsOn(on); });
        }
    } else if (auto* field = dynamic_cast<engine::InputField*>(&w)) {
        ImGui::SetNextItemWidth(size.x);
        // The field's text is copied in each frame, and an edit goes back through the queue.
        std::string buffer = field->text();
        if (ImGui::InputTextWithHint("##f", field->placeholder.c_str(), &buffer))
            queue([field, buffer] { field->setText(buffer); });
        // Queued after any text change from the same frame, so EndEdit runs with the final text
        // already set.
        if (ImGui::IsItemDeactivated()) queue([field] { field->EndEdit(); });
    }
    if (ImGui::IsItemActive()) nextActive_ = &w;

    // The pushes are undone here; the conditional style value was pushed last and must come off
    // before the other four, under the same condition.
    ImGui::EndDisabled();
    if (inputOff && !lookDisabled) ImGui::PopStyleVar();
    ImGui::PopStyleVar(4);
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
    ImGui::PopID();
}

void UiRenderer::ApplyActions(engine::Engine& engine) {
    if (actions_.empty()) return;
    std::vector<Action> pending;
    // Swapping first leaves actions_ empty, so anything queued while listeners run would wait for
    // the next call instead of disturbing this loop.
    pending.swap(actions_);
    for (const Action& a : pending) {
        // A listener of an earlier action may have removed this widget: look it up again.
        bool live = false;
        for (engine::GameObject* o : engine.scene().objects()) {
            // Both the object id and the component's address must match. The address alone could
            // belong to a new widget placed in freed memory.
            if (o->id() != a.objectId || o->removed()) continue;
            for (const auto& c : o->components())
                if (c.get() == static_cast<const engine::Component*>(a.widget)) live = true;
        }
        // The stored callback holds a raw widget pointer, so it runs only once the lookup has
        // found that widget in the scene.
        if (live) a.run();
    }
}

}  // namespace c3d::desktop
