#include "search/index/folded_column.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "search/index/text_fold.h"
#include "search/kernels/row_set.h"

namespace vorn {
FoldedColumn::FoldedColumn(const TextColumn& source) : text_(kSeparator) {
    const RowNumber count = source.RowCount();
    text_.Reserve(source.Bytes().size(), count);
    for (RowNumber row = 1; row <= count; ++row) {
        const std::string_view text = source.Row(row);
        text_.AppendFilled(3 * text.size(), [text](char* out) { return FoldTextInto(text, out); });
    }
    text_.ShrinkToFit();
    frequencies_ = ByteFrequencies(text_.Bytes());
}

FoldedColumn FoldedColumn::FromSearchedText(TextColumn text) {
    FoldedColumn column;
    column.text_ = std::move(text);
    column.text_.ShrinkToFit();
    column.frequencies_ = ByteFrequencies(column.text_.Bytes());
    return column;
}

SubstringFinder FoldedColumn::MakeFinder(std::string_view foldedNeedle) const {
    return SubstringFinder(foldedNeedle, frequencies_);
}

void FoldedColumn::FindRows(const SubstringFinder& finder, std::vector<RowNumber>& rows) const {
    rows.clear();
    if (finder.Needle().empty()) {
        FindNonEmptyRows(rows);
        return;
    }
    const RowNumber count = text_.RowCount();
    if (!finder.MarksRows()) {
        FindRowsOneByOne(finder, 1, count + 1, rows);
        return;
    }
    // A hit found one by one costs a mispredicted branch, which outweighs the scan itself once
    // hits come often; then the next stretch of rows is marked branch-free instead.
    bool dense = false;
    for (RowNumber first = 1; first <= count; first += kStretchRows) {
        const RowNumber end = std::min<RowNumber>(first + kStretchRows, count + 1);
        const std::size_t before = rows.size();
        if (dense) {
            MarkRows(finder, first, end, rows);
        } else {
            FindRowsOneByOne(finder, first, end, rows);
        }
        const std::size_t bytes = text_.RowStart(end) - text_.RowStart(first);
        dense = (rows.size() - before) * kBytesPerHitWorthMarking > bytes;
    }
}

void FoldedColumn::MarkRows(const SubstringFinder& finder, RowNumber first, RowNumber end,
                            std::vector<RowNumber>& rows) const {
    std::array<std::uint64_t, kStretchRows / 64 + 1> marks{};
    const std::size_t begin = text_.RowStart(first);
    finder.MarkRows(text_.Bytes().substr(begin, text_.RowStart(end) - begin), kSeparator,
                    marks.data());
    AppendMarkedRows(marks.data(), first, end, rows);
}

void FoldedColumn::FindRowsInOrder(const std::vector<SubstringFinder>& needles,
                                   std::vector<RowNumber>& rows) const {
    std::vector<std::size_t> byRarity(needles.size());
    for (std::size_t i = 0; i < needles.size(); ++i) byRarity[i] = i;
    std::stable_sort(byRarity.begin(), byRarity.end(), [&](std::size_t a, std::size_t b) {
        return needles[a].ExpectedCandidates(frequencies_) <
               needles[b].ExpectedCandidates(frequencies_);
    });
    const SubstringFinder& rarest = needles[byRarity.front()];
    const std::size_t bytes = text_.Bytes().size();
    const auto worthMarking = [&](double rows) {
        return rows * static_cast<double>(needles.size() * kBytesPerCheckWorthMarking) >
               static_cast<double>(bytes);
    };
    const bool markable = needles.size() > 1 && needles.front().Width() >= SimdWidth::Avx2 &&
                          needles.size() <= kMaxMarkedNeedles && RowMarkingAvailable();
    const auto rejected = [&](RowNumber row) { return !ContainsInOrder(row, needles); };
    // Few rows hold the rarest needle: check them one by one. Many: one marking pass over the
    // whole column costs less. When the byte counts already say the rarest is everywhere, its
    // own scan is skipped.
    if (!markable || !worthMarking(rarest.ExpectedCandidates(frequencies_))) {
        FindRows(rarest, rows);
        if (needles.size() == 1) return;
        if (!markable || !worthMarking(static_cast<double>(rows.size()))) {
            rows.erase(std::remove_if(rows.begin(), rows.end(), rejected), rows.end());
            return;
        }
    }
    // A pass costs by the bytes it compares, so it marks the rarest needles that fit the budget,
    // kept in the order typed. A row holding all the needles in order holds any of them in
    // order, so the rows marked are a superset, checked in full after.
    std::vector<bool> marked(needles.size(), false);
    std::size_t compared = 0;
    for (const std::size_t i : byRarity) {
        const std::size_t width = std::min(needles[i].Needle().size(), kMarkedBytes);
        if (compared != 0 && compared + width > kMarkedBytesPerPass) break;
        marked[i] = true;
        compared += width;
    }
    std::vector<std::string_view> texts;
    bool exact = true;
    for (std::size_t i = 0; i < needles.size(); ++i) {
        // Marking compares only the first bytes of a long needle.
        exact = exact && marked[i] && needles[i].Needle().size() <= kMarkedBytes;
        if (marked[i]) texts.push_back(needles[i].Needle());
    }
    std::vector<std::uint64_t> marks(text_.RowCount() / 64 + 2);
    MarkRowsInOrder(texts, text_.Bytes(), kSeparator, marks.data(), needles.front().Width());
    rows.clear();
    AppendMarkedRows(marks.data(), 1, text_.RowCount() + 1, rows);
    if (!exact) rows.erase(std::remove_if(rows.begin(), rows.end(), rejected), rows.end());
}

void FoldedColumn::FindNonEmptyRows(std::vector<RowNumber>& rows) const {
    const RowNumber count = text_.RowCount();
    rows.reserve(count);
    // A row of the separator alone is empty; no byte of the text needs to be looked at.
    std::size_t start = text_.RowStart(1);
    for (RowNumber row = 1; row <= count; ++row) {
        const std::size_t next = text_.RowStart(row + 1);
        if (next - start > 1) rows.push_back(row);
        start = next;
    }
}

RowNumber FoldedColumn::RowHolding(std::size_t offset, RowNumber hint) const {
    const RowNumber count = text_.RowCount();
    // Invariant: row lo starts at or before offset, row hi after it (count + 1: the end).
    RowNumber lo = hint;
    RowNumber hi = count + 1;
    for (RowNumber step = 1; step <= count - lo; step *= 2) {
        if (text_.RowStart(lo + step) > offset) {
            hi = lo + step;
            break;
        }
        lo += step;
    }
    while (hi - lo > 1) {
        const RowNumber mid = lo + (hi - lo) / 2;
        if (text_.RowStart(mid) <= offset) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

}  // namespace vorn
