#pragma once
// Four-in-a-row against the computer: a person plays one colour, the computer the other and
// chooses its column with the fast exact search (AdvisorSearch.h) on a board that tells the two
// apart (its own disks Orange, the person's Yellow; it maximizes), as many plies deep as the
// strength the player picks (1 to 7).
//
// The search runs on its own worker thread as soon as it is the computer's turn, so the frame
// loop never waits; the first frame after it finished drops the disk through the game's own
// drop (the advisor then runs on the new position as after any disk). A restart, or a change
// of who plays what, drops a search still running. Taps are ignored on the computer's turns
// (GameController::computerPlayer).
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Component.h"

namespace c3d::minigames {

class GameController;
class SearchWorker;
struct SearchRequest;

class ComputerOpponent final : public engine::Component {
public:
    static constexpr int kMinStrength = 1;
    static constexpr int kMaxStrength = 7;

    GameController* controller = nullptr;  // set in the scene
    int strength = 5;                      // plies the computer looks ahead
    int threads = 0;                       // threads over the top columns (0: a share of the cores)

    ComputerOpponent();
    ~ComputerOpponent() override;

    // Two people (off) or a person against the computer (on); the computer plays player 2
    // (Blue, second) unless it plays Red. Takes effect at once: a search running is dropped.
    void Play(bool againstComputer, bool computerPlaysRed);
    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] bool computerPlaysRed() const { return computerPlaysRed_; }
    [[nodiscard]] int computerPlayer() const;
    // The computer's turn and its search not yet answered.
    [[nodiscard]] bool thinking() const { return pending_.has_value(); }
    // Milliseconds from the moment the computer's turn began to its disk, for the last answer.
    [[nodiscard]] double lastAnswerMilliseconds() const { return lastAnswerMs_; }
    // The board the computer searches for the controller's current position.
    [[nodiscard]] SearchRequest RequestFor(const GameController& game) const;

protected:
    void update() override;
    void onDestroy() override;

private:
    struct Pending {
        std::uint64_t game = 0;
        int disks = 0;
        double askedAt = 0.0;  // steady clock, milliseconds
    };
    void cancel();

    std::unique_ptr<SearchWorker> worker_;
    std::optional<Pending> pending_;
    bool playing_ = false;
    bool computerPlaysRed_ = false;
    double lastAnswerMs_ = 0.0;
};

}  // namespace c3d::minigames
