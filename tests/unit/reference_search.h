// A literal, slow rendering of the searches for the differential test: row by row over UTF-16
// text folded on the spot, no index, written straight from the rules the window follows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bank/question_bank.h"
#include "search/queries/search_state.h"

namespace vorn::reference {

void IncrementalSearch(const QuestionBank& bank, SearchState& state);
void MultiKeywordSearch(const QuestionBank& bank, SearchState& state);
void SearchDispatch(const QuestionBank& bank, SearchState& state);

// Whether the keywords (folded, none empty) occur in order among the question's characters,
// each read by any of its readings, each at or after where the one before it was found.
bool ReadingsHoldInOrder(std::string_view question, const std::vector<std::string>& keywords);

}  // namespace vorn::reference
