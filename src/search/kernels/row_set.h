// A set of rows, one bit per row: lets many rows on display be tested against what one scan
// of the whole column found, for less than testing each row's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bank/text_column.h"

namespace vorn {

class RowSet {
public:
    RowSet() = default;
    explicit RowSet(const std::vector<RowNumber>& rows);

    bool Empty() const { return words_.empty(); }

    bool Contains(RowNumber row) const {
        const std::size_t word = row / 64;
        return word < words_.size() && ((words_[word] >> (row % 64)) & 1) != 0;
    }

private:
    std::vector<std::uint64_t> words_;
};

// Merges the rows of two ascending lists into the first, ascending, each row once.
void MergeRows(std::vector<RowNumber>& rows, const std::vector<RowNumber>& more);

// Appends first + i for each bit i set in marks, for the rows first to end - 1.
void AppendMarkedRows(const std::uint64_t* marks, RowNumber first, RowNumber end,
                      std::vector<RowNumber>& rows);

}  // namespace vorn
