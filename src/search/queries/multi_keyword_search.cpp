#include "search/queries/multi_keyword_search.h"

#include "search/index/text_fold.h"
#include "search/kernels/row_set.h"
#include "search/queries/initials_match.h"
#include "search/queries/readings_in_order.h"
#include "search/queries/side_by_side.h"

namespace vorn {
namespace {

// Keywords must start in the order typed, each at or after where the one before it was found,
// so they may overlap: "ab ab" is satisfied by a single "ab". An empty keyword is found right
// where the search stands and so decides nothing, except that with no other keyword every
// non-empty row qualifies (an empty text contains nothing, not even an empty keyword).
void FindRowsWithKeywords(const FoldedColumn& column, const std::vector<std::string>& keywords,
                          std::vector<RowNumber>& rows) {
    std::vector<SubstringFinder> finders;
    for (const std::string& keyword : keywords) {
        const std::string folded = FoldText(keyword);
        if (!folded.empty()) finders.push_back(column.MakeFinder(folded));
    }
    if (finders.empty()) {
        column.FindRows(column.MakeFinder(""), rows);
    } else {
        column.FindRowsInOrder(finders, rows);
    }
}

// The same order rule over the questions' readings: every keyword read as a run of characters,
// each at or after where the one before it was found.
void FindRowsWithKeywordReadings(const ReadingsColumn& readings,
                                 const std::vector<std::string>& keywords,
                                 std::vector<RowNumber>& rows) {
    std::vector<ReadingsFinder> finders;
    for (const std::string& keyword : keywords) {
        const std::string folded = FoldText(keyword);
        if (!folded.empty()) finders.emplace_back(folded, readings);
    }
    if (finders.empty()) {
        readings.Symbols().FindRowsWith(ReadingsFinder("", readings), rows);
        return;
    }
    FindReadingsInOrder(readings, finders, rows);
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

void MultiKeywordSearch(const BankIndex& index, SearchState& state, int queryLength) {
    ResultLists& lists = state.lists;
    // List3 keeps what the last search left in it.
    lists.sameAscendingRows = false;
    if (state.queryBox.empty()) lists.List1.clear();
    if (!LongEnoughToSearch(state, queryLength)) return;
    state.Query = state.queryBox;
    // A space just typed starts a keyword not typed yet: keep showing what was found so far.
    if (!state.Query.empty() && state.Query.back() == ' ') return;

    lists.List1.clear();
    lists.List2.clear();
    const std::vector<std::string> keywords = SplitKeywords(state.Query);
    const FoldedColumn& column = index.SearchedColumn(state.PinyinMode);
    const auto findInColumn = [&] { FindRowsWithKeywords(column, keywords, lists.List1); };
    if (state.PinyinMode && state.AllReadings) {
        std::vector<RowNumber> byReadings;
        SideBySide(column.Bytes().size() + index.Readings().Symbols().Bytes().size(), findInColumn,
                   [&] { FindRowsWithKeywordReadings(index.Readings(), keywords, byReadings); });
        MergeRows(lists.List1, byReadings);
    } else {
        findInColumn();
    }
    lists.List2 = lists.List1;
}

}  // namespace vorn
