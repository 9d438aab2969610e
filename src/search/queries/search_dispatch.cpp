/*
 * Runs the ticked mode's search on the query box, or empties the lists while the query is too
 * short.
 */
#include "search/queries/search_dispatch.h"

#include "search/index/text_fold.h"
#include "search/queries/incremental_search.h"
#include "search/queries/multi_keyword_search.h"

namespace vorn {

void SearchDispatch(const BankIndex& index, SearchState& state) {
    const auto search = state.MultipleKeywords ? MultiKeywordSearch : IncrementalSearch;
    // Counted in UTF-16 units, as the minimum lengths are.
    const int length = Utf16Length(state.queryBox);
    if (LongEnoughToSearch(state, length)) {
        search(index, state, length);
    } else {
        ClearLists(state.lists);
    }
}

}  // namespace vorn
