/*
 * Turns a list of row numbers into a bit set, one bit per row in 64-bit words.
 */
#include "search/row_set.h"

#include <algorithm>

namespace vorn {

RowSet::RowSet(const std::vector<RowNumber>& rows) {
    if (rows.empty()) return;
    // Sized to the largest row: rows 3 and 130 give 130 / 64 + 1 = 3 words, duplicates set one
    // bit.
    words_.assign(*std::max_element(rows.begin(), rows.end()) / 64 + 1, 0);
    for (const RowNumber row : rows) words_[row / 64] |= std::uint64_t{1} << (row % 64);
}

}  // namespace vorn
