// Each scanning loop of the readings search against a literal check of the rule, on random
// questions long enough for whole vectors, with rare characters, polyphones, letters and digits.
#include "search/index/readings_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "initials/reading_initials.h"
#include "reference_unicode.h"
#include "search/index/text_fold.h"

namespace vorn {
namespace {

// Lists the kernels to test on this processor. Scalar is always included, AVX2 whenever the best
// kernel is anything but scalar, and AVX-512 only when it is the best, so a kernel the processor
// cannot run is never built.
std::vector<ReadingsFinder::Kernel> Kernels() {
    using Kernel = ReadingsFinder::Kernel;
    std::vector<Kernel> kernels = {Kernel::Scalar};
    const Kernel best = ReadingsFinder::BestKernel();
    if (best != Kernel::Scalar) kernels.push_back(Kernel::Avx2);
    if (best == Kernel::Avx512) kernels.push_back(Kernel::Avx512);
    return kernels;
}

// What each character of a question may be typed as, in order, skipping the rest.
std::vector<std::string> Typable(std::string_view question) {
    // Folds the question with the same FoldText the indexed column is built from, so letters and
    // digits are compared in the form the finder sees.
    const std::string folded = FoldText(question);
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < folded.size();) {
        const char32_t c = reference::NextCharacter(folded, i);
        // A letter or digit stands for itself as a one-letter set. Any other character gives the
        // initials of its readings, and one with none (punctuation, space) is dropped, so a run
        // can join the characters on either side of it.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            characters.emplace_back(1, static_cast<char>(c));
        } else if (!ReadingInitials(c).empty()) {
            characters.emplace_back(ReadingInitials(c));
        }
    }
    return characters;
}

// The first character position at or after from where the query is a run, or npos.
std::size_t LiteralFind(const std::vector<std::string>& characters, const std::string& query,
                        std::size_t from) {
    // With a non-empty query the loop bound alone would already give npos here. The guard matters
    // for an empty query, which would otherwise match an empty row at position 0.
    if (characters.empty()) return std::string::npos;
    // Position at matches when each query letter k is among the letters of character at+k. For
    // example, "cz" against {"cz"},{"z"} matches at 0 because c is in "cz" and z is in "z".
    for (std::size_t at = from; at + query.size() <= characters.size(); ++at) {
        bool all = true;
        for (std::size_t k = 0; k < query.size() && all; ++k) {
            all = characters[at + k].find(query[k]) != std::string::npos;
        }
        if (all) return at;
    }
    return std::string::npos;
}

TEST(ReadingsFinder, EveryKernelFindsWhatTheRuleAllows) {
    const std::vector<std::string> pool = {"长", "行", "重", "选", "学", "哈", "能", "件", "的",
                                           "是", "a",  "Z",  "7",  "，", " ",  "乐", "鳌", "們"};
    const std::vector<std::string> letters = {"c", "z", "h", "x", "n", "j", "d", "s",
                                              "a", "7", "l", "y", "t", "m", ","};
    // A fixed seed makes every run build the same banks and queries, so a failure reproduces.
    std::mt19937 random(1213);
    const auto below = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int round = 0; round < 30; ++round) {
        TextColumn questions;
        std::vector<std::vector<std::string>> typable;
        // Each round has 1 to 60 rows.
        const std::size_t rows = 1 + below(60);
        for (std::size_t r = 0; r < rows; ++r) {
            std::string question;
            // One row in four gets 0 to 2 characters, so empty and very short rows are common. The
            // rest get up to 199 characters.
            const std::size_t chars = below(4) == 0 ? below(3) : below(200);
            for (std::size_t i = 0; i < chars; ++i) question += pool[below(pool.size())];
            questions.Append(question);
            typable.push_back(Typable(question));
        }
        const FoldedColumn folded(questions);
        const ReadingsColumn column(folded);
        for (int q = 0; q < 20; ++q) {
            std::string query;
            const std::size_t length = 1 + below(5);
            for (std::size_t i = 0; i < length; ++i) query += letters[below(letters.size())];
            std::vector<RowNumber> expected;
            // Rows are numbered from 1, so row r's characters are in typable[r - 1].
            for (RowNumber r = 1; r <= rows; ++r) {
                if (LiteralFind(typable[r - 1], query, 0) != std::string::npos) {
                    expected.push_back(r);
                }
            }
            for (const auto kernel : Kernels()) {
                const ReadingsFinder finder(query, column, kernel);
                std::vector<RowNumber> found;
                // The whole-column scan must give exactly the literal matches, in ascending row
                // order.
                column.Symbols().FindRowsWith(finder, found);
                ASSERT_EQ(found, expected) << query << " kernel " << static_cast<int>(kernel);
                // Searching on from a position, as multiple keywords do.
                for (RowNumber r = 1; r <= rows; ++r) {
                    // from ranges from 0 to the row's character count inclusive, which covers a
                    // search starting at the very end, where no run fits and npos is expected.
                    const std::size_t from = below(typable[r - 1].size() + 1);
                    const std::size_t at = column.Symbols().FindInRow(r, finder, from);
                    ASSERT_EQ(at, LiteralFind(typable[r - 1], query, from))
                        << query << " row " << r << " from " << from;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vorn
