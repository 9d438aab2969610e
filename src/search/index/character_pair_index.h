// The rows of the folded question column holding each pair of neighbouring letters or digits:
// what the matcher of text read off the screen would otherwise find by scanning the whole
// column once per pair. Built on demand, for screen reading only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/index/folded_column.h"

namespace vorn {

class CharacterPairIndex {
public:
    explicit CharacterPairIndex(const FoldedColumn& questions);

    // Every row in which b directly follows a, ascending, into rows (emptied first). Both must
    // be letters or digits.
    void FindRows(char32_t a, char32_t b, std::vector<RowNumber>& rows) const;

    // The bytes the index holds.
    std::size_t MemoryBytes() const;

private:
    // Pairs are kept in ascending order of their keys, in blocks of this many: a look-up
    // searches the blocks' first keys, then walks at most one block.
    static constexpr std::size_t kPairsPerBlock = 16;

    // Each pair as variable-length numbers, 7 bits a byte: its key less the previous key of its
    // block (0 for the first), the byte length of its rows with the power their gaps are cut
    // at, and their count; then the rows' gaps, each a quotient in unary and a remainder of
    // that power's bits (Rice coding). A row costs a bit or two more than the power instead of
    // four bytes, and a pair a few bytes instead of sixteen.
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint64_t> blockKeys_;  // the first key of each block, ascending
    std::vector<std::size_t> blockStarts_;  // where each block starts in bytes_
};

}  // namespace vorn
