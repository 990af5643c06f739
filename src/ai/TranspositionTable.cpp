/*
 * Stores search results in a direct-mapped table: a key hashes to one slot, Store overwrites
 * whatever is there, and Probe accepts the slot only if the full key and the generation match.
 * NewSearch sets how many slots are used and invalidates earlier results by advancing the
 * generation. Slot counts are powers of two, so a mask can pick the slot.
 */
#include "ai/TranspositionTable.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace c3d::ai {

TranspositionTable::TranspositionTable(std::size_t maxEntries)
    : entries_(1), maxEntries_(std::bit_floor(std::max(maxEntries, std::size_t{1}))) {}

TableKey TranspositionTable::MakeKey(const Bitboard& position, Side toMove, int remaining,
                                     int levelParity, bool viewerWhite) {
    assert(remaining >= 0 && remaining < 256 && "remaining depth fits the key");
    // White pieces, black pieces and queens (35 bits each) determine the four sets.
    const std::uint64_t white = position.whiteMen | position.whiteQueens;
    const std::uint64_t black = position.blackMen | position.blackQueens;
    const std::uint64_t queens = position.whiteQueens | position.blackQueens;
    TableKey key;
    // Black's 35 bits straddle the two words: bits 0-28 fill low from bit 35 up, and bits 29-34
    // become bits 0-5 of high. Queens follow at bits 6-40, the three flags at 41-43 and the depth
    // from 44.
    key.low = white | (black << 35);
    key.high = (black >> 29) | (queens << 6) |
               (std::uint64_t{toMove == Side::Black} << 41) |
               (std::uint64_t(levelParity & 1) << 42) | (std::uint64_t{viewerWhite} << 43) |
               (std::uint64_t(remaining) << 44);
    return key;
}

std::size_t TranspositionTable::IndexOf(const TableKey& key) const {
    std::uint64_t h = key.low ^ (key.high * 0x9E3779B97F4A7C15ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & mask_;
}

const TableEntry* TranspositionTable::Probe(const TableKey& key) const {
    const TableEntry& entry = entries_[IndexOf(key)];
    if (entry.generation != generation_ || !(entry.key == key)) return nullptr;
    return &entry;
}

void TranspositionTable::Store(const TableKey& key, float value, Bound bound,
                               std::uint8_t bestIndex) {
    TableEntry& entry = entries_[IndexOf(key)];
    entry.key = key;
    entry.value = value;
    entry.generation = generation_;
    entry.bound = bound;
    entry.bestIndex = bestIndex;
}

void TranspositionTable::NewSearch(std::size_t entries) {
    // A request for 1000 gives 512 slots and a mask of 511, if the limit allows it; slots beyond
    // that stay allocated but are not addressed in this search.
    const std::size_t used = std::min(std::bit_floor(std::max(entries, std::size_t{1})), maxEntries_);
    // New entries hold generation 0 and older ones another generation: none is valid now.
    if (entries_.size() < used) entries_.resize(used);
    mask_ = used - 1;
    if (++generation_ == 0) {  // wrapped: really forget, then start again at 1
        for (TableEntry& entry : entries_) entry.generation = 0;
        generation_ = 1;
    }
}

}  // namespace c3d::ai
