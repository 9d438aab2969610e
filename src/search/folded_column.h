// One column of the bank in folded form, rows separated by the byte 0xFF, with the byte counts
// that steer the substring search; the scans and row tests every search is made of.
#pragma once

#include <string_view>
#include <vector>

#include "bank/text_column.h"
#include "search/substring_search.h"

namespace vorn {

class FoldedColumn {
public:
    explicit FoldedColumn(const TextColumn& source);

    RowNumber RowCount() const { return text_.RowCount(); }
    std::string_view Row(RowNumber row) const { return text_.Row(row); }
    std::string_view Bytes() const { return text_.Bytes(); }
    const ByteFrequencies& Frequencies() const { return frequencies_; }

    // A finder for an already folded needle, tuned to this column's bytes.
    SubstringFinder MakeFinder(std::string_view foldedNeedle) const;

    // Every row containing the needle, ascending, into rows (emptied first). An empty needle
    // is in every row except the empty ones.
    void FindRows(const SubstringFinder& finder, std::vector<RowNumber>& rows) const;

    // Every row holding the needles in order, ascending, into rows: each needle found at or
    // after where the one before it was first found there (so they may overlap). None of the
    // needles may be empty.
    void FindRowsInOrder(const std::vector<SubstringFinder>& needles,
                         std::vector<RowNumber>& rows) const;

    // Where the needle starts in a row at or after from, or npos. The empty text (row 0, a row
    // past the end, or an empty row) contains nothing, not even the empty needle.
    std::size_t FindInRow(RowNumber row, const SubstringFinder& finder, std::size_t from) const;
    bool RowContains(RowNumber row, const SubstringFinder& finder) const {
        return FindInRow(row, finder, 0) != SubstringFinder::npos;
    }

private:
    // Rows are searched in stretches, each one by one or all marked at once, whichever the hits
    // in the stretch before suggest.
    static constexpr RowNumber kStretchRows = 1024;
    // Fewer bytes than this per hit and marking is the faster; measured with vorn-bench.
    static constexpr std::size_t kBytesPerHitWorthMarking = 1024;
    // The same for checking a row for one more needle against a marking pass for them all.
    static constexpr std::size_t kBytesPerCheckWorthMarking = 256;

    void FindRowsOneByOne(const SubstringFinder& finder, RowNumber first, RowNumber end,
                          std::vector<RowNumber>& rows) const;
    void MarkRows(const SubstringFinder& finder, RowNumber first, RowNumber end,
                  std::vector<RowNumber>& rows) const;
    bool ContainsInOrder(RowNumber row, const std::vector<SubstringFinder>& needles) const;
    // The row holding the byte at offset, found by galloping forward from hint, a row that
    // starts at or before offset: hits arrive in ascending order, mostly close together.
    RowNumber RowHolding(std::size_t offset, RowNumber hint) const;
    void FindNonEmptyRows(std::vector<RowNumber>& rows) const;

    TextColumn text_;
    ByteFrequencies frequencies_;
};

}  // namespace vorn
