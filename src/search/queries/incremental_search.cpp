#include "search/queries/incremental_search.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "search/index/text_fold.h"
#include "search/kernels/row_set.h"
#include "search/queries/initials_match.h"

namespace vorn {
namespace {

// Keeps the displayed rows that pass the test, in display order. Row r of a list shorter than
// List1 counts as row 0, the empty text, as the window's lists do. Filtering in place is safe:
// a kept row moves to an index it has already been read from.
template <class Keep>
void NarrowLists(ResultLists& lists, Keep keep) {
    const std::size_t shown = lists.List1.size();
    lists.List2.resize(shown, 0);
    lists.List3.resize(shown, 0);
    std::size_t kept = 0;
    for (std::size_t r = 0; r < shown; ++r) {
        if (!keep(lists.List1[r], lists.List3[r])) continue;
        lists.List1[kept] = lists.List1[r];
        lists.List2[kept] = lists.List2[r];
        lists.List3[kept] = lists.List3[r];
        ++kept;
    }
    lists.List1.resize(kept);
    lists.List2.resize(kept);
    lists.List3.resize(kept);
}

// A scan that found fewer rows than this many on display for each: looking each of them up
// among the rows on display costs less than walking all of those.
constexpr std::size_t kShownRowsPerLookup = 64;

// Keeps the rows on display that a scan of the whole bank found (ascending). Lists of
// sameAscendingRows that hold many more rows than were found are searched for the rows found;
// otherwise every question row on display is looked up in what was found.
void KeepRowsFound(ResultLists& lists, const std::vector<RowNumber>& found) {
    if (found.empty()) {
        ClearLists(lists);
        return;
    }
    std::vector<RowNumber>& shown = lists.List1;
    if (lists.sameAscendingRows && found.size() * kShownRowsPerLookup < shown.size()) {
        std::vector<RowNumber> kept;
        auto from = shown.begin();
        for (const RowNumber row : found) {
            from = std::lower_bound(from, shown.end(), row);
            if (from == shown.end()) break;
            if (*from == row) kept.push_back(row);
        }
        shown = kept;
        lists.List2 = kept;
        lists.List3 = kept;
        return;
    }
    const RowSet holding(found);
    NarrowLists(lists,
                [&holding](RowNumber question, RowNumber) { return holding.Contains(question); });
}

void Narrow(const BankIndex& index, const SearchState& state, ResultLists& lists) {
    const std::string query = FoldText(state.Query);
    const std::size_t shown = lists.List1.size();
    std::vector<RowNumber> found;
    if (state.PinyinMode) {
        InitialsMatch match(index, query, state.AllReadings);
        if (match.ScanPays(shown) && lists.sameAscendingRows) {
            // The initials shown are the questions shown: one list of rows found serves both.
            match.FindRows(found);
            KeepRowsFound(lists, found);
            return;
        }
        match.PrepareFor(shown);
        if (match.MatchesNothing()) {
            ClearLists(lists);
            return;
        }
        NarrowLists(lists, [&match](RowNumber question, RowNumber initials) {
            return match.Matches(initials, question);
        });
    } else {
        const FoldedColumn& column = index.Questions();
        const SubstringFinder finder = column.MakeFinder(query);
        if (shown * FoldedColumn::kBytesPerRowTest < column.Bytes().size()) {
            NarrowLists(lists, [&](RowNumber question, RowNumber) {
                return column.RowContains(question, finder);
            });
            return;
        }
        // Many rows on display: one scan of the column costs less than testing each of them.
        column.FindRows(finder, found);
        KeepRowsFound(lists, found);
    }
}

void Scan(const BankIndex& index, const SearchState& state, ResultLists& lists) {
    const std::string query = FoldText(state.Query);
    if (state.PinyinMode) {
        InitialsMatch(index, query, state.AllReadings).FindRows(lists.List1);
    } else {
        const FoldedColumn& column = index.Questions();
        column.FindRows(column.MakeFinder(query), lists.List1);
    }
    lists.List2 = lists.List1;
    lists.List3 = lists.List1;
    lists.sameAscendingRows = true;
}

}  // namespace

std::string ClearSpace(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

void IncrementalSearch(const BankIndex& index, SearchState& state, int queryLength) {
    const int length = queryLength;
    if (state.LastQueryLen == 0) state.LastQueryLen = length;
    state.Query = state.queryBox;
    ResultLists& lists = state.lists;
    if (state.LastQueryLen != 0 && length == 0) ClearLists(lists);

    const bool pinyin = state.PinyinMode;
    const bool longEnough = LongEnoughToSearch(state, length);
    if (!lists.List1.empty() && length >= state.LastQueryLen) {
        // Narrowing keeps the query as typed, trailing spaces and all.
        if (longEnough) {
            const bool continued = !pinyin && state.keywordScans.Continues(index, lists);
            Narrow(index, state, lists);
            if (!pinyin) state.keywordScans.Narrowed(continued, FoldText(state.Query), lists.List1);
        } else {
            ClearLists(lists);
        }
    } else {
        ClearLists(lists);
        if (longEnough) {
            if (pinyin) state.Query = ClearSpace(state.Query);
            const std::string folded = pinyin ? std::string() : FoldText(state.Query);
            if (pinyin || !state.keywordScans.Recall(index, folded, lists)) {
                Scan(index, state, lists);
                if (!pinyin) state.keywordScans.Scanned(index, folded, lists.List1);
            }
        }
    }
    state.LastQueryLen = length;
}

}  // namespace vorn
