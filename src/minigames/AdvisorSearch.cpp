#include "minigames/AdvisorSearch.h"

#include <algorithm>
#include <cassert>
#include <array>
#include <thread>

#include "minigames/GameController.h"
#include "minigames/Windows.h"

namespace c3d::minigames {

AdvisorResult LiteralSearch(const SearchRequest& request) {
    AdvisorResult result;
    MirrorBoard board = request.board;
    GameController::abMinimax(request.maximize, request.colour, request.depth, board, result.move,
                              result.score, request.depth,
                              [&](int column, int score) { result.top.push_back({column, score}); });
    return result;
}

namespace {

constexpr int kInfinity = 100000000;  // beyond every score (the largest is kNoMoveScore)
constexpr std::uint64_t kCancelCheckMask = 1023;
constexpr int kTableDepth = 3;  // nodes this deep or deeper use the table

// A window's weight by its sum (index sum + 4); the sums ±4 are lines, counted apart.
constexpr std::array<int, 9> kWeight = {0, -5, -2, -1, 0, 1, 2, 5, 0};

// What a disk of colour v (index 0: Orange, 1: Yellow) adds to a window of sum s (index s + 4).
constexpr std::array<std::array<int, 9>, 2> BuildGain() {
    std::array<std::array<int, 9>, 2> gain{};
    for (int s = -4; s <= 4; ++s) {
        const auto i = static_cast<std::size_t>(s + 4);
        gain[0][i] = s < 4 ? kWeight[i + 1] - kWeight[i] : 0;
        gain[1][i] = s > -4 ? kWeight[i - 1] - kWeight[i] : 0;
    }
    return gain;
}
constexpr auto kGain = BuildGain();

constexpr std::size_t ColourIndex(int v) { return v > 0 ? 0 : 1; }

// A child's exact ±1000000 moved by depth × colour (step f of the literal search).
constexpr int Adjust(int d, int depth, int v) {
    return (d == kOrangeWins || d == kYellowWins) ? d - depth * v : d;
}

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct Zobrist {
    std::array<std::array<std::uint64_t, 2>, kCells> cell{};
    std::array<std::array<std::uint64_t, 2>, 2> side{};  // [maximize][colour index]
    Zobrist() {
        std::uint64_t state = 0x4F52414E4745ull;  // fixed: hashes are the same in every run
        for (auto& c : cell) c = {SplitMix(state), SplitMix(state)};
        for (auto& s : side) s = {SplitMix(state), SplitMix(state)};
    }
};
const Zobrist& Keys() {
    static const Zobrist keys;
    return keys;
}

enum class Bound : std::uint8_t { Exact = 1, Lower = 2, Upper = 3 };

}  // namespace

// Shared by the threads of one search: each slot is two 64-bit words written without a lock;
// a slot whose words come from two different writes fails the check (key ^ data) and reads as
// empty, so a race costs a lookup, never a wrong score.
class FastAdvisor::Table {
public:
    struct Entry {
        int value = 0;
        int depth = 0;
        Bound bound = Bound::Exact;
        int move = -1;
    };

    explicit Table(std::size_t entries) {
        std::size_t size = 1;
        while (size * 2 <= entries) size *= 2;
        slots_ = std::make_unique<Slot[]>(size);
        mask_ = size - 1;
    }

    [[nodiscard]] bool Probe(std::uint64_t key, int depth, Entry& out) const {
        const Slot& slot = slots_[key & mask_];
        const std::uint64_t data = slot.data.load(std::memory_order_relaxed);
        if ((slot.check.load(std::memory_order_relaxed) ^ data) != key || data == 0) return false;
        const Entry e = Unpack(data);
        out = e;
        // An entry of another depth only lends its move to the ordering.
        return e.depth == depth;
    }

    void Store(std::uint64_t key, const Entry& e) {
        Slot& slot = slots_[key & mask_];
        const std::uint64_t data = Pack(e);
        slot.data.store(data, std::memory_order_relaxed);
        slot.check.store(key ^ data, std::memory_order_relaxed);
    }

    void Clear() {
        for (std::size_t i = 0; i <= mask_; ++i) {
            slots_[i].data.store(0, std::memory_order_relaxed);
            slots_[i].check.store(0, std::memory_order_relaxed);
        }
    }
    [[nodiscard]] std::size_t Bytes() const { return (mask_ + 1) * sizeof(Slot); }

private:
    struct Slot {
        std::atomic<std::uint64_t> check{0};
        std::atomic<std::uint64_t> data{0};
    };
    static std::uint64_t Pack(const Entry& e) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.value)) |
               (static_cast<std::uint64_t>(e.depth & 0xFF) << 32) |
               (static_cast<std::uint64_t>(e.bound) << 40) |
               (static_cast<std::uint64_t>(e.move + 1) << 48);
    }
    static Entry Unpack(std::uint64_t data) {
        Entry e;
        e.value = static_cast<int>(static_cast<std::uint32_t>(data & 0xFFFFFFFFull));
        e.depth = static_cast<int>((data >> 32) & 0xFF);
        e.bound = static_cast<Bound>((data >> 40) & 0xFF);
        e.move = static_cast<int>((data >> 48) & 0xFF) - 1;
        return e;
    }

    std::unique_ptr<Slot[]> slots_;
    std::size_t mask_ = 0;
};

namespace {

// One candidate drop: its column and the evaluation of the board after it.
struct Candidate {
    int column = 0;
    int score = 0;
    bool wins = false;  // the score equals the mover's win: the node takes it at once
};

// The board of one search thread with every window's sum kept up to date.
class Position {
public:
    explicit Position(const MirrorBoard& board) {
        const auto& windows = AllWindows();
        for (std::size_t w = 0; w < windows.size(); ++w) {
            int s = 0;
            for (const std::uint8_t cell : windows[w].cells) s += ValueOf(board._slots[cell]);
            sum_[w] = static_cast<std::int8_t>(s);
            heuristic_ += kWeight[static_cast<std::size_t>(s + 4)];
            if (s == 4) ++orangeLines_;
            if (s == -4) ++yellowLines_;
        }
        for (int c = 0; c < kColumns; ++c) {
            const auto column = static_cast<std::size_t>(c);
            // A column whose top cell is taken is never played (even with a gap below it);
            // otherwise its Barren cells fill from the bottom row up.
            if (board.at(0, c) != Mycell::Barren) continue;
            for (int r = kRows - 1; r >= 0; --r)
                if (board.at(r, c) == Mycell::Barren)
                    fill_[column][fillable_[column]++] = static_cast<std::uint8_t>(CellIndex(r, c));
        }
        for (std::size_t cell = 0; cell < kCells; ++cell) {
            const int v = ValueOf(board._slots[cell]);
            if (v != 0) hash_ ^= Keys().cell[cell][ColourIndex(v)];
        }
    }

    // The evaluation of this board (ScoreBoard).
    [[nodiscard]] int Score() const {
        if (yellowLines_ > 0) return kYellowWins;
        if (orangeLines_ > 0) return kOrangeWins;
        return heuristic_;
    }

    [[nodiscard]] bool Playable(int c) const {
        return next_[static_cast<std::size_t>(c)] < fillable_[static_cast<std::size_t>(c)];
    }

    // The evaluation after a disk of colour v in playable column c (the board is unchanged).
    [[nodiscard]] int ScoreAfter(int c, int v) const {
        const auto column = static_cast<std::size_t>(c);
        const CellWindows& cw = WindowsThroughCell()[fill_[column][next_[column]]];
        const auto& gain = kGain[ColourIndex(v)];
        const int three = 3 * v;
        int delta = 0;
        bool line = false;
        for (std::size_t i = 0; i < cw.count; ++i) {
            const int s = sum_[cw.windows[i]];
            delta += gain[static_cast<std::size_t>(s + 4)];
            line |= s == three;
        }
        if (yellowLines_ > 0 || (line && v < 0)) return kYellowWins;
        if (orangeLines_ > 0 || (line && v > 0)) return kOrangeWins;
        return heuristic_ + delta;
    }

    // Every playable column for a disk of colour v, in column order, with the evaluation after
    // the drop; returns how many.
    int Candidates(int v, bool maximize, std::array<Candidate, kColumns>& out) const {
        const int win = maximize ? kOrangeWins : kYellowWins;
        int n = 0;
        for (int c = 0; c < kColumns; ++c) {
            if (!Playable(c)) continue;
            const int score = ScoreAfter(c, v);
            out[static_cast<std::size_t>(n++)] = {c, score, score == win};
        }
        return n;
    }

    void Drop(int c, int v) { Apply(c, v, +1); }
    void Undo(int c, int v) { Apply(c, v, -1); }

    [[nodiscard]] std::uint64_t Hash(bool maximize, int v) const {
        return hash_ ^ Keys().side[maximize ? 1 : 0][ColourIndex(v)];
    }

private:
    // sign +1 drops a disk of colour v into column c, -1 takes it out again.
    void Apply(int c, int v, int sign) {
        const auto column = static_cast<std::size_t>(c);
        if (sign < 0) --next_[column];
        const std::uint8_t cell = fill_[column][next_[column]];
        if (sign > 0) ++next_[column];
        const CellWindows& cw = WindowsThroughCell()[cell];
        const int step = sign * v;
        for (std::size_t i = 0; i < cw.count; ++i) {
            std::int8_t& s = sum_[cw.windows[i]];
            const int before = s;
            const int after = before + step;
            heuristic_ += kWeight[static_cast<std::size_t>(after + 4)] - kWeight[static_cast<std::size_t>(before + 4)];
            orangeLines_ += (after == 4) - (before == 4);
            yellowLines_ += (after == -4) - (before == -4);
            s = static_cast<std::int8_t>(after);
        }
        hash_ ^= Keys().cell[cell][ColourIndex(v)];
    }

    std::array<std::int8_t, kWindowCount> sum_{};
    int heuristic_ = 0;
    int orangeLines_ = 0;
    int yellowLines_ = 0;
    std::uint64_t hash_ = 0;
    std::array<std::uint8_t, kColumns> next_{};
    std::array<std::uint8_t, kColumns> fillable_{};
    std::array<std::array<std::uint8_t, kRows>, kColumns> fill_{};
};

// The search of one thread.
class Searcher {
public:
    Searcher(const Position& root, FastAdvisor::Table& table, const std::atomic<bool>* cancel)
        : position_(root), table_(table), cancel_(cancel) {}

    // The exact score of the node: depth plies to go, `maximize` and colour v at the move.
    int Node(int depth, bool maximize, int v, int alpha, int beta) {
        if ((++nodes_ & kCancelCheckMask) == 0 && cancel_ && cancel_->load(std::memory_order_relaxed))
            aborted_ = true;
        if (aborted_) return 0;
        if (depth == 0) return position_.Score();
        if (depth == 1) return LastPly(maximize, v, alpha, beta);

        std::array<Candidate, kColumns> moves;
        const int n = position_.Candidates(v, maximize, moves);
        if (n == 0) return maximize ? -kNoMoveScore : kNoMoveScore;
        for (int i = 0; i < n; ++i)
            if (moves[static_cast<std::size_t>(i)].wins) return maximize ? kOrangeWins : kYellowWins;

        const std::uint64_t key = position_.Hash(maximize, v);
        int ttMove = -1;
        const bool useTable = depth >= kTableDepth;
        if (FastAdvisor::Table::Entry e; useTable) {
            if (table_.Probe(key, depth, e)) {
                if (e.bound == Bound::Exact) return e.value;
                if (e.bound == Bound::Lower && e.value >= beta) return e.value;
                if (e.bound == Bound::Upper && e.value <= alpha) return e.value;
            }
            ttMove = e.move;
        }
        Order(moves, n, maximize, ttMove);

        const int alpha0 = alpha;
        const int beta0 = beta;
        int best = maximize ? -kInfinity : kInfinity;
        int bestMove = -1;
        for (int i = 0; i < n; ++i) {
            const int c = moves[static_cast<std::size_t>(i)].column;
            position_.Drop(c, v);
            int child = 0;
            if (i == 0) {
                child = Node(depth - 1, !maximize, -v, alpha, beta);
            } else if (maximize) {
                // Principal variation search: later columns only have to prove they are no
                // better than the best so far; the few that are get searched again in full.
                child = Node(depth - 1, !maximize, -v, alpha, alpha + 1);
                if (child > alpha && child < beta) child = Node(depth - 1, !maximize, -v, alpha, beta);
            } else {
                child = Node(depth - 1, !maximize, -v, beta - 1, beta);
                if (child < beta && child > alpha) child = Node(depth - 1, !maximize, -v, alpha, beta);
            }
            position_.Undo(c, v);
            if (aborted_) return 0;
            const int d = Adjust(child, depth, v);
            if (maximize) {
                if (d > best) best = d, bestMove = c;
                alpha = std::max(alpha, best);
            } else {
                if (d < best) best = d, bestMove = c;
                beta = std::min(beta, best);
            }
            if (alpha >= beta) break;
        }
        FastAdvisor::Table::Entry e;
        e.value = best;
        e.depth = depth;
        e.move = bestMove;
        e.bound = best <= alpha0 ? Bound::Upper : best >= beta0 ? Bound::Lower : Bound::Exact;
        if (useTable) table_.Store(key, e);
        return best;
    }

    Position& position() { return position_; }
    [[nodiscard]] std::uint64_t nodes() const { return nodes_; }
    [[nodiscard]] bool aborted() const { return aborted_; }

private:
    // One ply to go: each drop's own evaluation is its score. The mover's win is the best a
    // drop can score there (a child's moved ±1000000 only exists further up), so the plain
    // best over the drops equals the literal "a win ends the loop", and the central columns,
    // which score highest, are tried first for an early cut.
    int LastPly(bool maximize, int v, int alpha, int beta) {
        static constexpr std::array<int, kColumns> kCentreFirst = {6, 7, 5, 8, 4, 9, 3, 10, 2, 11, 1, 12, 0, 13};
        const int win = maximize ? kOrangeWins : kYellowWins;
        int best = maximize ? -kInfinity : kInfinity;
        bool any = false;
        for (const int c : kCentreFirst) {
            if (!position_.Playable(c)) continue;
            any = true;
            const int s = position_.ScoreAfter(c, v);
            if (s == win) return win;  // taken as it is, not moved
            const int d = Adjust(s, 1, v);
            if (maximize ? d > best : d < best) best = d;
            if (maximize ? best >= beta : best <= alpha) break;
        }
        if (!any) return maximize ? -kNoMoveScore : kNoMoveScore;
        return best;
    }

    // The table's move first, then the most promising evaluations (the scores do not depend
    // on this order; only the number of nodes does).
    static void Order(std::array<Candidate, kColumns>& moves, int n, bool maximize, int ttMove) {
        auto rank = [&](const Candidate& m) {
            const int key = maximize ? m.score : -m.score;
            return m.column == ttMove ? kInfinity : key;
        };
        // Insertion sort: stable, and the fastest for fourteen items.
        for (int i = 1; i < n; ++i) {
            const Candidate m = moves[static_cast<std::size_t>(i)];
            const int r = rank(m);
            int j = i - 1;
            for (; j >= 0 && rank(moves[static_cast<std::size_t>(j)]) < r; --j)
                moves[static_cast<std::size_t>(j + 1)] = moves[static_cast<std::size_t>(j)];
            moves[static_cast<std::size_t>(j + 1)] = m;
        }
    }

    Position position_;
    FastAdvisor::Table& table_;
    const std::atomic<bool>* cancel_;
    std::uint64_t nodes_ = 0;
    bool aborted_ = false;
};

}  // namespace

FastAdvisor::FastAdvisor(std::size_t tableEntries) : table_(std::make_unique<Table>(tableEntries)) {}
FastAdvisor::~FastAdvisor() = default;

void FastAdvisor::ClearTable() { table_->Clear(); }
std::size_t FastAdvisor::TableBytes() const { return table_->Bytes(); }

AdvisorResult FastAdvisor::Search(const SearchRequest& request, int threads, const std::atomic<bool>* cancel) {
    AdvisorResult result;
    const Position root(request.board);
    const bool maximize = request.maximize;
    assert(request.colour != Mycell::Barren && "the side at the top drops Orange or Yellow");
    const int v = request.colour == Mycell::Orange ? 1 : -1;
    if (request.depth <= 0) {
        result.move = -1;
        result.score = root.Score();
        return result;
    }

    std::array<Candidate, kColumns> moves;
    const int n = root.Candidates(v, maximize, moves);
    // Columns up to the first that wins at once are searched and written; that one ends the loop.
    int searched = n;
    for (int i = 0; i < n; ++i)
        if (moves[static_cast<std::size_t>(i)].wins) {
            searched = i;
            break;
        }

    std::array<int, kColumns> scores{};
    std::atomic<std::uint64_t> nodes{0};
    std::atomic<bool> aborted{false};
    if (request.depth == 1) {
        for (int i = 0; i < searched; ++i)
            scores[static_cast<std::size_t>(i)] = Adjust(moves[static_cast<std::size_t>(i)].score, 1, v);
    } else {
        // The most promising columns first, so that the threads fill the table with good moves.
        std::array<int, kColumns> order{};
        for (int i = 0; i < searched; ++i) order[static_cast<std::size_t>(i)] = i;
        std::stable_sort(order.begin(), order.begin() + searched, [&](int a, int b) {
            const int sa = moves[static_cast<std::size_t>(a)].score;
            const int sb = moves[static_cast<std::size_t>(b)].score;
            return maximize ? sa > sb : sa < sb;
        });
        std::atomic<int> nextIndex{0};
        auto work = [&] {
            Searcher searcher(root, *table_, cancel);
            for (int k = nextIndex++; k < searched; k = nextIndex++) {
                const int i = order[static_cast<std::size_t>(k)];
                const int c = moves[static_cast<std::size_t>(i)].column;
                searcher.position().Drop(c, v);
                for (int pre = (request.depth - 1) % 2 == 0 ? 2 : 3; pre < request.depth - 1; pre += 2)
                    (void)searcher.Node(pre, !maximize, -v, -kInfinity, kInfinity);
                const int child = searcher.Node(request.depth - 1, !maximize, -v, -kInfinity, kInfinity);
                searcher.position().Undo(c, v);
                if (searcher.aborted()) break;
                scores[static_cast<std::size_t>(i)] = Adjust(child, request.depth, v);
            }
            nodes += searcher.nodes();
            if (searcher.aborted()) aborted = true;
        };
        // A build without threads searches on the caller's thread alone.
        const int helpers = kHaveSearchThreads ? std::clamp(threads, 1, std::max(1, searched)) - 1 : 0;
        std::vector<std::thread> pool;
        pool.reserve(static_cast<std::size_t>(helpers));
        for (int t = 0; t < helpers; ++t) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
    }
    result.nodes = nodes.load();
    if (aborted.load()) {
        result.cancelled = true;
        return result;
    }

    // The literal top loop over the exact scores: ties go to the later column.
    int best = maximize ? -kNoMoveScore : kNoMoveScore;
    int bestMove = -1;
    for (int i = 0; i < searched; ++i) {
        const int d = scores[static_cast<std::size_t>(i)];
        const int c = moves[static_cast<std::size_t>(i)].column;
        result.top.push_back({c, d});
        if (maximize ? d >= best : d <= best) {
            best = d;
            bestMove = c;
        }
    }
    if (searched < n) {
        bestMove = moves[static_cast<std::size_t>(searched)].column;
        best = maximize ? kOrangeWins : kYellowWins;
    }
    result.move = bestMove;
    result.score = best;
    return result;
}

}  // namespace c3d::minigames
