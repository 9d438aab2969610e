// Figures of a bank for its maintainers: how many records, how many repeat a question, how long
// the questions are, and how many stored initials the conversion no longer gives.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "care/bank_lint.h"

namespace vorn {

struct LengthBucket {
    std::size_t from = 0;  // characters
    std::size_t to = 0;    // inclusive; the last bucket is open-ended
    std::size_t count = 0;
};

struct QuestionLengths {
    std::size_t min = 0, median = 0, p90 = 0, max = 0;
    double mean = 0;
    std::vector<LengthBucket> buckets;  // 0, 1-9, 10-19, ... up to the longest; 100 and more last
};

struct BankStats {
    LintReport lint;
    QuestionLengths lengths;
    // Questions whose stored initials differ from the conversion, as a share of all records.
    double initialsShare = 0;
};

// Lengths count characters (code points).
BankStats ComputeBankStats(const LoadedBankFile& file);

}  // namespace vorn
