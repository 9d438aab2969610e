/*
 * Gathers a loaded bank's figures. The lint runs over the whole file, question lengths are
 * measured in code points, and the initials share is read from the lint's counts. Lengths are
 * tallied into a vector counting rows per length, so the minimum, maximum, median, 90th percentile
 * and buckets all come from those counts without sorting.
 */
#include "care/bank_stats.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vorn {
namespace {

constexpr std::size_t kOpenBucketFrom = 100;

std::size_t CharacterCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        // A byte of the form 10xxxxxx continues a UTF-8 sequence, so only lead bytes are counted:
        // "中a" is 4 bytes and 2 characters.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The nearest-rank percentile: the smallest length that at least share of the rows do not
// exceed, from a count of rows per length.
std::size_t Percentile(const std::vector<std::size_t>& perLength, std::size_t rows, double share) {
    // For example, 5 rows with share 0.9 give ceil(4.5) = 5, the longest row. The floor of 1 keeps
    // share 0 from returning length 0 when no row has it.
    const auto wanted = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::ceil(share * static_cast<double>(rows))));
    std::size_t seen = 0;
    for (std::size_t length = 0; length < perLength.size(); ++length) {
        seen += perLength[length];
        if (seen >= wanted) return length;
    }
    // The counts add up to rows and wanted is at most rows for a share up to 1, so the loop
    // returns first; this falls back to the longest length.
    return perLength.size() - 1;
}

QuestionLengths MeasureQuestions(const QuestionBank& bank) {
    QuestionLengths lengths;
    const RowNumber rows = bank.QuestionCount();
    // An empty bank keeps every figure at zero and no buckets, which also keeps the mean from
    // dividing by zero and perLength[0] from being read.
    if (rows == 0) return lengths;
    std::vector<std::size_t> perLength;
    double total = 0;
    for (RowNumber i = 1; i <= rows; ++i) {
        const std::size_t length = CharacterCount(bank.Questions(i));
        if (length >= perLength.size()) perLength.resize(length + 1);
        ++perLength[length];
        total += static_cast<double>(length);
    }
    // The first length with a nonzero count; perLength grows only to the longest length plus one,
    // so its last index is the maximum.
    lengths.min = static_cast<std::size_t>(
        std::find_if(perLength.begin(), perLength.end(), [](std::size_t n) { return n != 0; }) -
        perLength.begin());
    lengths.max = perLength.size() - 1;
    lengths.median = Percentile(perLength, rows, 0.5);
    lengths.p90 = Percentile(perLength, rows, 0.9);
    lengths.mean = total / rows;

    // Empty questions get a bucket of their own, even when there are none.
    lengths.buckets.push_back({0, 0, perLength[0]});
    for (std::size_t from = 1; from <= lengths.max;) {
        // With a longest question of 125 characters, the buckets run 1-9, 10-19, ..., 90-99, then
        // 100-125. With a longest of 5, the bucket keeps to = 9, but the sum below stops at 5.
        const std::size_t to = from >= kOpenBucketFrom ? lengths.max : (from < 10 ? 9 : from + 9);
        LengthBucket bucket{from, to, 0};
        for (std::size_t length = from; length <= std::min(to, lengths.max); ++length) {
            bucket.count += perLength[length];
        }
        lengths.buckets.push_back(bucket);
        from = to + 1;
    }
    return lengths;
}

}  // namespace

BankStats ComputeBankStats(const LoadedBankFile& file) {
    BankStats stats;
    stats.lint = LintBank(file);
    stats.lengths = MeasureQuestions(file.bank);
    // With no records, the share stays 0.
    if (stats.lint.records != 0) {
        stats.initialsShare =
            static_cast<double>(stats.lint.Count(LintKind::Initials)) / stats.lint.records;
    }
    return stats;
}

}  // namespace vorn
