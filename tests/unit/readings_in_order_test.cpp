// Multiple keywords over the readings column, by every kernel this processor has, against the
// literal rule: keywords that overlap, keywords split across the pass's 64-byte rounds, rows at
// the column's start and end, empty rows, rare characters, and random banks of many rows.
#include "search/queries/readings_in_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reference_search.h"
#include "search/queries/multi_keyword_search.h"

namespace vorn {
namespace {

using Kernel = ReadingsFinder::Kernel;

// All three kernels are listed. ExpectEveryKernelFinds skips any kernel that compares above
// BestKernel, so a missing instruction set is never run.
std::vector<Kernel> AllKernels() { return {Kernel::Scalar, Kernel::Avx2, Kernel::Avx512}; }

// The members are initialized in declaration order: questions, then folded from questions, then
// readings from folded. The initializer list depends on that order, not on its own order.
struct Bank {
    TextColumn questions;
    FoldedColumn folded;
    ReadingsColumn readings;

    explicit Bank(const std::vector<std::string>& rows)
        : questions(Column(rows)), folded(questions), readings(folded) {}

    // Static so that questions can be built inside the member initializer list, before folded uses
    // it.
    static TextColumn Column(const std::vector<std::string>& rows) {
        TextColumn column;
        for (const std::string& row : rows) column.Append(row);
        return column;
    }
};

// Gives the 1-based number of each row the reference accepts for the keywords in order, in
// ascending order.
std::vector<RowNumber> Expected(const std::vector<std::string>& rows,
                                const std::vector<std::string>& keywords) {
    std::vector<RowNumber> expected;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (reference::ReadingsHoldInOrder(rows[r], keywords)) {
            expected.push_back(static_cast<RowNumber>(r + 1));
        }
    }
    return expected;
}

// Both ways with every kernel: the choice between them, and the marking pass forced.
void ExpectEveryKernelFinds(const std::vector<std::string>& rows,
                            const std::vector<std::string>& keywords,
                            const std::vector<RowNumber>& expected) {
    const Bank bank(rows);
    for (const Kernel kernel : AllKernels()) {
        // Compares enum values, so AVX-512 is tried only when it is the processor's best kernel,
        // and AVX2 whenever the best is AVX2 or above.
        if (kernel != Kernel::Scalar && ReadingsFinder::BestKernel() < kernel) continue;
        std::vector<ReadingsFinder> finders;
        for (const std::string& keyword : keywords) finders.emplace_back(keyword, bank.readings);
        // found starts as the bogus row 99, so the check fails unless the call replaces the
        // vector's contents instead of appending to them.
        std::vector<RowNumber> found = {99};
        FindReadingsInOrder(bank.readings, finders, found, kernel);
        EXPECT_EQ(found, expected) << "kernel " << static_cast<int>(kernel);
        // The forced marking pass is run only for kernels for which MarksReadingsInOrder is true.
        if (!MarksReadingsInOrder(kernel)) continue;
        found = {99};
        MarkReadingsInOrder(bank.readings, finders, found, kernel);
        EXPECT_EQ(found, expected) << "marking, kernel " << static_cast<int>(kernel);
    }
}

struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<std::string> keywords;
    std::vector<RowNumber> expected;
};

std::vector<std::string> Repeated(const std::string& row, std::size_t times) {
    return std::vector<std::string>(times, row);
}

// Replaces the row at index at in a copy and returns it, so calls nest. For example,
// With(With(Repeated("xyxyxyxy", 100), 0, "ab"), 99, "ab") gives "ab" as rows 1 and 100.
std::vector<std::string> With(std::vector<std::string> rows, std::size_t at,
                              const std::string& row) {
    rows[at] = row;
    return rows;
}

TEST(ReadingsInOrder, CasesAsTheRowByRowRuleDecidesThem) {
    // 63 filler characters put the next two at zero-based positions 63 and 64 from the row's
    // start, on either side of a 64 boundary.
    const std::string x63(63, 'x');
    const std::vector<Case> cases = {
        {"overlap: the second keyword where the first was found",
         {"ab", "ba", "a"},
         {"ab", "ab"},
         {1}},
        {"one character for two keywords", {"ab", "ba", "a", "b"}, {"a", "a"}, {1, 2, 3}},
        {"order as typed", {"ab", "ba", "a"}, {"b", "a"}, {2}},
        {"a keyword across a 64-byte round", {x63 + "zg", "xzxg"}, {"zg"}, {1}},
        {"keywords in two rounds", {"xq" + x63 + "zg", x63 + "zgq"}, {"q", "zg"}, {1}},
        {"keywords in two rounds, reversed", {"xq" + x63 + "zg", x63 + "zgq"}, {"zg", "q"}, {2}},
        {"rows at the column's start and end",
         With(With(Repeated("xyxyxyxy", 100), 0, "ab"), 99, "ab"),
         {"a", "b"},
         {1, 100}},
        {"empty rows between", {"", "，。", "ab", "", "ba", ""}, {"a", "b"}, {3}},
        {"rare character typed as one of its readings", {"a哈", "哈a", "a哈b"}, {"a", "s"}, {1, 3}},
        {"rare character not typed as any reading", {"a哈", "a哈" + x63}, {"a", "z"}, {}},
        {"rare character in two keywords at once", {"哈", "x哈"}, {"h", "t"}, {1, 2}},
        {"Chinese characters by every reading", {"长城", "行长", "重要", "城长"}, {"h", "z"}, {2}},
        {"a keyword longer than the positions compared",
         {"abcdefghijk", "abcdefghijx"},
         {"b", "abcdefghijk"},
         {}},
        {"a long keyword found", {"abcdefghijk", "xabcdefghijkb"}, {"a", "bcdefghijk"}, {1, 2}},
        {"a character that cannot be typed", {"a,b", "ab"}, {"a", ","}, {}},
        {"ten keywords",
         {"abcdefghij", "abcdefghji"},
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference is checked against the hand-written expectation first, so a wrong
        // reference stops the case before the kernels are judged against it.
        ASSERT_EQ(Expected(c.rows, c.keywords), c.expected) << "the reference disagrees";
        ExpectEveryKernelFinds(c.rows, c.keywords, c.expected);
    }
}

TEST(ReadingsInOrder, RandomBanksAsTheRowByRowRuleDecidesThem) {
    const std::vector<std::string> pool = {"长", "行", "重", "选", "学", "哈", "能", "件", "的",
                                           "是", "a",  "Z",  "7",  "，", " ",  "乐", "鳌", "們"};
    const std::vector<std::string> letters = {"c", "z", "h", "x", "n", "j", "d",
                                              "s", "a", "7", "l", "y", "t", "m"};
    std::mt19937 random(1612);
    const auto below = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> rows;
        // Each round has 1 to 400 rows. One row in four has 0 to 2 characters, the rest up to 89.
        const std::size_t count = 1 + below(400);
        for (std::size_t r = 0; r < count; ++r) {
            std::string question;
            const std::size_t chars = below(4) == 0 ? below(3) : below(90);
            for (std::size_t i = 0; i < chars; ++i) question += pool[below(pool.size())];
            rows.push_back(question);
        }
        for (int q = 0; q < 10; ++q) {
            // Each query has 1 to kMaxKeywords keywords.
            std::vector<std::string> keywords(1 + below(kMaxKeywords));
            for (std::string& keyword : keywords) {
                // One keyword in three has 1 to 10 letters, the others 1 or 2. Short keywords that
                // overlap and match often therefore dominate, while long ones are still tried.
                const std::size_t length = 1 + (below(3) == 0 ? below(10) : below(2));
                for (std::size_t i = 0; i < length; ++i) keyword += letters[below(letters.size())];
            }
            SCOPED_TRACE(testing::PrintToString(keywords));
            // Here the expectation comes only from the reference, which the case table above has
            // checked.
            ExpectEveryKernelFinds(rows, keywords, Expected(rows, keywords));
        }
    }
}

}  // namespace
}  // namespace vorn
