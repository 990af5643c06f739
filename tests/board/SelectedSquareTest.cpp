// The selected man's square is highlighted exactly while its markers are shown.
#include "BoardFixture.h"
#include "engine/Visuals.h"

namespace c3d::test {
namespace {

using SelectedSquareTest = BoardFixture;

// The highlight object is in the scene even when nothing is selected. Whether it shows is told by
// the renderer's visible flag, not by the object being there.
engine::MeshRenderer& Highlight(engine::Scene& scene) {
    engine::GameObject* object = scene.Find("SelectedSquare");
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<engine::MeshRenderer>();
}

TEST_F(SelectedSquareTest, FollowsTheSelectedManWhileItsMarkersAreShown) {
    Start("w@2,2 w@0,0 b@7,7");
    EXPECT_FALSE(Highlight(scene()).visible) << "nothing selected yet";

    Select(2, 2);
    // The highlight is brought up to date by the frame, so each check runs one frame after the
    // selection or the markers change.
    Frames(1);
    ASSERT_TRUE(Highlight(scene()).visible);
    const glm::vec3 at = scene().Find("SelectedSquare")->transform().position();
    EXPECT_EQ(engine::RoundToInt(at.x), 2);
    EXPECT_EQ(engine::RoundToInt(at.z), 2);
    EXPECT_LT(at.y, Board::kMarkerHeight) << "drawn under the markers' height";

    Select(0, 0);
    Frames(1);
    EXPECT_EQ(engine::RoundToInt(scene().Find("SelectedSquare")->transform().position().x), 0);

    Game::DestroyQuads(scene());
    Frames(1);
    EXPECT_FALSE(Highlight(scene()).visible) << "no markers, no highlight";
}

// The highlight depends on markers, not on selection alone: the queen is selected, but as it gets
// no markers its square stays plain.
TEST_F(SelectedSquareTest, AQueenWithoutMarkersIsNotHighlighted) {
    Start("WQ@3,3 b@7,7");
    Select(3, 3);
    Frames(1);
    EXPECT_FALSE(Highlight(scene()).visible);
}

// Without a collider, a tap reaches the piece or marker instead of the highlight. Without the
// marker tag, marker searches and DestroyQuads pass over it.
TEST_F(SelectedSquareTest, IsNeverPickedNorTakenForAMarker) {
    Start("w@2,2 b@7,7");
    Select(2, 2);
    Frames(1);
    engine::GameObject* object = scene().Find("SelectedSquare");
    EXPECT_EQ(object->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(object->tag(), engine::GameObject::kUntagged);
}

}  // namespace
}  // namespace c3d::test
