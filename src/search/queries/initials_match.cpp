/*
 * Answers initials mode's rule for one query, either by scanning or by testing single rows. The
 * constructor makes a finder for the stored initials and, only when every reading is followed, a
 * readings finder too. FindRows scans both columns side by side and merges their rows. PrepareFor
 * runs that scan once and keeps each rule's rows as RowSets, so Matches looks rows up instead of
 * calling TestTexts.
 */
#include "search/queries/initials_match.h"

#include "search/queries/side_by_side.h"

namespace vorn {

InitialsMatch::InitialsMatch(const BankIndex& index, std::string_view foldedQuery, bool allReadings)
    : index_(&index), query_(foldedQuery), stored_(index.Initials().MakeFinder(foldedQuery)) {
    if (allReadings) readings_.emplace(foldedQuery, index.Readings());
}

void InitialsMatch::FindRows(std::vector<RowNumber>& rows) const {
    // An empty query is found in every non-empty row, so one walk over both columns gives the
    // ascending union directly.
    if (readings_ && query_.empty()) {
        // Every row with anything to type in either column: one pass, no merging.
        const FoldedColumn& initials = index_->Initials();
        const FoldedColumn& symbols = index_->Readings().Symbols();
        rows.clear();
        // Rows run from 1 to RowCount() inclusive.
        for (RowNumber row = 1; row <= initials.RowCount(); ++row) {
            if (!initials.Row(row).empty() || !symbols.Row(row).empty()) rows.push_back(row);
        }
        return;
    }
    std::vector<RowNumber> byReadings;
    FindByEachRule(rows, byReadings);
    MergeRows(rows, byReadings);
}

std::size_t InitialsMatch::ScannedBytes() const {
    std::size_t scanned = index_->Initials().Bytes().size();
    if (readings_) scanned += index_->Readings().Symbols().Bytes().size();
    return scanned;
}

void InitialsMatch::FindByEachRule(std::vector<RowNumber>& stored,
                                   std::vector<RowNumber>& byReadings) const {
    const auto findStored = [&] { index_->Initials().FindRows(stored_, stored); };
    if (!readings_) {
        findStored();
        byReadings.clear();
        return;
    }
    SideBySide(ScannedBytes(), findStored,
               [&] { index_->Readings().Symbols().FindRowsWith(*readings_, byReadings); });
}

bool InitialsMatch::ScanPays(std::size_t rows) const {
    return rows * FoldedColumn::kBytesPerRowTest >= ScannedBytes();
}

void InitialsMatch::PrepareFor(std::size_t rows) {
    // When scanning does not pay, prepared_ stays false, so Matches tests texts and MatchesNothing
    // is false.
    if (!ScanPays(rows)) return;
    std::vector<RowNumber> stored;
    std::vector<RowNumber> byReadings;
    FindByEachRule(stored, byReadings);
    storedRows_ = RowSet(stored);
    readingRows_ = RowSet(byReadings);
    prepared_ = true;
}

bool InitialsMatch::TestTexts(RowNumber initialsRow, RowNumber questionRow) const {
    // Initials are tested by the initials row, readings by the question row.
    return index_->Initials().RowContains(initialsRow, stored_) ||
           (readings_ && index_->Readings().Symbols().RowContains(questionRow, *readings_));
}

}  // namespace vorn
