// The search run when the multiple-keywords box is ticked: every keyword must occur, in the
// order typed, in the question (or initials). It leaves List3 and LastQueryLen alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/index/bank_index.h"
#include "search/queries/search_state.h"

namespace vorn {

inline constexpr std::size_t kMaxKeywords = 10;

// The keywords of a query: a space after the first character starts the next keyword, so a
// leading space belongs to the first and two spaces in a row leave an empty keyword. Only
// the first kMaxKeywords count. A query always has at least one keyword.
std::vector<std::string> SplitKeywords(std::string_view query);

// queryLength is the query box's length in UTF-16 units, counted once by the caller.
void MultiKeywordSearch(const BankIndex& index, SearchState& state, int queryLength);

}  // namespace vorn
