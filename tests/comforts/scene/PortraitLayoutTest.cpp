// The play scene's widgets on a phone held upright (390x844): none over the board, none over
// another, buttons a finger's height; back in landscape every widget is where it was.
#include <map>

#include <gtest/gtest.h>

#include "ComfortsFixture.h"
#include "engine/Camera.h"
#include "engine/Ui.h"
#include "scenes/PlayComforts.h"
#include "scenes/PlayScene.h"

namespace c3d::test {
namespace {

// Widget rects are fractions of the screen, so this size turns them into pixels: on 844 pixels of
// height, a button's rect must be at least about 0.0521 high to reach the 44 pixels asked for
// below.
constexpr glm::ivec2 kPhone{390, 844};
constexpr glm::ivec2 kLandscape{1280, 720};

// The margin has to be crossed on all four sides. A box ending at 0.5 and one starting at 0.5 fail
// 0.5001 < 0.5, so neighbours that merely touch pass.
bool Overlap(engine::UiRect a, engine::UiRect b) {
    constexpr float e = 1e-4f;  // touching edges are no overlap
    return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}
// Also used to compare rects: std::to_string prints six decimals, so two rects count as equal when
// they agree to that precision, and float noise below it does not fail a test.
std::string Show(engine::UiRect r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
           std::to_string(r.h) + "}";
}

// The widget on the nearest enclosing object, if any (its box).
const engine::Widget* Enclosing(const engine::Widget& w) {
    // The walk starts at the parent, so a widget is never its own box, and parents without a
    // widget are stepped over.
    for (engine::Transform* t = w.gameObject().transform().parent(); t; t = t->parent())
        if (const auto* p = t->gameObject().GetComponent<engine::Widget>()) return p;
    return nullptr;
}

class PortraitLayout : public ComfortsFixture, public ::testing::WithParamInterface<Mode> {
protected:
    // The frames after the change give the layout time to follow the new size; rects read before
    // them could still belong to the old one.
    void Resize(glm::ivec2 size) {
        engine->screen().width = size.x;
        engine->screen().height = size.y;
        Frames(2);
    }
    // Where the board and its frame show, in the UI's units (top-left origin).
    engine::UiRect BoardOnScreen() {
        engine::Camera* camera = engine->mainCamera();
        EXPECT_NE(camera, nullptr);
        // Inverted limits, so the first projected corner replaces both.
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (float x : {-1.1f, 8.1f})
            for (float z : {-1.1f, 8.1f})
                for (float y : {-0.3f, 0.4f}) {
                    const glm::vec3 s = camera->WorldToScreenPoint({x, y, z});
                    // Screen points count y from the bottom and the UI from the top, hence the
                    // flip: a point at the full height becomes 0.
                    const glm::vec2 ui{s.x / static_cast<float>(engine->screen().width),
                                       1.0f - s.y / static_cast<float>(engine->screen().height)};
                    lo = glm::min(lo, ui);
                    hi = glm::max(hi, ui);
                }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // Keyed by widget pointer, so two snapshots can be compared only while the same scene stays
    // loaded.
    std::map<const engine::Widget*, engine::UiRect> Rects() {
        std::map<const engine::Widget*, engine::UiRect> out;
        for (engine::Widget* w : scene().FindObjectsOfType<engine::Widget>(true)) out[w] = w->rect;
        return out;
    }
};

TEST_P(PortraitLayout, NothingCoversTheBoardOrAnotherWidgetOnAPhone) {
    // Resized before loading, so the scene is built upright; the rotation test below loads first
    // and resizes afterwards.
    Resize(kPhone);
    LoadMode(GetParam());
    Frames(2);
    const engine::UiRect board = BoardOnScreen();
    EXPECT_GT(board.w, 0.6f) << "the board spans most of the width upright " << Show(board);
    std::vector<engine::Widget*> shown = engine->ui().DrawOrder(scene());
    // A nearly empty list would let the loop below pass without checking much.
    ASSERT_GT(shown.size(), 15u);
    for (const engine::Widget* w : shown) {
        const std::string& name = w->gameObject().name();
        const engine::UiRect r = w->rect;
        EXPECT_FALSE(Overlap(r, board)) << name << " " << Show(r) << " covers the board " << Show(board);
        EXPECT_GE(r.x, 0.0f) << name;
        EXPECT_GE(r.y, 0.0f) << name;
        EXPECT_LE(r.x + r.w, 1.0001f) << name << " is cut off at the right";
        EXPECT_LE(r.y + r.h, 1.0001f) << name << " is cut off at the bottom";
        if (dynamic_cast<const engine::Button*>(w)) {
            EXPECT_GE(r.h * static_cast<float>(kPhone.y), 44.0f) << name << " is too low for a finger";
        }
        if (const engine::Widget* box = Enclosing(*w)) {
            const engine::UiRect b = box->rect;
            EXPECT_TRUE(r.x >= b.x - 1e-4f && r.y >= b.y - 1e-4f && r.x + r.w <= b.x + b.w + 1e-4f &&
                        r.y + r.h <= b.y + b.h + 1e-4f)
                << name << " " << Show(r) << " leaves its box " << Show(b);
        }
        // Two widgets with the same enclosing box (or none) must not overlap.
        for (const engine::Widget* o : shown) {
            // The pointer order skips the widget itself and takes each pair once. A label and the
            // box around it overlap by design, so only widgets at the same level are compared.
            if (o <= w || Enclosing(*o) != Enclosing(*w)) continue;
            EXPECT_FALSE(Overlap(r, o->rect)) << name << " " << Show(r) << " overlaps " << o->gameObject().name()
                                              << " " << Show(o->rect);
        }
    }
}

TEST_P(PortraitLayout, LandscapeRectsStayAsTheyWereAfterARotation) {
    LoadMode(GetParam());
    Frames(1);
    const auto before = Rects();
    // The landscape layout is the one the game always had.
    const auto* undo = scene().Find("Undo")->GetComponent<engine::Widget>();
    EXPECT_EQ(Show(undo->rect), Show(scenes::kUndoRect));
    Resize(kPhone);
    // Without this the round trip would also pass if the layout ignored the screen size.
    EXPECT_NE(Show(undo->rect), Show(scenes::kUndoRect)) << "the phone upright has its own layout";
    Resize(kLandscape);
    const auto after = Rects();
    // Equal sizes rule out added widgets, and at() throws if one from the first snapshot is gone.
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [w, r] : before)
        EXPECT_EQ(Show(after.at(w)), Show(r)) << w->gameObject().name();
}

// The lambda puts the mode's name in the test's name in place of an index.
INSTANTIATE_TEST_SUITE_P(Modes, PortraitLayout, ::testing::Values(Mode::AI, Mode::Local),
                         [](const ::testing::TestParamInfo<Mode>& p) { return p.param == Mode::AI ? "AI" : "Local"; });

}  // namespace
}  // namespace c3d::test
