// The search run on each change of the query box in single-keyword mode: a longer query
// narrows the rows on display, a shorter one scans the whole column again (in keyword mode, or
// takes what the scan would find from the searches of the same run of typing).
#pragma once

#include <string>
#include <string_view>

#include "search/index/bank_index.h"
#include "search/queries/search_state.h"

namespace vorn {

// The text without its trailing U+0020 characters.
std::string ClearSpace(std::string_view text);

// queryLength is the query box's length in UTF-16 units, counted once by the caller.
void IncrementalSearch(const BankIndex& index, SearchState& state, int queryLength);

}  // namespace vorn
