// The fast advisor against the literal search: on boards of random games every top line, the
// move and the score must be the same.
//   - the advisor's own boards (every disk Orange), depths 1 to 5, and depth 7;
//   - the computer opponent's boards (the two players' disks in two colours), both sides to
//     move, also minimizing at the top, depths 1 to 4;
//   - boards the game never makes (gaps in columns, lines already there, full columns), where
//     the literal rules are easy to get wrong.
// C3D_ADVISOR_DIFF_SCALE multiplies the number of boards (default 1).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "minigames/AdvisorSearch.h"
#include "minigames/GameController.h"
#include "minigames/RandomGames.h"
#include "minigames/ShownBoard.h"

namespace c3d::minigames {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr double kSanitizerShare = 0.1;
#else
constexpr double kSanitizerShare = 1.0;
#endif

std::size_t Scaled(std::size_t n) {
    double scale = kSanitizerShare;
    if (const char* text = std::getenv("C3D_ADVISOR_DIFF_SCALE")) scale = std::strtod(text, nullptr);
    return std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(n) * scale));
}

void ExpectSame(const SearchRequest& request, FastAdvisor& fast, int threads = 1) {
    const AdvisorResult expected = LiteralSearch(request);
    const AdvisorResult actual = fast.Search(request, threads);
    const std::string where = request.board.ToString() + (request.maximize ? " max " : " min ") +
                              (request.colour == Mycell::Orange ? "Orange" : "Yellow") + " depth " +
                              std::to_string(request.depth);
    ASSERT_FALSE(actual.cancelled) << where;
    ASSERT_EQ(actual.top.size(), expected.top.size()) << where;
    for (std::size_t i = 0; i < expected.top.size(); ++i) {
        ASSERT_EQ(actual.top[i].column, expected.top[i].column) << where << " line " << i;
        ASSERT_EQ(actual.top[i].score, expected.top[i].score) << where << " column " << expected.top[i].column;
    }
    ASSERT_EQ(actual.move, expected.move) << where;
    ASSERT_EQ(actual.score, expected.score) << where;
}

// The advisor's boards at one depth; each test is one depth so that ctest runs them side by side.
class AdvisorBoards : public ::testing::TestWithParam<int> {};

TEST_P(AdvisorBoards, FastAdvisorWritesTheLiteralLines) {
    const int depth = GetParam();
    // Deeper searches take longer: fewer boards there.
    const std::size_t count = Scaled(depth <= 3 ? 400 : depth == 4 ? 120 : 16);
    const std::vector<MirrorBoard> boards = SearchableMirrorBoards(count, 1000 + static_cast<std::uint64_t>(depth));
    ASSERT_EQ(boards.size(), count);
    FastAdvisor fast;
    for (const MirrorBoard& board : boards) ExpectSame({board, true, Mycell::Orange, depth}, fast);
}

INSTANTIATE_TEST_SUITE_P(Depths, AdvisorBoards, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& depth) { return "depth" + std::to_string(depth.param); });

// Depth 7. On the advisor's own boards the literal search takes seconds even where it is
// quickest (every column stays open, so some 14^7 drops less the branches cut by an Orange win),
// so one such board: a late one of a game that kept every column under four disks. The fast
// form runs on four threads here, as in the game. Then late boards of the computer opponent,
// where full columns make the literal search short.
TEST(DepthSeven, AdvisorBoardGivesTheLiteralLines) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
    GTEST_SKIP() << "the literal depth-7 search takes minutes under the sanitizers; depths 1-5 cover the same code";
#endif
    std::vector<MirrorBoard> late;
    for (const MirrorBoard& board : SearchableMirrorBoards(2000, 77)) {
        int disks = 0;
        for (const Mycell cell : board._slots) disks += cell != Mycell::Barren;
        if (disks >= 10) late.push_back(board);
    }
    ASSERT_GE(late.size(), 2u);
    FastAdvisor fast;
    ExpectSame({late[1], true, Mycell::Orange, 7}, fast, 4);
}

// A late board of a two-colour game: eight columns full, six filled to random heights, in a
// pattern that holds no line of four.
MirrorBoard LateBoard(std::mt19937_64& random) {
    MirrorBoard board;
    std::array<int, kColumns> order{};
    for (int c = 0; c < kColumns; ++c) order[static_cast<std::size_t>(c)] = c;
    std::shuffle(order.begin(), order.end(), random);
    for (int i = 0; i < kColumns; ++i) {
        const int c = order[static_cast<std::size_t>(i)];
        const int height = i < 8 ? kRows : static_cast<int>(random() % kRows);
        for (int h = 0; h < height; ++h)
            GameController::dropDisk(board, c, (h + c / 2) % 2 ? Mycell::Orange : Mycell::Yellow);
    }
    return board;
}

TEST(DepthSeven, LateOpponentBoardsGiveTheLiteralResult) {
    std::mt19937_64 random(2024);
    FastAdvisor fast;
    for (std::size_t i = 0; i < Scaled(4); ++i)
        ExpectSame({LateBoard(random), true, i % 2 ? Mycell::Yellow : Mycell::Orange, 7}, fast, 2);
}

// The computer opponent's boards: the two players in two colours, either side at the top.
TEST(OpponentBoards, FastSearchGivesTheLiteralResult) {
    const std::vector<PlayedBoard> played = RandomGameBoards(Scaled(24), 4242);
    FastAdvisor fast;
    std::size_t n = 0;
    for (const PlayedBoard& p : played) {
        if (n++ % 3 != 0) continue;
        const int depth = 1 + static_cast<int>(n % 4);
        ExpectSame({p.players, true, Mycell::Orange, depth}, fast);
        ExpectSame({p.players, true, Mycell::Yellow, std::min(depth, 3)}, fast);
        ExpectSame({p.players, false, Mycell::Yellow, depth}, fast);
        ExpectSame({p.players, false, Mycell::Orange, std::min(depth, 3)}, fast);
    }
}

// Boards no game makes: disks dealt at random cells (gaps below disks, columns with their top
// taken, lines of both colours already there). The literal rules still define a result.
TEST(OddBoards, FastSearchGivesTheLiteralResult) {
    std::mt19937_64 random(5);
    FastAdvisor fast;
    for (std::size_t n = 0; n < Scaled(300); ++n) {
        MirrorBoard board;
        const int disks = static_cast<int>(random() % 60);
        for (int i = 0; i < disks; ++i) {
            const auto cell = static_cast<std::size_t>(random() % kCells);
            board._slots[cell] = random() % 2 ? Mycell::Orange : Mycell::Yellow;
        }
        const bool maximize = random() % 2 == 0;
        const Mycell colour = random() % 2 ? Mycell::Orange : Mycell::Yellow;
        ExpectSame({board, maximize, colour, 1 + static_cast<int>(n % 3)}, fast);
    }
}

TEST(EdgeBoards, FullBoardsAndZeroDepth) {
    FastAdvisor fast;
    MirrorBoard full;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            GameController::dropDisk(full, c, (r + c / 2) % 2 ? Mycell::Orange : Mycell::Yellow);
    ExpectSame({full, true, Mycell::Orange, 7}, fast);
    ExpectSame({full, false, Mycell::Yellow, 7}, fast);
    // One free cell: the search ends on a full board below the top.
    MirrorBoard oneLeft = full;
    oneLeft.set(0, 5, Mycell::Barren);
    ExpectSame({oneLeft, true, Mycell::Orange, 7}, fast);
    ExpectSame({oneLeft, false, Mycell::Yellow, 4}, fast);
    for (const MirrorBoard& board : SearchableMirrorBoards(5, 3)) ExpectSame({board, true, Mycell::Orange, 0}, fast);
}

// The table carries over from search to search: its scores must stay exact for the next board
// (the game's worker keeps one advisor for the whole game).
TEST(TableReuse, ConsecutiveSearchesOfOneGameStayExact) {
    FastAdvisor fast;
    const std::vector<PlayedBoard> played = RandomGameBoards(Scaled(3), 31337);
    for (const PlayedBoard& p : played) {
        ExpectSame({p.players, true, Mycell::Orange, 4}, fast);
        ExpectSame({p.mirror, true, Mycell::Orange, 4}, fast);
    }
}

}  // namespace
}  // namespace c3d::minigames
