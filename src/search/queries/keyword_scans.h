// The keyword searches of one run of typing, each with every row it found: a scan of the whole
// column, then the queries that only lengthened it, narrowing. Erasing back to one of them takes
// its rows again instead of scanning the column once more, and a query that lengthens one that
// found nothing finds nothing without a scan. Each entry holds exactly what a scan of its query
// finds, so what the lists show is the same either way.
#pragma once

#include <string>
#include <vector>

#include "bank/text_column.h"
#include "search/queries/result_lists.h"

namespace vorn {

class BankIndex;

class KeywordScans {
public:
    // A scan of the whole column for foldedQuery found rows (ascending); it starts a new run.
    void Scanned(const BankIndex& index, std::string foldedQuery,
                 const std::vector<RowNumber>& rows);

    // Whether lists still hold what the last entry found, so that narrowing them with a query
    // that lengthens it finds what a scan would.
    bool Continues(const BankIndex& index, const ResultLists& lists) const;
    // Narrowing found rows for foldedQuery; kept when the lists it narrowed continued the run
    // and the query lengthens the last one, and the run ends otherwise.
    void Narrowed(bool continued, std::string foldedQuery, const std::vector<RowNumber>& rows);

    // Fills lists as a scan for foldedQuery would, when the run tells what it finds: the rows of
    // an entry of that query (the entries after it are dropped), or none when the query
    // lengthens one that found none. False, with lists untouched, when only a scan can tell.
    bool Recall(const BankIndex& index, const std::string& foldedQuery, ResultLists& lists);

private:
    struct Entry {
        std::string foldedQuery;
        std::vector<RowNumber> rows;
    };

    const BankIndex* index_ = nullptr;  // whose column the entries were found in
    std::vector<Entry> entries_;        // each query lengthens the one before it
};

}  // namespace vorn
