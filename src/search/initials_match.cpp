/*
 * Matches a typed initials query against the stored initials and, when all readings are asked for,
 * also against the readings column. FindRows joins the rows both searches find, and Matches
 * accepts a row pair if either search matches.
 */
#include "search/initials_match.h"

#include <algorithm>
#include <iterator>

namespace vorn {

InitialsMatch::InitialsMatch(const BankIndex& index, std::string_view foldedQuery, bool allReadings)
    : index_(&index), stored_(index.Initials().MakeFinder(foldedQuery)) {
    // Left empty when allReadings is false, so FindRows and Matches search the stored initials
    // alone.
    if (allReadings) readings_.emplace(foldedQuery, index.Readings());
}

void InitialsMatch::FindRows(std::vector<RowNumber>& rows) const {
    index_->Initials().FindRows(stored_, rows);
    if (!readings_) return;
    std::vector<RowNumber> byReadings;
    index_->Readings().Symbols().FindRowsWith(*readings_, byReadings);
    MergeRows(rows, byReadings);
}

bool InitialsMatch::Matches(RowNumber initialsRow, RowNumber questionRow) const {
    return index_->Initials().RowContains(initialsRow, stored_) ||
           (readings_ && index_->Readings().Symbols().RowContains(questionRow, *readings_));
}

void MergeRows(std::vector<RowNumber>& rows, const std::vector<RowNumber>& more) {
    // With nothing to add, rows is kept as it is and no copy is made.
    if (more.empty()) return;
    std::vector<RowNumber> merged;
    merged.reserve(rows.size() + more.size());
    // std::set_union needs both lists sorted ascending. A row found by both searches comes out
    // once.
    std::set_union(rows.begin(), rows.end(), more.begin(), more.end(), std::back_inserter(merged));
    rows.swap(merged);
}

}  // namespace vorn
