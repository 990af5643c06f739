/*
 * Replaces the builder of a registered checkers slot with one that starts from chosen pieces. The
 * text form is parsed first and then takes the same path as a ready list. Both functions return an
 * empty string on success and a message on failure, in which case the registry is left as it was.
 */
#include "scenes/StartPositions.h"

#include <functional>

#include "engine/SceneRegistry.h"
#include "scenes/ModeScenes.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneSlots.h"

namespace c3d::scenes {

namespace {

using PlayBuilder = std::function<void(engine::Scene&, const PlaySceneOptions&)>;

// The slots whose scene is a checkers play scene, with their builders.
PlayBuilder PlaySceneBuilder(int slot) {
    // A slot not listed here yields an empty function, which the callers test to refuse it.
    switch (slot) {
        case kLocal: return [](engine::Scene& s, const PlaySceneOptions& o) { BuildLocalScene(s, o); };
        case kAI: return [](engine::Scene& s, const PlaySceneOptions& o) { BuildAiScene(s, o); };
        case kTrials: return [](engine::Scene& s, const PlaySceneOptions& o) { BuildTrialsScene(s, kTrials, o); };
        default: return {};
    }
}

}  // namespace

bool IsCheckersPlaySlot(int slot) { return static_cast<bool>(PlaySceneBuilder(slot)); }

std::string RegisterWithPieces(engine::SceneRegistry& registry, int slot, const std::string& pieces) {
    const auto parsed = ParsePieces(pieces);
    if (!parsed)
        return "cannot read the pieces '" + pieces + "' (write them as w@C,R b@C,R WQ@C,R BQ@C,R, C and R 0 to 7)";
    // The empty side to move leaves that choice to the scene's builder.
    return RegisterWithPosition(registry, slot, *parsed, {});
}

std::string RegisterWithPosition(engine::SceneRegistry& registry, int slot, const std::vector<PieceSpec>& pieces,
                                 const std::string& sideToMove) {
    const engine::SceneEntry* entry = registry.Get(slot);
    PlayBuilder build = PlaySceneBuilder(slot);
    // The slot must already be registered, because its name is taken from the existing entry.
    if (!entry || !build) return "slot " + std::to_string(slot) + " holds no checkers play scene";
    PlaySceneOptions options;
    options.pieces = pieces;
    options.sideToMove = sideToMove;
    // Copied before Register replaces the entry it comes from.
    const std::string name = entry->name;
    // Builder and options are captured by value, as the scene is built after this function has
    // returned.
    registry.Register(slot, name, [build, options](engine::Scene& s) { build(s, options); });
    return {};
}

}  // namespace c3d::scenes
