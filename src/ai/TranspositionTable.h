#pragma once
// Values of searched nodes, keyed by everything a node's value depends on: the full position,
// the side to move, the remaining depth, the parity of the node's level (which decides whether
// its children are chosen by maximum or minimum) and the viewing side. The key is stored whole,
// so a hit is never a different node. Each search says how many entries it wants (a shallow
// search touches few cache lines in a small table); the table grows to that, up to a limit set
// at construction, and never shrinks. A new search forgets the old entries in O(1) by moving to
// a new generation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/Bitboard.h"
#include "ai/Side.h"

namespace c3d::ai {

enum class Bound : std::uint8_t { Exact, Lower, Upper };

struct TableKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const TableKey&) const = default;
};

struct TableEntry {
    TableKey key;
    float value = 0.0f;
    std::uint16_t generation = 0;  // 0: never written
    Bound bound = Bound::Exact;
    std::uint8_t bestIndex = 0;  // the child that decided the value, tried first next time
};

class TranspositionTable {
public:
    static constexpr std::size_t kDefaultMaxEntries = std::size_t{1} << 21;  // 48 MiB

    // maxEntries is rounded down to a power of two (at least 1).
    explicit TranspositionTable(std::size_t maxEntries = kDefaultMaxEntries);

    // remaining < 256.
    [[nodiscard]] static TableKey MakeKey(const Bitboard& position, Side toMove, int remaining,
                                          int levelParity, bool viewerWhite);

    // The entry for key written in this generation, or null.
    [[nodiscard]] const TableEntry* Probe(const TableKey& key) const;
    void Store(const TableKey& key, float value, Bound bound, std::uint8_t bestIndex);
    // Starts a search that uses min(bit_floor(entries), the limit) entries (at least 1).
    void NewSearch(std::size_t entries);

    [[nodiscard]] std::size_t MemoryBytes() const { return entries_.size() * sizeof(TableEntry); }

private:
    [[nodiscard]] std::size_t IndexOf(const TableKey& key) const;

    std::vector<TableEntry> entries_;
    std::size_t maxEntries_ = 1;
    std::size_t mask_ = 0;
    std::uint16_t generation_ = 1;
};

}  // namespace c3d::ai
