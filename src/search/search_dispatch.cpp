#include "search/search_dispatch.h"

#include "search/incremental_search.h"
#include "search/multi_keyword_search.h"
#include "search/text_fold.h"

namespace vorn {

void SearchDispatch(const BankIndex& index, SearchState& state) {
    const auto search = state.MultipleKeywords ? MultiKeywordSearch : IncrementalSearch;
    const auto length = [&state] { return Utf16Length(state.queryBox); };
    const Settings& settings = state.settings;
    if (state.PinyinMode && length() >= settings.PinyinMinLen) search(index, state);
    if (!state.PinyinMode && length() >= settings.KeywordMinLen) search(index, state);
    if (state.PinyinMode && length() < settings.PinyinMinLen) ClearLists(state.lists);
    if (!state.PinyinMode && length() < settings.KeywordMinLen) ClearLists(state.lists);
}

}  // namespace vorn
