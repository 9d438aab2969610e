// A literal, slow rendering of the searches for the differential test: row by row over UTF-16
// text folded on the spot, no index, written straight from the rules the window follows.
#pragma once

#include "bank/question_bank.h"
#include "search/search_state.h"

namespace vorn::reference {

void IncrementalSearch(const QuestionBank& bank, SearchState& state);
void MultiKeywordSearch(const QuestionBank& bank, SearchState& state);
void SearchDispatch(const QuestionBank& bank, SearchState& state);

}  // namespace vorn::reference
