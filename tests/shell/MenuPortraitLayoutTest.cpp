// The main menu on a phone held upright (390x844): its widgets in a column that fits the screen,
// none over another, buttons a finger's height, the spinning pieces clear of the buttons; back
// in landscape every widget is where it was.
#include <map>
#include <string>

#include "ShellFixture.h"
#include "engine/Camera.h"
#include "engine/Ui.h"
#include "scenes/ShellScenes.h"

namespace c3d::test {
namespace {

constexpr glm::ivec2 kPhone{390, 844};
constexpr glm::ivec2 kLandscape{1280, 720};

bool Overlap(engine::UiRect a, engine::UiRect b) {
    constexpr float e = 1e-4f;  // touching edges are no overlap
    return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}
std::string Show(engine::UiRect r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
           std::to_string(r.h) + "}";
}
// The widget on the nearest enclosing object, if any (its box).
const engine::Widget* Enclosing(const engine::Widget& w) {
    for (engine::Transform* t = w.gameObject().transform().parent(); t; t = t->parent())
        if (const auto* p = t->gameObject().GetComponent<engine::Widget>()) return p;
    return nullptr;
}

bool Inside(engine::UiRect in, engine::UiRect out) {
    constexpr float e = 1e-4f;
    return in.x >= out.x - e && in.y >= out.y - e && in.x + in.w <= out.x + out.w + e && in.y + in.h <= out.y + out.h + e;
}
// A card (a panel) drawn behind a widget that lies wholly on it: the menu's cards are siblings
// of their content.
bool CardBehind(const engine::Widget& card, const engine::Widget& content) {
    return dynamic_cast<const engine::Panel*>(&card) && Inside(content.rect, card.rect);
}

class MenuPortrait : public ShellFixture {
protected:
    void Resize(glm::ivec2 size) {
        engine->screen().width = size.x;
        engine->screen().height = size.y;
        Frames(2);
    }
    std::map<const engine::Widget*, engine::UiRect> Rects() {
        std::map<const engine::Widget*, engine::UiRect> out;
        for (engine::Widget* w : scene().FindObjectsOfType<engine::Widget>(true)) out[w] = w->rect;
        return out;
    }
    // Where a 3D object's centre shows, in the UI's units (top-left origin).
    glm::vec2 OnScreen(const std::string& name) {
        engine::GameObject* o = scene().Find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        const glm::vec3 s = engine->mainCamera()->WorldToScreenPoint(o->transform().position());
        return {s.x / static_cast<float>(engine->screen().width), 1.0f - s.y / static_cast<float>(engine->screen().height)};
    }
};

TEST_F(MenuPortrait, TheHomePanelFitsAPhoneWithNothingOverAnother) {
    Resize(kPhone);
    Load(scenes::kMainMenu);
    Frames(3);
    std::vector<engine::Widget*> shown = engine->ui().DrawOrder(scene());
    ASSERT_GT(shown.size(), 10u);
    int buttons = 0;
    for (const engine::Widget* w : shown) {
        const std::string& name = w->gameObject().name();
        const engine::UiRect r = w->rect;
        EXPECT_GE(r.x, 0.0f) << name;
        EXPECT_GE(r.y, 0.0f) << name;
        EXPECT_LE(r.x + r.w, 1.0001f) << name << " is cut off at the right";
        EXPECT_LE(r.y + r.h, 1.0001f) << name << " is cut off at the bottom";
        if (dynamic_cast<const engine::Button*>(w) || dynamic_cast<const engine::Toggle*>(w)) {
            ++buttons;
            EXPECT_GE(r.h * static_cast<float>(kPhone.y), 44.0f) << name << " is too low for a finger";
        }
        if (const engine::Widget* box = Enclosing(*w)) {
            const engine::UiRect b = box->rect;
            EXPECT_TRUE(r.x >= b.x - 1e-4f && r.y >= b.y - 1e-4f && r.x + r.w <= b.x + b.w + 1e-4f &&
                        r.y + r.h <= b.y + b.h + 1e-4f)
                << name << " " << Show(r) << " leaves its box " << Show(b);
        }
        for (const engine::Widget* o : shown) {
            if (o <= w || Enclosing(*o) != Enclosing(*w)) continue;
            if (CardBehind(*w, *o) || CardBehind(*o, *w)) continue;
            EXPECT_FALSE(Overlap(r, o->rect)) << name << " " << Show(r) << " overlaps " << o->gameObject().name()
                                              << " " << Show(o->rect);
        }
    }
    EXPECT_GE(buttons, 8);
    // The modes take the screen's width, one under the other.
    const auto* computer = Widget<engine::Button>("PlayComputer");
    ASSERT_NE(computer, nullptr);
    EXPECT_GE(computer->rect.w, 0.85f) << Show(computer->rect);
    // The spinning pieces stand on the screen, clear of every shown widget but the full-screen ones.
    for (const char* piece : {"SpinningMan", "SpinningQueen"}) {
        const glm::vec2 at = OnScreen(piece);
        EXPECT_TRUE(at.x > 0.05f && at.x < 0.95f && at.y > 0.05f && at.y < 0.95f) << piece << " at " << at.x << "," << at.y;
        for (const engine::Widget* w : shown) {
            const engine::UiRect r = w->rect;
            if (r.w >= 0.999f && r.h >= 0.999f) continue;
            if (w->gameObject().name() == "Title") continue;  // the words end left of the pieces
            EXPECT_FALSE(at.x > r.x && at.x < r.x + r.w && at.y > r.y && at.y < r.y + r.h)
                << piece << " behind " << w->gameObject().name() << " " << Show(r);
        }
    }
}

TEST_F(MenuPortrait, LandscapeRectsAndPiecesStayAsTheyWereAfterARotation) {
    Resize(kLandscape);
    Load(scenes::kMainMenu);
    Frames(2);
    const auto before = Rects();
    const glm::vec2 man = OnScreen("SpinningMan");
    const auto* computer = Widget<engine::Button>("PlayComputer");
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(Show(computer->rect), Show({0.06f, 0.26f, 0.30f, 0.068f})) << "the landscape column";
    Resize(kPhone);
    EXPECT_NE(Show(computer->rect), Show({0.06f, 0.26f, 0.30f, 0.068f})) << "the phone upright has its own layout";
    Resize(kLandscape);
    const auto after = Rects();
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [w, r] : before) EXPECT_EQ(Show(after.at(w)), Show(r)) << w->gameObject().name();
    const glm::vec2 back = OnScreen("SpinningMan");
    EXPECT_NEAR(back.x, man.x, 1e-3f);
    EXPECT_NEAR(back.y, man.y, 1e-3f);
    EXPECT_NEAR(man.x, 0.62f, 0.01f);
}

}  // namespace
}  // namespace c3d::test
