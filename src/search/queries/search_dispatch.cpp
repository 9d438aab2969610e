#include "search/queries/search_dispatch.h"

#include "search/index/text_fold.h"
#include "search/queries/incremental_search.h"
#include "search/queries/multi_keyword_search.h"

namespace vorn {

void SearchDispatch(const BankIndex& index, SearchState& state) {
    const auto search = state.MultipleKeywords ? MultiKeywordSearch : IncrementalSearch;
    const int length = Utf16Length(state.queryBox);
    const SearchSettings& settings = state.settings;
    const int minLength = state.PinyinMode ? settings.PinyinMinLen : settings.KeywordMinLen;
    if (length >= minLength) {
        search(index, state, length);
    } else {
        ClearLists(state.lists);
    }
}

}  // namespace vorn
