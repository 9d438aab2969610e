#include "search/multi_keyword_search.h"

#include <algorithm>

#include "search/text_fold.h"

namespace vorn {
namespace {

// Each keyword is looked for from where the previous one started, so keywords must start in
// the order typed and may overlap: "ab ab" is satisfied by a single "ab".
bool ContainsInOrder(const FoldedColumn& column, RowNumber row,
                     const std::vector<SubstringFinder>& keywords) {
    std::size_t position = 0;
    for (const SubstringFinder& keyword : keywords) {
        position = column.FindInRow(row, keyword, position);
        if (position == SubstringFinder::npos) return false;
    }
    return true;
}

// Scans the column for the rarest non-empty keyword, then checks each row it turns up in
// full; with only empty keywords every non-empty row qualifies.
void FindRowsWithKeywords(const FoldedColumn& column, const std::vector<std::string>& keywords,
                          std::vector<RowNumber>& rows) {
    std::vector<SubstringFinder> finders;
    finders.reserve(keywords.size());
    for (const std::string& keyword : keywords) finders.push_back(column.MakeFinder(FoldText(keyword)));
    const auto rarer = [&column](const SubstringFinder& a, const SubstringFinder& b) {
        if (a.Needle().empty() != b.Needle().empty()) return b.Needle().empty();
        return a.ExpectedCandidates(column.Frequencies()) <
               b.ExpectedCandidates(column.Frequencies());
    };
    const SubstringFinder& scanned = *std::min_element(finders.begin(), finders.end(), rarer);
    column.FindRows(scanned, rows);
    if (finders.size() == 1) return;
    const auto rejected = [&](RowNumber row) { return !ContainsInOrder(column, row, finders); };
    rows.erase(std::remove_if(rows.begin(), rows.end(), rejected), rows.end());
}

}  // namespace

std::vector<std::string> SplitKeywords(std::string_view query) {
    std::vector<std::string> keywords(1);
    for (std::size_t i = 0; i < query.size(); ++i) {
        if (i != 0 && query[i] == ' ') {
            if (keywords.size() == kMaxKeywords) break;
            keywords.emplace_back();
        } else {
            keywords.back().push_back(query[i]);
        }
    }
    return keywords;
}

void MultiKeywordSearch(const BankIndex& index, SearchState& state) {
    ResultLists& lists = state.lists;
    if (state.queryBox.empty()) lists.List1.clear();
    const int length = Utf16Length(state.queryBox);
    const int minLength =
        state.PinyinMode ? state.settings.PinyinMinLen : state.settings.KeywordMinLen;
    if (length < minLength) return;
    state.Query = state.queryBox;
    // A space just typed starts a keyword not typed yet: keep showing what was found so far.
    if (!state.Query.empty() && state.Query.back() == ' ') return;

    lists.List1.clear();
    lists.List2.clear();
    FindRowsWithKeywords(index.SearchedColumn(state.PinyinMode), SplitKeywords(state.Query),
                         lists.List1);
    lists.List2 = lists.List1;
}

}  // namespace vorn
