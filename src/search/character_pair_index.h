// The rows of the folded question column holding each pair of neighbouring letters or digits:
// what the matcher of text read off the screen would otherwise find by scanning the whole
// column once per pair. Built on demand, for screen reading only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/folded_column.h"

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
    static std::uint64_t Key(char32_t a, char32_t b) {
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }

    std::vector<std::uint64_t> keys_;  // ascending
    std::vector<std::size_t> starts_;  // keys_[i]'s rows are rows_[starts_[i], starts_[i + 1])
    std::vector<RowNumber> rows_;
};

}  // namespace vorn
