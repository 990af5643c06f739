#pragma once
// The user-interface widget model. Widgets are components on scene objects; a panel is shown
// or hidden with SetActive on its object, and a widget is visible while its object is active in
// the hierarchy. The desktop port draws the model with ImGui and feeds interaction back
// (Click, setValue, …); headless runs get the same interaction from the engine's own pointer
// routing. A pointer press that lands on a visible widget that is a pointer target goes to the
// UI and never reaches the scene behind it.
//
// Layout: `rect` is in normalized screen units with the origin at the TOP-left corner
// (x right, y down, 1 = full width/height), the way UI layouts are usually written.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct UiRect {
    float x = 0.0f, y = 0.0f, w = 0.1f, h = 0.05f;
    [[nodiscard]] bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    [[nodiscard]] glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

enum class TextAlign { Left, Center, Right };

class Widget : public Component {
public:
    UiRect rect;
    bool raycastTarget = true;  // takes pointer presses (and hides them from the scene)
    bool interactable = true;
    int sortOrder = 0;          // higher draws on top and is hit first; ties: later created
    float fontScale = 1.0f;     // 1 = the theme's body size
    // Where the widget sits on a screen taller than wide (a phone held upright). Unset: the
    // same rect in both. When set, the UI system switches `rect` between this and the rect the
    // widget had when first laid out in landscape, each frame, as the screen's shape changes.
    std::optional<UiRect> portraitRect;
    std::optional<UiRect> landscapeRect;  // remembered by the UI system; not set by callers
    bool portraitShown = false;           // rect is portraitRect now (set by the UI system)
    // Interactable itself and not switched off by an enclosing input group.
    [[nodiscard]] bool effectivelyInteractable() const;
    [[nodiscard]] bool visible() const { return isActiveAndEnabled(); }
};

class Panel final : public Widget {
public:
    glm::vec4 background{0.08f, 0.09f, 0.12f, 0.85f};
    std::string title;  // drawn as a header when not empty
};

class Text final : public Widget {
public:
    Text() { raycastTarget = false; }
    std::string text;
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
};

class Button final : public Widget {
public:
    std::string label;
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    // Runs the listeners when the button is visible and interactable.
    void Click();
};

class Slider final : public Widget {
public:
    std::string label;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    [[nodiscard]] float value() const { return value_; }
    // Clamps (and rounds for whole numbers); listeners run when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    std::vector<std::function<void(float)>> onValueChanged;

private:
    float normalize(float v) const;
    float value_ = 0.0f;
};

class Toggle final : public Widget {
public:
    std::string label;
    // When set, the toggle is drawn as a switch of two parts side by side, `label` (on, left)
    // and `offLabel` (off, right), the part in force lit; a press on a part selects it.
    // Otherwise: a check box and its label, and a press flips it.
    std::string offLabel;
    [[nodiscard]] bool isSwitch() const { return !offLabel.empty(); }
    // The part a switch press at x (normalized screen units) selects: on for the left half.
    [[nodiscard]] bool switchPartAt(float x) const { return x < rect.x + rect.w * 0.5f; }
    [[nodiscard]] bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }
    std::vector<std::function<void(bool)>> onValueChanged;

private:
    bool isOn_ = false;
};

class InputField final : public Widget {
public:
    std::string placeholder;
    int characterLimit = 24;
    [[nodiscard]] const std::string& text() const { return text_; }
    // Keeps at most characterLimit characters (whole UTF-8 sequences); listeners run on change.
    void setText(std::string value);
    void setTextWithoutNotify(std::string value);
    void EndEdit();
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

private:
    std::string text_;
};

// Switches interaction and pointer blocking for every widget below its object.
class InputGroup final : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    float alpha = 1.0f;
};

// The input groups on an object and its ancestors, as widgets below them see them: every group
// lets pointers through to the widgets / allows interaction, and the product of their alphas.
[[nodiscard]] bool InputGroupsAllowRaycasts(const GameObject& object);
[[nodiscard]] bool InputGroupsAllowInteraction(const GameObject& object);
[[nodiscard]] float InputGroupsAlpha(const GameObject& object);
// How opaque a widget draws: its input groups' alpha (widgets have no alpha of their own).
[[nodiscard]] inline float EffectiveAlpha(const Widget& widget) { return InputGroupsAlpha(widget.gameObject()); }

// `r` given in the frame `from` (both normalized screen rects), placed the same way in `to`.
[[nodiscard]] UiRect MapRect(UiRect r, UiRect from, UiRect to);
// Gives `widget` the portrait rect `to` and every widget below its object the portrait rect
// that keeps its place inside it (children mapped from the widget's landscape rect).
void SetPortraitRectWithChildren(Widget& widget, UiRect to);

// Pointer routing over the widget model (owned by the Engine).
class UiSystem {
public:
    // When the port handles widget interaction itself (ImGui), the engine only decides whether a
    // press belongs to the UI; otherwise it also clicks, slides and toggles (headless).
    bool portHandlesInteraction = false;

    // The topmost visible pointer-target widget under a screen point (pixels, bottom-left).
    [[nodiscard]] Widget* HitTest(const class Scene& scene, glm::vec2 screenPoint, glm::ivec2 screenSize) const;
    // Puts every widget with a portrait rect at its portrait or landscape rect for a screen of
    // this size (portrait: height > width). Called at the start of each frame and before drawing.
    static void ApplyLayout(const class Scene& scene, glm::ivec2 screenSize);
    [[nodiscard]] static bool IsPortrait(glm::ivec2 screenSize) { return screenSize.y > screenSize.x; }
    // Called at the start of each frame after input is latched.
    void Route(class Scene& scene, class Input& input, glm::ivec2 screenSize);
    // Every visible widget in drawing order (bottom first).
    [[nodiscard]] std::vector<Widget*> DrawOrder(const class Scene& scene) const;

    // Keyboard focus, for playing without a pointer: Tab moves it to the next button or toggle
    // that a tap could press now (shown, interactable, not covered), in reading order (rows by
    // their tops to a hundredth of the screen, top to bottom, then left to right), Shift+Tab to
    // the one before; Enter or Space presses the focused one and the game does not see that key.
    // A pointer press, an arrow key or Escape ends the focus, and so does the widget going away.
    // Called at the start of each frame after Route.
    void RouteKeys(class Scene& scene, class Input& input, glm::ivec2 screenSize);
    // The focused widget, or null.
    [[nodiscard]] Widget* Focused(const class Scene& scene) const;

private:
    std::uint64_t focusedObject_ = 0;  // object id of the focused widget, 0 for none
    Widget* pressed_ = nullptr;
    std::uint64_t pressedObject_ = 0;
};

}  // namespace engine
