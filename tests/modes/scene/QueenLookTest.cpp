// A man renamed to a queen is drawn crowned from the frame of the rename on, and a man is never
// drawn crowned: the look follows the name the rules read.
#include "engine/Visuals.h"
#include "modes/AivsAi.h"
#include "presentation/PieceLook.h"
#include "scenes/SceneSlots.h"
#include "ModeFixture.h"

namespace c3d::test {
namespace {

using QueenLookTest = ModeFixture;

std::string MeshOf(engine::GameObject* piece) {
    auto* mesh = piece ? piece->GetComponent<engine::MeshRenderer>() : nullptr;
    return mesh ? mesh->mesh : "(none)";
}

TEST_F(QueenLookTest, TheTrialsPromotionIsDrawnCrownedInTheSameFrame) {
    // White's only man on (6,6) reaches row 7 with its first move and is renamed there.
    scenes::TrialsScene parts;
    Load(scenes::kTrials, std::string(scenes::kTrialsName), [&](engine::Scene& s) {
        parts = scenes::BuildTrialsScene(s, scenes::kTrials, Pieces("w@6,6 b@0,0 b@0,2"));
    });
    engine::GameObject* man = PieceOn(6, 6);
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(MeshOf(man), kManMesh);
    engine->Frame(kFrame);  // White's move: (6,6) to row 7
    ASSERT_EQ(man->transform().position().z, 7.0f) << "the fixture expects White's man on row 7";
    ASSERT_EQ(man->name(), "WhiteQueen");
    EXPECT_EQ(MeshOf(man), kQueenMesh) << "what is drawn at the end of this frame";
    for (engine::GameObject* black : scene().FindGameObjectsWithTag("BlackPawn"))
        EXPECT_EQ(MeshOf(black), kManMesh) << "men stay men";
}

TEST_F(QueenLookTest, EveryPieceKindOfAPlaySceneHasItsLook) {
    Load(scenes::kAI, std::string(scenes::kAIName),
         [&](engine::Scene& s) { scenes::BuildAiScene(s, Pieces("w@0,0 b@7,7 WQ@2,2 BQ@5,5")); });
    Frames(1);
    EXPECT_EQ(MeshOf(PieceOn(0, 0)), kManMesh);
    EXPECT_EQ(MeshOf(PieceOn(7, 7)), kManMesh);
    EXPECT_EQ(MeshOf(PieceOn(2, 2)), kQueenMesh);
    EXPECT_EQ(MeshOf(PieceOn(5, 5)), kQueenMesh);
    // And back: a queen renamed to a man (as a scene may do) loses the crown.
    PieceOn(2, 2)->setName("WhitePawn");
    Frames(1);
    EXPECT_EQ(MeshOf(PieceOn(2, 2)), kManMesh);
}

TEST_F(QueenLookTest, TheStandardStartsMenAreDrawnAsMen) {
    Load(scenes::kAI, std::string(scenes::kAIName), [&](engine::Scene& s) { scenes::BuildAiScene(s); });
    Frames(1);
    int men = 0;
    for (const char* tag : {"WhitePawn", "BlackPawn"})
        for (engine::GameObject* piece : scene().FindGameObjectsWithTag(tag)) {
            EXPECT_EQ(MeshOf(piece), kManMesh);
            ++men;
        }
    EXPECT_EQ(men, 24);
    // GameBoard's men are placed at the first frame; they are looked after as well.
    engine::GameObject* man = PieceOn(2, 2);
    ASSERT_NE(man, nullptr);
    man->setName("WhiteQueen");
    Frames(1);
    EXPECT_EQ(MeshOf(man), kQueenMesh);
}

}  // namespace
}  // namespace c3d::test
