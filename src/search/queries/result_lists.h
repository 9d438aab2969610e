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
    // Whether List2 and List3 hold the rows of List1 and List1 is ascending, as a scan of the
    // whole bank leaves them: narrowing may then look up the few rows a scan finds instead of
    // testing every row on display. Whoever fills the lists any other way clears it.
    bool sameAscendingRows = false;
};

// Empties all three lists; their storage is kept for the next search.
void ClearLists(ResultLists& lists);

}  // namespace vorn
