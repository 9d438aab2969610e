// The three result lists the main window shows: row numbers into the question, answer and
// initials columns. Rows, never copies of text, so a million hits cost four bytes each.
#pragma once

#include <vector>

#include "bank/text_column.h"

namespace vorn {

struct ResultLists {
    std::vector<RowNumber> List1;  // rows of the question column
    std::vector<RowNumber> List2;  // rows of the answer column
    std::vector<RowNumber> List3;  // rows of the initials column
};

// Empties all three lists; their storage is kept for the next search.
void ClearLists(ResultLists& lists);

}  // namespace vorn
