// Finds the bank's questions in text read off the screen, which may hold recognition errors:
// characters read wrong, dropped or added, punctuation and spaces of either width. A question
// is only offered when the text is close enough to it and closer than to any question with
// another answer, so that a misread shows nothing rather than a wrong answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_bank.h"
#include "search/character_pair_index.h"
#include "search/folded_column.h"

namespace vorn {

struct ReadTextMatch {
    RowNumber row = 0;
    int edits = 0;       // characters to change, drop or add to turn the text into the question
    double score = 0.0;  // 1 - edits / the longer of the two, both without punctuation and spaces
};

struct ReadTextResult {
    // The questions scoring at least the threshold, best first (fewest edits, then the earliest
    // row), at most kMaxMatches.
    std::vector<ReadTextMatch> matches;
    // The first match may be shown as the answer: no question with another answer is as close.
    bool certain = false;
};

// The text as it is compared: folded, letters and digits only, as code points.
std::u32string ComparedCharacters(std::string_view utf8);

// Characters to change, drop or add to turn a into b; any count above limit is reported as
// limit + 1.
int EditDistance(const std::u32string& a, const std::u32string& b, int limit);

class ReadTextMatcher {
public:
    // All must outlive the matcher; questions is the bank's folded question column. pairs, if
    // given, is built from it and finds the same rows faster than scanning it.
    ReadTextMatcher(const QuestionBank& bank, const FoldedColumn& questions,
                    const CharacterPairIndex* pairs = nullptr);

    static constexpr std::size_t kMaxMatches = 10;
    // Below this score a question is not offered; chosen with the recognition benchmark.
    static constexpr double kDefaultThreshold = 0.6;

    ReadTextResult Match(std::string_view readText, double threshold = kDefaultThreshold) const;

private:
    // Rows sharing the most character pairs with the text, at most kMaxCandidates of them.
    std::vector<RowNumber> CandidateRows(const std::u32string& text) const;

    // Character pairs looked up per text, the rarest first; one read right is enough to find
    // the question.
    static constexpr std::size_t kProbes = 8;
    static constexpr std::size_t kMaxCandidates = 4000;

    const QuestionBank& bank_;
    const FoldedColumn& questions_;
    const CharacterPairIndex* pairs_;
};

}  // namespace vorn
