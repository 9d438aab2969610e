// What a change of the query box runs: the search for the ticked mode once the query is long
// enough, and empty lists while it is too short.
#pragma once

#include "search/index/bank_index.h"
#include "search/queries/search_state.h"

namespace vorn {

void SearchDispatch(const BankIndex& index, SearchState& state);

}  // namespace vorn
