/*
 * Records the keyword searches of one run of typing on one index. Scanned starts a run. Narrowed
 * adds an entry only when Continues held and the query lengthens the last one, so each entry's
 * rows equal a scan's. Recall answers later queries from those entries.
 */
#include "search/queries/keyword_scans.h"

#include <utility>

namespace vorn {
namespace {

// Whether earlier is a prefix of query, equal included: "ab" and "abc" lengthen "ab", and "a" does
// not.
bool Lengthens(const std::string& query, const std::string& earlier) {
    return query.compare(0, earlier.size(), earlier) == 0;
}

void FillLists(const std::vector<RowNumber>& rows, ResultLists& lists) {
    lists.List1 = rows;
    lists.List2 = rows;
    lists.List3 = rows;
    lists.sameAscendingRows = true;
}

}  // namespace

void KeywordScans::Scanned(const BankIndex& index, std::string foldedQuery,
                           const std::vector<RowNumber>& rows) {
    index_ = &index;
    entries_.clear();
    entries_.push_back({std::move(foldedQuery), rows});
}

bool KeywordScans::Continues(const BankIndex& index, const ResultLists& lists) const {
    return index_ == &index && !entries_.empty() && lists.sameAscendingRows &&
           lists.List1 == entries_.back().rows;
}

void KeywordScans::Narrowed(bool continued, std::string foldedQuery,
                            const std::vector<RowNumber>& rows) {
    // Continues only held with entries present, so back() is read only after continued is true.
    if (!continued || !Lengthens(foldedQuery, entries_.back().foldedQuery)) {
        entries_.clear();
        return;
    }
    entries_.push_back({std::move(foldedQuery), rows});
}

bool KeywordScans::Recall(const BankIndex& index, const std::string& foldedQuery,
                          ResultLists& lists) {
    if (index_ != &index || entries_.empty()) return false;
    for (std::size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].foldedQuery != foldedQuery) continue;
        // Dropping later entries makes this query the run's last, so the next lengthening narrows
        // from it.
        entries_.resize(i + 1);
        FillLists(entries_.back().rows, lists);
        return true;
    }
    // Every row holding the query holds each of its beginnings.
    if (entries_.back().rows.empty() && Lengthens(foldedQuery, entries_.back().foldedQuery)) {
        entries_.push_back({foldedQuery, {}});
        FillLists({}, lists);
        return true;
    }
    return false;
}

}  // namespace vorn
