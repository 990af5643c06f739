#pragma once
// Holds the side to move for the whole run and keeps the board's capture flag fresh while
// White is to move. It decides nothing about turns: the mode controllers (and the side-choice
// screens) write s_player.
//
// Debug keys, tested every frame while held: "d" sets SiVsSi, "k" logs "kill = True/False",
// "p" logs "player = <side>", "r" clears the board's capture flag. They are on in debug builds
// (NDEBUG not defined) and off in release builds unless a caller sets debugKeys.
#include <string>

#include "engine/Component.h"

namespace engine {
class Scene;
}

namespace c3d {

class Board;
class SyncingVars;

#ifdef NDEBUG
inline constexpr bool kDebugKeysByDefault = false;
#else
inline constexpr bool kDebugKeysByDefault = true;
#endif

class Game final : public engine::Component {
public:
    static inline std::string s_player = "White";  // survives scene loads; never reset here

    Board* b_Board = nullptr;                // the board on the same object, taken at the first frame
    SyncingVars* c_SyncingVars = nullptr;    // not set and not used
    bool temp = true;                        // cleared after the first capture refresh
    bool SiVsSi = true;                      // set by the debug key "d"; nothing reads it
    bool debugKeys = kDebugKeysByDefault;    // whether the debug keys are read

    // Physics step after a tap on a piece: when the selected piece belongs to the side to move,
    // removes all markers and shows its markers (a queen passes but gets none). Otherwise the
    // old markers stay.
    void CheckActivePawn();
    // Removes every object tagged "Quad" at once (the move markers), so a search in the same
    // frame no longer finds them. The marker template is untagged outside highlighting.
    static void DestroyQuads(engine::Scene& scene);
    void Fixkill();                 // the board's capture flag = false
    void PlaySiGame() {}            // called from the user interface; does nothing

protected:
    void start() override;   // takes the Board on the same object
    void update() override;  // capture refresh, then the debug keys
};

}  // namespace c3d
