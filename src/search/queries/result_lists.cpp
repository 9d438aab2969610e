/*
 * Empties the three result lists and resets sameAscendingRows to false.
 */
#include "search/queries/result_lists.h"

namespace vorn {

void ClearLists(ResultLists& lists) {
    lists.List1.clear();
    lists.List2.clear();
    lists.List3.clear();
    lists.sameAscendingRows = false;
}

}  // namespace vorn
