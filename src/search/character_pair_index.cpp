#include "search/character_pair_index.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <unordered_map>

namespace vorn {
namespace {

// Calls pair(key) once for each distinct pair of neighbouring letters or digits of the row.
template <class Pair>
void ForEachPair(std::string_view row, std::vector<std::uint64_t>& scratch, Pair pair) {
    scratch.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(row.data());
    const auto length = static_cast<std::int32_t>(row.size());
    UChar32 previous = -1;
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        const bool counted = c >= 0 && u_isalnum(c);
        if (counted && previous >= 0) {
            scratch.push_back((static_cast<std::uint64_t>(previous) << 32) |
                              static_cast<std::uint32_t>(c));
        }
        previous = counted ? c : -1;
    }
    std::sort(scratch.begin(), scratch.end());
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
    for (const std::uint64_t key : scratch) pair(key);
}

}  // namespace

CharacterPairIndex::CharacterPairIndex(const FoldedColumn& questions) {
    // Two passes over the rows: the count of each pair sizes its stretch of rows_, then the
    // rows are written in place; no list of every (pair, row) is ever held.
    std::unordered_map<std::uint64_t, std::size_t> slots;
    std::vector<std::uint64_t> scratch;
    const RowNumber rowCount = questions.RowCount();
    for (RowNumber row = 1; row <= rowCount; ++row) {
        ForEachPair(questions.Row(row), scratch, [&slots](std::uint64_t key) { ++slots[key]; });
    }
    keys_.reserve(slots.size());
    for (const auto& [key, count] : slots) keys_.push_back(key);
    std::sort(keys_.begin(), keys_.end());
    starts_.resize(keys_.size() + 1);
    std::size_t total = 0;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        std::size_t& slot = slots[keys_[i]];
        starts_[i] = total;
        total += slot;
        slot = starts_[i];  // from now on where the pair's next row goes
    }
    starts_[keys_.size()] = total;
    rows_.resize(total);
    for (RowNumber row = 1; row <= rowCount; ++row) {
        ForEachPair(questions.Row(row), scratch,
                    [this, &slots, row](std::uint64_t key) { rows_[slots[key]++] = row; });
    }
}

void CharacterPairIndex::FindRows(char32_t a, char32_t b, std::vector<RowNumber>& rows) const {
    rows.clear();
    const std::uint64_t key = Key(a, b);
    const auto found = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (found == keys_.end() || *found != key) return;
    const auto i = static_cast<std::size_t>(found - keys_.begin());
    rows.assign(rows_.begin() + static_cast<std::ptrdiff_t>(starts_[i]),
                rows_.begin() + static_cast<std::ptrdiff_t>(starts_[i + 1]));
}

std::size_t CharacterPairIndex::MemoryBytes() const {
    return keys_.capacity() * sizeof(std::uint64_t) + starts_.capacity() * sizeof(std::size_t) +
           rows_.capacity() * sizeof(RowNumber);
}

}  // namespace vorn
