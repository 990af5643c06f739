// A man renamed to a queen is drawn with the crown in the very next picture: the pixels round
// the piece change, and nothing else on the board does.
#include "GlTestSupport.h"
#include "desktop/DesktopApp.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "scenes/ModeScenes.h"
#include "scenes/SceneSlots.h"

using namespace c3d::desktop;
using namespace c3d::desktop::testing;

namespace {

class QueenRenderTest : public GlTest {};

TEST_F(QueenRenderTest, ARenamedManIsDrawnCrownedInTheNextPicture) {
    engine::Engine engine;
    engine.registry().Register(c3d::scenes::kAI, "AI", [](engine::Scene& s) {
        c3d::scenes::PlaySceneOptions options;
        options.pieces = c3d::scenes::ParsePieces("w@3,3 b@0,6 b@7,7");
        c3d::scenes::BuildAiScene(s, options);
    });
    ASSERT_TRUE(engine.LoadSceneNow(c3d::scenes::kAI));
    C3D_OPEN_OR_SKIP(session, engine, 640, 360);
    Step(*session, 3);
    const Image man = session->Capture();
    session->Present();

    engine::GameObject* piece = nullptr;
    for (engine::GameObject* o : engine.scene().FindGameObjectsWithTag("WhitePawn")) piece = o;
    ASSERT_NE(piece, nullptr);
    piece->setName("WhiteQueen");
    Step(*session, 1);
    const Image queen = session->Capture();
    session->Present();

    // Where the piece appears on the screen (bottom-left pixels) and how far from it a pixel lies.
    const glm::vec3 at = engine.mainCamera()->WorldToScreenPoint(piece->transform().position());
    int nearChanged = 0;
    int farChanged = 0;
    for (int y = 0; y < man.height; ++y)
        for (int x = 0; x < man.width; ++x) {
            const glm::ivec4 d = glm::abs(glm::ivec4(man.at(x, y)) - glm::ivec4(queen.at(x, y)));
            if (!glm::any(glm::greaterThan(d, glm::ivec4(24)))) continue;
            // Image rows run from the top; the engine's screen points from the bottom.
            const float dx = static_cast<float>(x) - at.x;
            const float dy = static_cast<float>(man.height - 1 - y) - at.y;
            if (dx * dx + dy * dy < 60.0f * 60.0f) ++nearChanged;
            else ++farChanged;
        }
    EXPECT_GT(nearChanged, 80) << "the crown shows on the renamed piece";
    EXPECT_LT(farChanged, 20) << "nothing else changes";
}

}  // namespace
