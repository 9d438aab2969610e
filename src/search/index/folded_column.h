// One column of the bank in folded form, rows separated by the byte 0xFF, with the byte counts
// that steer the substring search; the scans and row tests every search is made of.
#pragma once

#include <string_view>
#include <vector>

#include "bank/text_column.h"
#include "search/kernels/substring_search.h"

namespace vorn {

class FoldedColumn {
public:
    explicit FoldedColumn(const TextColumn& source);
    // A column whose rows are already in the form searched, each ended by kSeparator.
    static FoldedColumn FromSearchedText(TextColumn text);

    // Never part of well-formed UTF-8, so a match can never run from one row into the next.
    static constexpr char kSeparator = '\xFF';
    // Bytes a scan reads in the time one row's text is tested on its own; measured with
    // vorn-bench. Rows on display beyond a column's bytes over this are tested faster by
    // looking them up in what one scan of the whole column found.
    static constexpr std::size_t kBytesPerRowTest = 256;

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

    // Every row holding a match of a finder of another kind, ascending, into rows (emptied
    // first). The finder has Empty() and Find(haystack, from, readable) as SubstringFinder has.
    template <class Finder>
    void FindRowsWith(const Finder& finder, std::vector<RowNumber>& rows) const {
        rows.clear();
        if (finder.Empty()) {
            FindNonEmptyRows(rows);
        } else {
            FindRowsOneByOne(finder, 1, RowCount() + 1, rows);
        }
    }

    // Where the needle starts in a row at or after from, or npos. The empty text (row 0, a row
    // past the end, or an empty row) contains nothing, not even the empty needle.
    template <class Finder>
    std::size_t FindInRow(RowNumber row, const Finder& finder, std::size_t from) const {
        const std::string_view text = text_.Row(row);
        if (text.empty()) return SubstringFinder::npos;
        const std::size_t readable = text_.Bytes().size() - text_.RowStart(row);
        return finder.Find(text, from, readable);
    }
    template <class Finder>
    bool RowContains(RowNumber row, const Finder& finder) const {
        return FindInRow(row, finder, 0) != SubstringFinder::npos;
    }
    // Each needle found at or after where the one before it was found in the row.
    template <class Finder>
    bool ContainsInOrder(RowNumber row, const std::vector<Finder>& needles) const {
        std::size_t position = 0;
        for (const Finder& needle : needles) {
            position = FindInRow(row, needle, position);
            if (position == SubstringFinder::npos) return false;
        }
        return true;
    }

private:
    // Rows are searched in stretches, each one by one or all marked at once, whichever the hits
    // in the stretch before suggest.
    static constexpr RowNumber kStretchRows = 1024;
    // Fewer bytes than this per hit and marking is the faster; measured with vorn-bench.
    static constexpr std::size_t kBytesPerHitWorthMarking = 1024;
    // The same for checking a row for one more needle against a marking pass for them all.
    static constexpr std::size_t kBytesPerCheckWorthMarking = 256;
    // A marking pass compares each needle byte in every round: the needle bytes one pass takes
    // on before checking the rest row by row pays more. Measured with vorn-bench.
    static constexpr std::size_t kMarkedBytesPerPass = 10;

    FoldedColumn() : text_(kSeparator) {}

    template <class Finder>
    void FindRowsOneByOne(const Finder& finder, RowNumber first, RowNumber end,
                          std::vector<RowNumber>& rows) const {
        const std::string_view bytes = text_.Bytes();
        const std::string_view stretch = bytes.substr(0, text_.RowStart(end));
        RowNumber row = first;
        std::size_t from = text_.RowStart(first);
        for (;;) {
            const std::size_t hit = finder.Find(stretch, from, bytes.size());
            if (hit == SubstringFinder::npos) return;
            row = RowHolding(hit, row);
            rows.push_back(row);
            // One hit is enough for a row: go on from the start of the next.
            ++row;
            from = text_.RowStart(row);
        }
    }
    void MarkRows(const SubstringFinder& finder, RowNumber first, RowNumber end,
                  std::vector<RowNumber>& rows) const;
    // The row holding the byte at offset, found by galloping forward from hint, a row that
    // starts at or before offset: hits arrive in ascending order, mostly close together.
    RowNumber RowHolding(std::size_t offset, RowNumber hint) const;
    void FindNonEmptyRows(std::vector<RowNumber>& rows) const;

    TextColumn text_;
    ByteFrequencies frequencies_;
};

}  // namespace vorn
