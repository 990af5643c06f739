/*
 * Builds a small playable showcase: camera, light, board, pieces, a path line, particles and a
 * panel. Taps go to DemoPiece, which raises its piece and places the two marker objects. All
 * pieces share those markers, so a piece being lifted first has every other one put down. The
 * panel's button reaches the pieces by searching the scene, while its slider writes into
 * DemoBrightness on the camera, which applies the value when the picture is rendered.
 */
#include "scenes/DemoScene.h"

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ImageEffect.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"

namespace c3d::scenes {

namespace {

// Squares are one unit wide with their centres on whole coordinates 0 to 7, which puts the middle
// at 3.5.
constexpr glm::vec3 kBoardCentre{3.5f, 0.0f, 3.5f};
constexpr glm::vec4 kWhite{0.92f, 0.89f, 0.80f, 1.0f};
constexpr glm::vec4 kBlack{0.16f, 0.14f, 0.13f, 1.0f};
constexpr glm::vec4 kMarker{0.25f, 0.85f, 0.35f, 0.55f};
constexpr float kManHeight = 0.35f;  // the game's man height; the disc rests on the board there
constexpr float kLift = 0.45f;

// Multiplies the camera's picture by `brightness` (the slider sets it).
class DemoBrightness final : public engine::Component {
public:
    // 1.0 leaves the picture as it is; the slider moves it between 0.5 and 1.5.
    float brightness = 1.0f;

protected:
    // The value is copied into the material on each call, so a slider change needs no other
    // notification to show up.
    void onRenderImage(engine::ImageEffectContext& context) override {
        material_.SetFloat("_Brightness", brightness);
        context.Blit(&material_);
    }

private:
    engine::Material material_{"Brightness", {}};
};

// A tap lifts the piece and shows markers on the two squares ahead of it; another tap puts it
// back. Markers are the scene's two marker objects, moved and shown.
class DemoPiece final : public engine::Component {
public:
    // Not owned. Each piece has its own list, but the lists point at the same two objects.
    std::vector<engine::GameObject*> markers;
    int forward = 1;  // +1 for White (towards row 7), -1 for Black
    bool lifted = false;

    // Does nothing on a piece that is not lifted, so it can be called on all of them. The early
    // return also keeps resting pieces from hiding markers that another piece, or the scene's
    // start, put up.
    void PutDown() {
        if (!lifted) return;
        lifted = false;
        transform().localPosition.y = kManHeight;
        for (engine::GameObject* m : markers) m->SetActive(false);
    }

protected:
    void onPointerDown(const engine::PointerEvent&) override {
        if (lifted) {
            PutDown();
        } else {
            // Must run before the markers are placed: a lifted piece hides the shared markers as
            // it goes down. This piece is in the search too, but its flag is still false, so the
            // call on it has no effect.
            for (DemoPiece* other : scene().FindObjectsOfType<DemoPiece>()) other->PutDown();
            lifted = true;
            glm::vec3 p = transform().localPosition;
            transform().localPosition.y = kManHeight + kLift;
            // The first marker goes one column lower, the second one column higher, and any
            // further entries are ignored.
            for (std::size_t i = 0; i < markers.size() && i < 2; ++i) {
                const float dx = i == 0 ? -1.0f : 1.0f;
                markers[i]->transform().localPosition = {p.x + dx, 0.26f, p.z + static_cast<float>(forward)};
                // A piece in column 0 gets -1 and 1, so only its second marker shows. The column
                // alone is tested; the pieces BuildDemoScene() places all have a row ahead of them
                // on the board.
                markers[i]->SetActive(p.x + dx >= 0.0f && p.x + dx <= 7.0f);
            }
        }
        engine().audio().Play({"move"}, 1.0f);
    }
};

// The tag follows the colour only: a white queen is named "WhiteQueen" but still tagged
// "WhitePawn".
engine::GameObject& addPiece(engine::Scene& scene, bool white, bool queen, int column, int row,
                             const std::vector<engine::GameObject*>& markers) {
    const std::string name = std::string(white ? "White" : "Black") + (queen ? "Queen" : "Pawn");
    engine::GameObject& piece = scene.CreateObject(name, white ? "WhitePawn" : "BlackPawn");
    piece.transform().localPosition = {static_cast<float>(column), kManHeight, static_cast<float>(row)};
    piece.transform().localScale = glm::vec3(0.82f);
    auto& mesh = piece.AddComponent<engine::MeshRenderer>();
    mesh.mesh = queen ? "crowned_disc" : "disc";
    mesh.color = white ? kWhite : kBlack;
    auto& box = piece.AddComponent<engine::BoxCollider>();
    // The disc hangs below its origin, so the box is shifted down: before scaling it spans -0.24
    // to 0.06 in height.
    box.center = {0.0f, -0.09f, 0.0f};
    box.size = {0.9f, 0.3f, 0.9f};
    auto& tap = piece.AddComponent<DemoPiece>();
    tap.markers = markers;
    tap.forward = white ? 1 : -1;
    return piece;
}

// Gives each widget an object of its own. W must be a component with rect and sortOrder fields; a
// null parent puts the object at the top level.
template <class W>
W& addWidget(engine::Scene& scene, const std::string& name, engine::GameObject* parent, engine::UiRect rect,
             int sortOrder) {
    engine::GameObject& o = scene.CreateObject(name, std::string(engine::GameObject::kUntagged), parent);
    W& w = o.AddComponent<W>();
    w.rect = rect;
    w.sortOrder = sortOrder;
    return w;
}

}  // namespace

// Expects a scene without these objects. The markers have to be created before the pieces, because
// addPiece() copies the list of pointers into each one.
void BuildDemoScene(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("Main Camera", "MainCamera");
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 56.0f;  // the whole board with its frame, on a 16:9 screen
    cam.clearColor = {0.16f, 0.20f, 0.27f, 1.0f};
    camera.transform().localPosition = {3.5f, 7.5f, -3.5f};
    // Comes after the position is set, since the direction to the board is worked out from where
    // the camera stands.
    camera.transform().LookAt(kBoardCentre);
    auto& brightness = camera.AddComponent<DemoBrightness>();

    engine::GameObject& light = scene.CreateObject("Directional Light");
    auto& sun = light.AddComponent<engine::DirectionalLight>();
    sun.direction = {-0.45f, -1.0f, 0.35f};
    sun.color = {1.0f, 0.96f, 0.90f};

    engine::GameObject& board = scene.CreateObject("Board");
    board.transform().localPosition = kBoardCentre;
    board.AddComponent<engine::MeshRenderer>().mesh = "board";

    // Two move markers, hidden until a piece is lifted.
    std::vector<engine::GameObject*> markers;
    // Exactly two, matching the two squares a lifted piece points to.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& m = scene.CreateObject("Marker" + std::to_string(i), "Quad");
        m.transform().localScale = {0.9f, 1.0f, 0.9f};
        auto& mr = m.AddComponent<engine::MeshRenderer>();
        mr.mesh = "quad";
        mr.color = kMarker;
        mr.castShadows = false;
        m.SetActive(false);
        markers.push_back(&m);
    }

    // A mid-game position: men on squares whose column and row have equal parity.
    struct Spot { bool white; bool queen; int c; int r; };
    const Spot spots[] = {
        {true, false, 0, 0}, {true, false, 2, 0}, {true, false, 4, 0}, {true, false, 6, 0},
        {true, false, 1, 1}, {true, false, 5, 1}, {true, false, 7, 1}, {true, false, 0, 2},
        {true, false, 4, 2}, {true, false, 6, 2}, {true, false, 3, 3}, {true, true, 5, 5},
        {false, false, 1, 7}, {false, false, 3, 7}, {false, false, 5, 7}, {false, false, 7, 7},
        {false, false, 0, 6}, {false, false, 2, 6}, {false, false, 6, 6}, {false, false, 1, 5},
        {false, false, 7, 5}, {false, false, 2, 4}, {false, true, 6, 4},
    };
    for (const Spot& s : spots) addPiece(scene, s.white, s.queen, s.c, s.r, markers);

    // One marker shown from the start: where the man on (3, 3) could go.
    markers[0]->transform().localPosition = {4.0f, 0.26f, 4.0f};
    // No piece counts as lifted yet, so this marker belongs to none of them. It stays, even when
    // the button is pressed, until the first lift moves it.
    markers[0]->SetActive(true);

    // A capture path: the man on (3, 3) over (2, 4) to (1, 5)... drawn as the game draws moves.
    engine::GameObject& path = scene.CreateObject("MovePath");
    auto& line = path.AddComponent<engine::LineRenderer>();
    // The middle point is higher, 0.75 against 0.45 at the ends, so the line rises over the black
    // man on (2, 4).
    line.positions = {{3.0f, 0.45f, 3.0f}, {2.0f, 0.75f, 4.0f}, {1.0f, 0.45f, 5.0f}};
    line.startWidth = line.endWidth = 0.08f;
    line.color = {0.95f, 0.45f, 0.15f, 1.0f};

    engine::GameObject& confetti = scene.CreateObject("WhiteParticles");
    confetti.transform().localPosition = {5.0f, 0.8f, 5.0f};
    auto& emitter = confetti.AddComponent<engine::ParticleEmitter>();
    // With a lifetime of 2.5 seconds, this rate settles at about 160 × 2.5 = 400 live particles.
    emitter.rate = 160.0f;
    emitter.speed = 3.5f;
    emitter.lifetime = 2.5f;
    emitter.size = 0.09f;
    emitter.colors = {{1.0f, 0.85f, 0.2f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.3f, 0.9f, 0.4f, 1.0f}, {0.9f, 0.3f, 0.35f, 1.0f}};
    emitter.emitting = true;

    // The panel: a title, a status line, a button that puts every piece down, a brightness slider.
    auto& panel = addWidget<engine::Panel>(scene, "DemoPanel", nullptr, {0.02f, 0.03f, 0.24f, 0.30f}, 1);
    panel.title = "Checkers 3D";
    // The parent groups the widgets, but their rects are not relative to it. The panel spans x
    // from 0.02 to 0.26, and the status line's 0.03 to 0.25 falls inside that in the same screen
    // fractions. Sort order 2 puts them above the panel's 1.
    engine::GameObject* panelObject = &panel.gameObject();
    auto& status = addWidget<engine::Text>(scene, "Status", panelObject, {0.03f, 0.09f, 0.22f, 0.05f}, 2);
    status.text = "White to move";
    status.fontScale = 1.1f;
    auto& reset = addWidget<engine::Button>(scene, "ResetButton", panelObject, {0.04f, 0.16f, 0.20f, 0.06f}, 2);
    reset.label = "Put pieces down";
    // Pieces are looked up at click time, so the listener holds no piece pointers. It does hold
    // the scene by reference, which must outlive the button.
    reset.AddListener([&scene] {
        for (DemoPiece* p : scene.FindObjectsOfType<DemoPiece>()) p->PutDown();
        scene.engine().audio().Play({"click"}, 1.0f);
    });
    auto& slider = addWidget<engine::Slider>(scene, "BrightnessSlider", panelObject, {0.04f, 0.24f, 0.20f, 0.05f}, 2);
    slider.label = "Brightness";
    slider.minValue = 0.5f;
    slider.maxValue = 1.5f;
    // Matches DemoBrightness's own starting value, so the slider and the picture agree before
    // anyone touches it.
    slider.setValueWithoutNotify(1.0f);
    // Holds a reference to the camera's component, so the camera must stay as long as the slider
    // can be moved.
    slider.onValueChanged.push_back([&brightness](float v) { brightness.brightness = v; });

    // Top level rather than under the panel, so hiding the panel would leave the hint in place.
    auto& hint = addWidget<engine::Text>(scene, "Hint", nullptr, {0.30f, 0.93f, 0.40f, 0.05f}, 1);
    hint.text = "Tap a piece to lift it";
    hint.color = {1.0f, 1.0f, 1.0f, 0.8f};
}

}  // namespace c3d::scenes
