// The front end drawing real frames under the offscreen driver: screenshots of the demo scene,
// a tap on a piece, UI taps that must not reach the scene, sliders, image effects, hiding.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <stb_image.h>

#include "GlTestSupport.h"
#include "desktop/DesktopApp.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ImageEffect.h"
#include "engine/Physics.h"
#include "engine/Ui.h"
#include "engine/Visuals.h"
#include "render/Renderer.h"
#include "scenes/SceneSlots.h"
#include "scenes/SceneTable.h"

using namespace c3d::desktop;
using namespace c3d::desktop::testing;

namespace {

// The temporary folder is shared with every other test run on the machine: the process id keeps
// two runs from writing and reading one another's pictures.
std::string tempPng(const std::string& name) {
    return (std::filesystem::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name)).string();
}

// Returns void because ASSERT_TRUE leaves the function it stands in with a plain return.
void loadDemo(engine::Engine& engine) {
    c3d::scenes::RegisterAll(engine.registry());
    ASSERT_TRUE(engine.LoadSceneNow(c3d::scenes::kDemo));
}

// Gives the suite its own name. The inherited SetUp picks the offscreen video and dummy audio
// drivers before each test.
class RenderTest : public GlTest {};

// Goes through RunDesktop as a player's start would, then decodes the saved PNG and sorts the
// pixels of its middle by colour. Counting kinds of pixels instead of comparing with a stored
// picture leaves room for small differences between drivers.
TEST_F(RenderTest, DemoScreenshotIsABoardNotABlank) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no video driver here";
    engine::Engine engine;
    loadDemo(engine);
    DesktopOptions options;
    options.frames = 20;
    // A fixed step makes the picture independent of the machine's speed: 20 frames are always a
    // third of a second of game time.
    options.fixedFrameTime = 1.0f / 60.0f;
    options.vsync = false;
    options.screenshotPath = tempPng("demo.png");
    // A picture left from before must not pass for the one this run writes.
    std::filesystem::remove(options.screenshotPath);
    ASSERT_EQ(RunDesktop(engine, options), 0);
    int w = 0, h = 0, n = 0;
    // The 4 asks for four channels whatever the file holds, which is why the loop steps 4 bytes a
    // pixel; n gets the file's own count and is not used.
    stbi_uc* pixels = stbi_load(options.screenshotPath.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << options.screenshotPath;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // The board region (middle of the picture): many colours, dark squares, light squares and
    // near-white men.
    std::set<int> colours;
    int dark = 0, light = 0, white = 0;
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            const stbi_uc* p = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
            // Keeps the top five bits of each channel, so nearly equal shades count as one colour:
            // 255, 128, 8 gives 31, 16, 1, packed as 32257.
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            const int luma = (3 * p[0] + 6 * p[1] + p[2]) / 10;
            // Red must exceed blue so that neutral greys and black do not count as wood. For
            // example 80, 50, 30 has luma (240 + 300 + 30) / 10 = 57 and counts as dark.
            if (p[0] > p[2] + 20 && luma < 90) ++dark;
            // 230, 200, 150 has luma 204 and 80 more red than blue, so it is a light square. The
            // white test wants a difference under 40, so no pixel counts as both.
            if (p[0] > p[2] + 40 && luma > 170) ++light;
            if (luma > 200 && std::abs(p[0] - p[2]) < 40) ++white;
        }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 200u);
    // The same region as the loops cover: 640 * 360 = 230400 pixels, so each kind of square needs
    // over 23040 and the men over 2304.
    const int area = (w / 2) * (h / 2);
    EXPECT_GT(dark, area / 10) << "dark squares";
    EXPECT_GT(light, area / 10) << "light squares";
    EXPECT_GT(white, area / 100) << "white men";
}

TEST_F(RenderTest, TapOnAPieceLiftsItAndChangesThePicture) {
    engine::Engine engine;
    loadDemo(engine);
    C3D_OPEN_OR_SKIP(session, engine, 1280, 720);
    engine.scene().Find("WhiteParticles")->SetActive(false);  // keep the picture still
    Step(*session, 3);
    // Step presents between its frames but not after the last, so Capture reads that picture
    // before Present swaps it away. The same order holds wherever a picture is taken here.
    const Image before = session->Capture();
    session->Present();
    Step(*session, 2);
    // The control: two frames later with no input. Without it, a scene that moves by itself could
    // pass for the effect of the tap.
    const Image still = session->Capture();
    session->Present();

    engine::GameObject* piece = nullptr;
    // Several men share the tag, so the one to tap is picked by its exact resting place.
    for (engine::GameObject* o : engine.scene().FindGameObjectsWithTag("WhitePawn"))
        if (o->transform().position() == glm::vec3(3.0f, 0.35f, 3.0f)) piece = o;
    ASSERT_NE(piece, nullptr);
    const glm::vec3 at = engine.mainCamera()->WorldToScreenPoint({3.0f, 0.3f, 3.0f});
    // The projected point counts from the bottom and SDL's from the top. ToWindow only turns y
    // round, which is right while a window unit is one pixel.
    Tap(*session, ToWindow(engine, at));
    Step(*session, 2);
    EXPECT_GT(piece->transform().position().y, 0.5f) << "the tapped piece is lifted";
    const Image after = session->Capture();
    WritePng(after, tempPng("demo_after_tap.png"));
    session->Present();

    // Counts pixels where at least one channel differs by more than 24, so slight shading noise is
    // ignored. The channels are widened to int first so that a difference can go below zero before
    // abs.
    auto differing = [&](const Image& a, const Image& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (glm::any(glm::greaterThan(glm::abs(glm::ivec4(a.at(x, y)) - glm::ivec4(b.at(x, y))), glm::ivec4(24))))
                    ++n;
        return n;
    };
    // Both limits are out of 1280 * 720 = 921600 pixels.
    EXPECT_LT(differing(before, still), 50) << "without a tap the picture stays";
    EXPECT_GT(differing(before, after), 2000) << "the lifted piece and its markers show";
}

// Counts pointer presses that reach its object.
class PressProbe final : public engine::Component {
public:
    int presses = 0;

protected:
    void onPointerDown(const engine::PointerEvent&) override { ++presses; }
};

// A box filling the middle of the view, with a button over its centre.
struct ButtonOverCollider {
    // The scene owns the probe and the button; these pointers are good only while their objects
    // live there.
    PressProbe* probe;
    engine::Button* button;
    int clicks = 0;
    explicit ButtonOverCollider(engine::Scene& scene) {
        engine::GameObject& cam = scene.CreateObject("Main Camera", "MainCamera");
        cam.AddComponent<engine::Camera>();
        cam.transform().localPosition = {0.0f, 0.0f, 5.0f};
        engine::GameObject& box = scene.CreateObject("Box");
        box.transform().localScale = glm::vec3(2.0f);
        box.AddComponent<engine::MeshRenderer>().color = {0.8f, 0.2f, 0.2f, 1.0f};
        box.AddComponent<engine::BoxCollider>();
        probe = &box.AddComponent<PressProbe>();
        button = &scene.CreateObject("Button").AddComponent<engine::Button>();
        // The rectangle is in fractions of the screen, so 0.45 plus half of 0.1 puts the button's
        // middle at the centre at any window size.
        button->rect = {0.45f, 0.45f, 0.1f, 0.1f};
        button->label = "OK";
        // The listener keeps this object's address, so the struct must not be copied or moved, and
        // must outlive the last tap.
        button->AddListener([this] { ++clicks; });
    }
};

// No session is opened: taps go straight into the engine's input queue, so this checks the
// engine's own routing, without ImGui.
TEST(UiRouting, HeadlessTapOnAButtonDoesNotReachTheColliderBehind) {
    engine::Engine engine;
    ButtonOverCollider s(engine.scene());
    auto tap = [&](glm::vec2 p) {
        engine.input().queuePointerPosition(p);
        engine.input().queueButtonDown(0);
        // The press and the release get a frame each, so the scene sees the button go down and
        // then up.
        engine.Frame(0.02f);
        engine.input().queueButtonUp(0);
        engine.Frame(0.02f);
    };
    tap({640.0f, 360.0f});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.probe->presses, 0);
    // 0.41 * 1280 is about 525, left of the button's edge at 0.45 * 1280 = 576 but still on the
    // box. It proves that the probe can count at all, so the 0 above means something.
    tap({0.41f * 1280.0f, 360.0f});  // on the box, beside the button
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.probe->presses, 1);
}

TEST_F(RenderTest, ImGuiTapOnAButtonDoesNotReachTheColliderBehind) {
    engine::Engine engine;
    ButtonOverCollider s(engine.scene());
    C3D_OPEN_OR_SKIP(session, engine, 640, 360);
    // ImGui finds what lies under the pointer from windows it has already laid out, so the widgets
    // must have been drawn before the first tap.
    Step(*session, 2);
    session->Present();
    Tap(*session, {320, 180});
    EXPECT_EQ(s.clicks, 1) << "ImGui clicked the button";
    EXPECT_EQ(s.probe->presses, 0) << "the box behind never saw the press";
    // About 262 across, while the button starts at 0.45 * 640 = 288.
    Tap(*session, {static_cast<int>(0.41f * 640), 180});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.probe->presses, 1) << "beside the button the box is tapped";

    // A button that is not interactable neither clicks nor lets the press through.
    s.button->interactable = false;
    // Both counts stay at 1 from the taps before: the disabled button still covers the box.
    Tap(*session, {320, 180});
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.probe->presses, 1);
}

TEST_F(RenderTest, ImGuiOnlyLetsTheTopmostWidgetTakeTheTap) {
    engine::Engine engine;
    ButtonOverCollider s(engine.scene());
    // A panel drawn over the button that takes pointers: the button must not click.
    auto& cover = engine.scene().CreateObject("Cover").AddComponent<engine::Panel>();
    // Spans 0.4 to 0.6 both ways, so it hides the whole button, which spans 0.45 to 0.55.
    cover.rect = {0.4f, 0.4f, 0.2f, 0.2f};
    cover.sortOrder = 5;
    C3D_OPEN_OR_SKIP(session, engine, 640, 360);
    Step(*session, 2);
    session->Present();
    Tap(*session, {320, 180});
    // Both stay at 0 because the panel swallows the press: it reaches neither the button below nor
    // the box in the scene.
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(s.probe->presses, 0);
}

TEST_F(RenderTest, SliderAndToggleFollowTheirImGuiControls) {
    engine::Engine engine;
    engine.scene().CreateObject("Main Camera", "MainCamera").AddComponent<engine::Camera>();
    auto& slider = engine.scene().CreateObject("Slider").AddComponent<engine::Slider>();
    slider.rect = {0.1f, 0.1f, 0.6f, 0.1f};
    slider.minValue = 0.0f;
    slider.maxValue = 10.0f;
    // Lies outside the slider's range of 0 to 10, so a listener that was never called cannot match
    // the value by chance.
    float heard = -1.0f;
    slider.onValueChanged.push_back([&](float v) { heard = v; });
    auto& toggle = engine.scene().CreateObject("Toggle").AddComponent<engine::Toggle>();
    toggle.rect = {0.1f, 0.5f, 0.3f, 0.1f};
    toggle.label = "Sound";
    C3D_OPEN_OR_SKIP(session, engine, 640, 360);
    Step(*session, 2);
    session->Present();
    // Three quarters along the slider: 0.1 + 0.6 * 0.75 = 0.55 of the width, about pixel 352, at
    // half its height. That stands for 7.5 of 10; the tolerance is there because ImGui's handle
    // has a width of its own, so the ends of its travel lie inside the frame.
    Tap(*session, {static_cast<int>((0.1f + 0.6f * 0.75f) * 640), static_cast<int>(0.15f * 360)});
    EXPECT_NEAR(slider.value(), 7.5f, 0.8f);
    EXPECT_EQ(heard, slider.value()) << "listeners hear the new value";
    Tap(*session, {static_cast<int>(0.12f * 640), static_cast<int>(0.55f * 360)});
    EXPECT_TRUE(toggle.isOn());
}

// Multiplies the picture through the renderer's "Brightness" shader (or another name).
class Effect final : public engine::Component {
public:
    // The test changes the shader name here between cases, and the next frame picks it up.
    engine::Material material{"Brightness", {}};
    float factor = 1.0f;

protected:
    void onRenderImage(engine::ImageEffectContext& context) override {
        // Set again for each picture, so a new factor takes effect without any other call.
        material.SetFloat("_Brightness", factor);
        context.Blit(&material);
    }
};

// Factors up to 2 blend in place, others go through the shader; 1 and unknown shaders are no
// pass at all and leave the picture as it is.
TEST_F(RenderTest, BrightnessPassScalesThePictureAndUnknownShadersCopy) {
    engine::Engine engine;
    engine::GameObject& cam = engine.scene().CreateObject("Main Camera", "MainCamera");
    // A dark background leaves room to brighten: 0.2 * 2.5 = 0.5 is still below 1. Clipped pixels
    // would spoil the measured ratio.
    cam.AddComponent<engine::Camera>().clearColor = {0.2f, 0.2f, 0.2f, 1.0f};
    cam.transform().localPosition = {0.0f, 0.0f, 4.0f};
    engine.scene().CreateObject("Box").AddComponent<engine::MeshRenderer>().color = {0.3f, 0.3f, 0.3f, 1.0f};
    Effect& effect = cam.AddComponent<Effect>();
    C3D_OPEN_OR_SKIP(session, engine, 320, 180);
    auto luma = [&] {
        Step(*session);
        const double l = MeanLuma(session->Capture());
        session->Present();
        return l;
    };
    // The picture without the effect is the measure for every case, so it has to be taken before
    // the effect is turned on.
    effect.setEnabled(false);
    const double plain = luma();
    effect.setEnabled(true);
    struct Case {
        const char* shader;
        float factor;
        double ratio;
        int passes;
    };
    // Shader, factor, expected brightness against the plain picture, and expected number of
    // passes.
    const Case cases[] = {{"Brightness", 0.5f, 0.5, 1}, {"Brightness", 1.5f, 1.5, 1}, {"Brightness", 2.5f, 2.5, 1},
                          {"Brightness", 0.0f, 0.0, 1}, {"Brightness", 1.0f, 1.0, 0}, {"NoSuchShader", 0.5f, 1.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + " " + std::to_string(c.factor));
        effect.material.shader = c.shader;
        effect.factor = c.factor;
        EXPECT_NEAR(luma() / plain, c.ratio, 0.05);
        // The ratio alone cannot tell a skipped pass from one that copies the picture unchanged;
        // the pass count can.
        EXPECT_EQ(session->renderer().lastFrame().effectPasses, c.passes);
    }
}

TEST_F(RenderTest, HiddenAndRemovedObjectsAreNotDrawn) {
    engine::Engine engine;
    engine::GameObject& cam = engine.scene().CreateObject("Main Camera", "MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().localPosition = {0.0f, 0.0f, 4.0f};
    engine::GameObject& box = engine.scene().CreateObject("Box");
    auto& mesh = box.AddComponent<engine::MeshRenderer>();
    mesh.color = {1.0f, 0.0f, 0.0f, 1.0f};
    C3D_OPEN_OR_SKIP(session, engine, 320, 180);
    // Counts clearly red pixels in one new frame. The bounds are loose because lighting darkens
    // the pure red of the box.
    auto redPixels = [&] {
        Step(*session);
        const Image img = session->Capture();
        session->Present();
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const auto p = img.at(x, y);
                if (p.r > 120 && p.g < 60 && p.b < 60) ++n;
            }
        return n;
    };
    // Shows first that the box can be seen and counted; otherwise the zeros below would prove
    // nothing.
    EXPECT_GT(redPixels(), 1000);
    box.SetActive(false);
    EXPECT_EQ(redPixels(), 0);
    // Switched back on before the mesh is hidden, so the next 0 comes from the visible flag alone.
    box.SetActive(true);
    mesh.visible = false;
    EXPECT_EQ(redPixels(), 0);
    mesh.visible = true;
    EXPECT_GT(redPixels(), 1000);
    // From here on box and mesh refer to destroyed objects and must not be used; only the picture
    // is checked.
    engine.scene().DestroyImmediate(box);
    EXPECT_EQ(redPixels(), 0);
}

// Opaque closed meshes are drawn with back faces culled; a mirroring scale turns their winding
// round on screen. A cube is its own mirror image, so mirrored or not the picture is the same
// (culling the wrong side would show the lit far faces' insides instead).
TEST_F(RenderTest, MirroredObjectsStillShowTheirOutside) {
    engine::Engine engine;
    engine::GameObject& cam = engine.scene().CreateObject("Main Camera", "MainCamera");
    cam.AddComponent<engine::Camera>();
    // Looks down from a corner, so the top and two sides show and a wrongly culled face has a
    // place to be noticed.
    cam.transform().localPosition = {2.0f, 2.5f, 3.0f};
    cam.transform().LookAt({0.0f, 0.0f, 0.0f});
    engine::GameObject& box = engine.scene().CreateObject("Box");
    box.AddComponent<engine::MeshRenderer>().color = {0.9f, 0.5f, 0.3f, 1.0f};
    C3D_OPEN_OR_SKIP(session, engine, 320, 180);
    auto picture = [&] {
        Step(*session);
        Image img = session->Capture();
        session->Present();
        return img;
    };
    const Image plain = picture();
    // One negative factor makes the transform a mirror; two would amount to a rotation and leave
    // the winding alone.
    box.transform().localScale = {-1.0f, 1.0f, 1.0f};
    const Image mirrored = picture();
    int differing = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x)
            if (glm::any(glm::greaterThan(glm::abs(glm::ivec4(plain.at(x, y)) - glm::ivec4(mirrored.at(x, y))),
                                          glm::ivec4(8))))
                ++differing;
    // The two pictures alone could agree while both were wrong, so this limit is joined by the
    // brightness check on the top face below.
    EXPECT_LT(differing, 100);
    // And both show the sunlit top, not the shaded inside of the bottom.
    const glm::vec3 top = engine.mainCamera()->WorldToScreenPoint({0.0f, 0.5f, 0.0f});
    for (const Image* img : {&plain, &mirrored}) {
        // Image rows count from the top and screen points from the bottom: in a picture 180 high,
        // a point at 100 is in row 180 - 1 - 100 = 79.
        const auto p = img->at(static_cast<int>(top.x), img->height - 1 - static_cast<int>(top.y));
        EXPECT_GT(0.3 * p.r + 0.59 * p.g + 0.11 * p.b, 130.0);
    }
}

// A multisampled picture reads back with its smooth edges: a flat white ribbon across a dark
// background has in-between pixels along its slanted sides only when the samples are resolved.
TEST_F(RenderTest, MultisampledCaptureKeepsSmoothEdges) {
    engine::Engine engine;
    engine::GameObject& cam = engine.scene().CreateObject("Main Camera", "MainCamera");
    cam.AddComponent<engine::Camera>().clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    cam.transform().localPosition = {0.0f, 0.0f, 5.0f};
    auto& line = engine.scene().CreateObject("Line").AddComponent<engine::LineRenderer>();
    line.positions = {{-2.0f, -1.0f, 0.0f}, {2.0f, 1.3f, 0.0f}};
    line.startWidth = line.endWidth = 0.4f;
    line.color = {1.0f, 1.0f, 1.0f, 1.0f};
    // Opens a session of its own for each sample count, as that is fixed when the window is made,
    // and closes it on return. Negative results are not counts: -1 means no session, -2 that
    // multisampling was asked for but not given.
    auto inBetween = [&](int samples) {
        SessionOptions o;
        o.width = 320;
        o.height = 180;
        o.vsync = false;
        o.audio = false;
        o.msaaSamples = samples;
        o.msaaOnSoftware = true;
        auto session = DesktopSession::Open(engine, o, &error_);
        if (!session) return -1;
        if (samples > 0 && session->window().msaaSamples() == 0) return -2;
        Step(*session);
        const Image img = session->Capture();
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const auto p = img.at(x, y);
                // Plain background is near 0 and plain ribbon near 255, so only pixels that blend
                // the two fall between these bounds.
                if (p.r > 60 && p.r < 200) ++n;
            }
        return n;
    };
    const int aliased = inBetween(0);
    // Has to come before the comparison: -1 would pass the "less than 20" check below and hide
    // that nothing was drawn.
    if (aliased == -1) GTEST_SKIP() << "no GL context here: " << error_;
    const int smooth = inBetween(4);
    if (smooth == -2) GTEST_SKIP() << "no multisampling here";
    // The run without samples is the control: it shows that the in-between pixels of the other run
    // come from multisampling and not from the ribbon itself.
    EXPECT_LT(aliased, 20) << aliased;
    EXPECT_GT(smooth, 100);
}

// The picture is drawn at a size other than the engine's, so the screen size has to change for it
// and be put back, while game time stands still.
TEST_F(RenderTest, RenderScreenshotWritesTheAskedSizeWithoutRunningAFrame) {
    engine::Engine engine;
    loadDemo(engine);
    const std::string path = tempPng("still.png");
    std::filesystem::remove(path);
    const auto frames = engine.time().frameCount;
    if (!RenderScreenshot(engine, path, 320, 200)) GTEST_SKIP() << "no GL context here";
    int w = 0, h = 0, n = 0;
    // Reads only the size from the file's header, so there are no pixels to free.
    ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &n));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(engine.time().frameCount, frames);
    EXPECT_EQ(engine.screen().width, 1280) << "the engine's screen is given back";
}

TEST_F(RenderTest, NoVideoDriverIsExitCodeOneNotACrash) {
    // Overrides the driver SetUp chose. SetUp sets it again before the next test of this suite, so
    // the change does not spread there.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    engine::Engine engine;
    EXPECT_FALSE(DisplayAvailable());
    DesktopOptions options;
    options.frames = 1;
    // A failed start comes back as an exit code, and RenderScreenshot below reports the same
    // failure as false; neither may throw or abort.
    EXPECT_EQ(RunDesktop(engine, options), 1);
    EXPECT_FALSE(RenderScreenshot(engine, tempPng("none.png"), 64, 64));
}

}  // namespace

namespace {

// Reads the renderer's own record of its last frame, since a needless redraw of the shadow map
// would not show in the picture.
TEST_F(RenderTest, ShadowMapIsRedrawnOnlyWhenACasterMoves) {
    engine::Engine engine;
    engine::GameObject& cam = engine.scene().CreateObject("Main Camera", "MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().localPosition = {0.0f, 3.0f, 6.0f};
    cam.transform().LookAt({0.0f, 0.0f, 0.0f});
    engine.scene().CreateObject("Floor").AddComponent<engine::MeshRenderer>().mesh = "quad";
    engine::GameObject& piece = engine.scene().CreateObject("Piece");
    piece.AddComponent<engine::MeshRenderer>().mesh = "disc";
    piece.transform().localPosition = {0.0f, 0.5f, 0.0f};
    C3D_OPEN_OR_SKIP(session, engine, 320, 180);
    Step(*session);
    // No map exists yet in the first frame, so it must be drawn even though nothing has moved.
    EXPECT_TRUE(session->renderer().lastFrame().shadowRedrawn);
    Step(*session);
    EXPECT_FALSE(session->renderer().lastFrame().shadowRedrawn) << "nothing moved";
    const double stillLuma = MeanLuma(session->Capture());
    // A small move: enough to require a new map, but it hardly changes the mean brightness, which
    // the last check relies on.
    piece.transform().localPosition.x = 0.3f;
    Step(*session);
    EXPECT_TRUE(session->renderer().lastFrame().shadowRedrawn) << "a caster moved";
    // A second frame at the new place, so the picture measured next is one where nothing has moved
    // since the frame before.
    Step(*session);
    EXPECT_NEAR(MeanLuma(session->Capture()), stillLuma, 5.0) << "the kept map still shades the picture";
}

}  // namespace
