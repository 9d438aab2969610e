// Multiple keywords over the readings column: the rows holding every keyword in order, each
// starting at or after where the one before it was found, so that they may overlap. Where many
// rows hold the keywords, one branch-free pass marks them all instead of checking row by row.
#pragma once

#include <vector>

#include "search/index/readings_finder.h"

namespace vorn {

// Whether MarkReadingsInOrder runs with this kernel here: AVX-512 VBMI with GFNI, or AVX2, each
// with a fast pext.
bool MarksReadingsInOrder(ReadingsFinder::Kernel kernel);

// Every row of the column in which the keywords (at least one, none empty) occur in order,
// ascending, into rows (emptied first): each found at or after where the one before it was
// found, as FoldedColumn::ContainsInOrder tells for one row. The rows of the keyword the byte
// counts call rarest are checked one by one, or, when a sample of rows says many hold it, all
// rows are marked.
void FindReadingsInOrder(const ReadingsColumn& column, const std::vector<ReadingsFinder>& keywords,
                         std::vector<RowNumber>& rows,
                         ReadingsFinder::Kernel kernel = ReadingsFinder::BestKernel());

// The same rows by the marking pass alone: per 64 bytes, each compared keyword position looked
// up in the byte sets it accepts, and per keyword one carry chain from its first allowed start
// to the separator ending its row. Only where MarksReadingsInOrder(kernel).
void MarkReadingsInOrder(const ReadingsColumn& column, const std::vector<ReadingsFinder>& keywords,
                         std::vector<RowNumber>& rows, ReadingsFinder::Kernel kernel);

}  // namespace vorn
