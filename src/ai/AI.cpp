/*
 * Picks a move for one side by a minimax search of fixed depth and reports the value of every root
 * move beside the chosen one. Analyse stores the depth, then runs either the literal search, which
 * recurses through MinMax and ChooseAmong over lists of states, or the fast one, which takes the
 * root values from FastSearch. Both settle ties by random draws, so the same position can give
 * different moves. Depth and node count live in members, so one object must not run two searches
 * at once.
 */
#include "ai/AI.h"

#include "ai/Evaluation.h"
#include "ai/FastSearch.h"
#include "engine/Random.h"

namespace c3d::ai {
namespace {

std::string_view OtherSide(std::string_view sPlayer) {
    return sPlayer == "White" ? "Black" : "White";
}

// An exact tie goes to the later sibling half of the time.
bool TieGoesToLater() { return engine::Random::Range(0, 100) < 50; }

}  // namespace

AI::AI() = default;
AI::~AI() = default;

std::optional<std::vector<glm::vec2>> AI::ControlAi(const Cells& cells, std::string_view sPlayer,
                                                    int iDeep) {
    // An empty result covers both a side without moves and a chosen move that converts to no
    // squares.
    const SearchReport report = Analyse(cells, sPlayer, iDeep);
    if (!report.chosen) return std::nullopt;
    auto squares = ConvertToVector2List(report.children[*report.chosen].i_moves);
    if (!squares || squares->empty()) return std::nullopt;
    return squares;
}

SearchReport AI::Analyse(const Cells& cells, std::string_view sPlayer, int iDeep) {
    i_deep = iDeep;
    return b_literal ? AnalyseLiteral(cells, sPlayer) : AnalyseFast(cells, sPlayer);
}

SearchReport AI::AnalyseLiteral(const Cells& cells, std::string_view sPlayer) {
    i_nodes = 0;
    SearchReport report;
    State root(CopyTable(cells));
    std::optional<MoveList> children = MoveGeneration::ListOfMoves(root.i_pawns1D, sPlayer);
    if (!children) return report;
    i_nodes += children->size();
    const auto chosen = ChooseAmong(*children, sPlayer);
    for (auto it = children->begin(); it != children->end(); ++it) {
        // Taken before the push, so the size is the index this child is about to get.
        if (it == chosen) report.chosen = report.children.size();
        report.children.push_back({it->i_moves, it->i_pawns1D, it->GetValue()});
    }
    report.nodes = i_nodes;
    return report;
}

SearchReport AI::AnalyseFast(const Cells& cells, std::string_view sPlayer) {
    if (!c_fast) c_fast = std::make_unique<FastSearch>();
    const Side side = SideFromText(sPlayer);
    std::vector<FastMove> moves;
    GenerateMoves(Bitboard::FromCells(cells), side, moves);
    SearchReport report;
    if (moves.empty()) return report;
    const std::vector<float> values =
        c_fast->RootChildValues(moves, side, i_deep, Evaluation::ViewerIsWhite());
    // The root's children are chosen as GetMax chooses them.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        report.children.push_back({moves[i].MoveArray(), moves[i].after.ToCells(), values[i]});
        // The draw happens only on an exact tie. Of three equal moves the last wins half the time,
        // the first two a quarter each.
        if (!report.chosen || values[*report.chosen] < values[i] ||
            (values[*report.chosen] == values[i] && TieGoesToLater())) {
            report.chosen = i;
        }
    }
    report.nodes = c_fast->Nodes();
    return report;
}

std::optional<State> AI::MinMax(State& treeOfStates, std::string_view sPlayer) {
    std::optional<MoveList> children = MoveGeneration::ListOfMoves(treeOfStates.i_pawns1D, sPlayer);
    if (!children) return std::nullopt;
    i_nodes += children->size();
    return std::move(*ChooseAmong(*children, sPlayer));
}

// With i_deep 2, the root's children are level 1: each gets the smallest value among its level 2
// replies, then the largest of those is chosen.
MoveList::iterator AI::ChooseAmong(MoveList& children, std::string_view sPlayer) {
    i_deepNow = i_deepNow + 1;
    if (i_deepNow < i_deep) {
        for (State& child : children) {
            // A child whose side to move cannot move keeps the value 0.
            if (std::optional<State> reply = MinMax(child, OtherSide(sPlayer))) {
                child.SetValue(reply->GetValue());
            }
        }
    }
    const auto chosen = i_deepNow % 2 == 1 ? GetMax(children) : GetMin(children);
    // Lowered only after the choice, which reads the level; left raised, the next sibling would be
    // searched as if one level deeper.
    i_deepNow = i_deepNow - 1;
    return chosen;
}

MoveList::iterator AI::GetMax(MoveList& listTemp) { return Choose(listTemp, true); }
MoveList::iterator AI::GetMin(MoveList& listTemp) { return Choose(listTemp, false); }

MoveList::iterator AI::Choose(MoveList& listTemp, bool maximum) {
    auto best = listTemp.end();
    for (auto node = listTemp.begin(); node != listTemp.end(); ++node) {
        // Only the deepest level is evaluated; higher up this would overwrite the values brought
        // back from the replies.
        if (i_deep == i_deepNow) node->CountValue();
        if (best == listTemp.end()) {
            best = node;
        } else if (maximum ? best->GetValue() < node->GetValue()
                           : best->GetValue() > node->GetValue()) {
            best = node;
        } else if (best->GetValue() == node->GetValue() && TieGoesToLater()) {
            best = node;
        }
    }
    return best;
}

// Zero until the first fast analysis creates the search, which is then kept for later calls.
std::size_t AI::TableBytes() const { return c_fast ? c_fast->TableBytes() : 0; }

}  // namespace c3d::ai
