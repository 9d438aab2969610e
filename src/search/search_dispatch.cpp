/*
 * Runs the multiple-keywords or incremental search once the query box holds enough UTF-16 units
 * for the current mode, and empties the result lists otherwise.
 */
#include "search/search_dispatch.h"

#include "search/incremental_search.h"
#include "search/multi_keyword_search.h"
#include "search/text_fold.h"

namespace vorn {

void SearchDispatch(const BankIndex& index, SearchState& state) {
    const auto search = state.MultipleKeywords ? MultiKeywordSearch : IncrementalSearch;
    const int length = Utf16Length(state.queryBox);
    const SearchSettings& settings = state.settings;
    // Initials mode has its own minimum, so one typed letter may search there but not in keyword
    // mode.
    const int minLength = state.PinyinMode ? settings.PinyinMinLen : settings.KeywordMinLen;
    if (length >= minLength) {
        search(index, state, length);
    } else {
        ClearLists(state.lists);
    }
}

}  // namespace vorn
