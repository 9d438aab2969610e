// Initials mode's rule for one query: a row matches when its stored initials contain the query,
// or, when the search follows every reading, when the characters of its question, read by any
// of their readings, hold the query as a run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/index/bank_index.h"
#include "search/index/readings_finder.h"
#include "search/kernels/row_set.h"

namespace vorn {

class InitialsMatch {
public:
    InitialsMatch(const BankIndex& index, std::string_view foldedQuery, bool allReadings);

    // Every matching row, ascending, into rows (emptied first).
    void FindRows(std::vector<RowNumber>& rows) const;

    // Whether one scan of the columns costs less than testing this many rows one by one.
    bool ScanPays(std::size_t rows) const;

    // Before testing this many rows with Matches: when the scan pays, one scan of each column
    // answers every test at once.
    void PrepareFor(std::size_t rows);

    // After PrepareFor has scanned the columns: no row of the bank matches.
    bool MatchesNothing() const { return prepared_ && storedRows_.Empty() && readingRows_.Empty(); }

    // A row on display: its initials by the stored rule, its question by the readings.
    // Defined here so that narrowing, which asks for every row on display, inlines it.
    bool Matches(RowNumber initialsRow, RowNumber questionRow) const {
        if (prepared_) {
            return storedRows_.Contains(initialsRow) || readingRows_.Contains(questionRow);
        }
        return TestTexts(initialsRow, questionRow);
    }

private:
    bool TestTexts(RowNumber initialsRow, RowNumber questionRow) const;
    // Bytes one scan of the columns the rule looks at reads.
    std::size_t ScannedBytes() const;
    // The rows the stored initials hold the query in, and the rows the readings do (none when
    // they are not followed), both ascending; the two columns are scanned at once.
    void FindByEachRule(std::vector<RowNumber>& stored, std::vector<RowNumber>& byReadings) const;

    const BankIndex* index_;
    std::string query_;
    SubstringFinder stored_;
    std::optional<ReadingsFinder> readings_;
    // Filled by PrepareFor when scanning pays: which rows match by each rule.
    bool prepared_ = false;
    RowSet storedRows_;
    RowSet readingRows_;
};

}  // namespace vorn
