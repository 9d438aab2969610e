#include "search/incremental_search.h"

#include <cstddef>

#include "search/text_fold.h"

namespace vorn {
namespace {

// Keeps the displayed rows whose tested column contains the needle, in display order. Row r
// of a list shorter than List1 counts as row 0, the empty text, as the window's lists do.
// Filtering in place is safe: a kept row moves to an index it has already been read from.
void NarrowLists(const FoldedColumn& column, const SubstringFinder& finder, bool byInitials,
                 ResultLists& lists) {
    const std::size_t shown = lists.List1.size();
    lists.List2.resize(shown, 0);
    lists.List3.resize(shown, 0);
    const std::vector<RowNumber>& tested = byInitials ? lists.List3 : lists.List1;
    std::size_t kept = 0;
    for (std::size_t r = 0; r < shown; ++r) {
        if (!column.RowContains(tested[r], finder)) continue;
        lists.List1[kept] = lists.List1[r];
        lists.List2[kept] = lists.List2[r];
        lists.List3[kept] = lists.List3[r];
        ++kept;
    }
    lists.List1.resize(kept);
    lists.List2.resize(kept);
    lists.List3.resize(kept);
}

void ScanColumn(const FoldedColumn& column, const SubstringFinder& finder, ResultLists& lists) {
    column.FindRows(finder, lists.List1);
    lists.List2 = lists.List1;
    lists.List3 = lists.List1;
}

}  // namespace

std::string ClearSpace(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

void IncrementalSearch(const BankIndex& index, SearchState& state) {
    const int length = Utf16Length(state.queryBox);
    if (state.LastQueryLen == 0) state.LastQueryLen = length;
    state.Query = state.queryBox;
    ResultLists& lists = state.lists;
    if (state.LastQueryLen != 0 && length == 0) ClearLists(lists);

    const bool pinyin = state.PinyinMode;
    const FoldedColumn& column = index.SearchedColumn(pinyin);
    const int minLength = pinyin ? state.settings.PinyinMinLen : state.settings.KeywordMinLen;
    if (!lists.List1.empty() && length >= state.LastQueryLen) {
        // Narrowing keeps the query as typed, trailing spaces and all.
        if (length >= minLength) {
            NarrowLists(column, column.MakeFinder(FoldText(state.Query)), pinyin, lists);
        } else {
            ClearLists(lists);
        }
    } else {
        ClearLists(lists);
        if (length >= minLength) {
            if (pinyin) state.Query = ClearSpace(state.Query);
            ScanColumn(column, column.MakeFinder(FoldText(state.Query)), lists);
        }
    }
    state.LastQueryLen = length;
}

}  // namespace vorn
