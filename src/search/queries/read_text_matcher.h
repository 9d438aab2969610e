// Finds the bank's questions in text read off the screen, which may hold recognition errors:
// characters read wrong, dropped or added, punctuation and spaces of either width. The text is
// read as a player reads a quiz panel: each line, and each run of neighbouring lines, is held
// against the questions, so a title, a timer or the options around the question do not count
// against it, and an option line never counts as the question. A question is only offered when
// the text is close enough to it, holds most of what is rare in it, and is closer to it than to
// any question with another answer, so that a misread shows nothing rather than a wrong answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_bank.h"
#include "search/index/character_pair_index.h"
#include "search/index/character_rarity.h"
#include "search/index/folded_column.h"

namespace vorn {

struct ReadTextMatch {
    RowNumber row = 0;
    // Characters to change, drop or add to turn the closest line or run of lines read into the
    // question.
    int edits = 0;
    double score = 0.0;  // 1 - edits / the longer of the two, both without punctuation and spaces
    // The share of the question's rarity (CharacterRarity) that characters read there hold; a
    // character read in place of a missing one counts for half of it.
    double rareShare = 0.0;
};

struct ReadTextResult {
    // The questions whose score and rare share both reach the threshold, best first (fewest
    // edits, then the higher score, then the earliest row), at most kMaxMatches.
    std::vector<ReadTextMatch> matches;
    // The first match may be shown as the answer: no question with another answer is as close.
    bool certain = false;
};

// How well a reading was matched, to choose between readings of one picture: the best match's
// score when it may be shown, else 0.
inline double ReadingScore(const ReadTextResult& result) {
    return result.certain ? result.matches.front().score : 0.0;
}

// The text as it is compared: folded, letters and digits only, as code points.
std::u32string ComparedCharacters(std::string_view utf8);

// Characters to change, drop or add to turn a into b; any count above limit is reported as
// limit + 1.
int EditDistance(const std::u32string& a, const std::u32string& b, int limit);

class ReadTextMatcher {
public:
    // All must outlive the matcher; questions is the bank's folded question column. pairs, if
    // given, is built from it and finds the same rows faster than scanning it. rarity, if given,
    // is built from it too; if not, the matcher builds its own, a pass over the column.
    ReadTextMatcher(const QuestionBank& bank, const FoldedColumn& questions,
                    const CharacterPairIndex* pairs = nullptr,
                    const CharacterRarity* rarity = nullptr);

    static constexpr std::size_t kMaxMatches = 10;
    // Below this score a question is not offered; chosen with the recognition benchmark.
    static constexpr double kDefaultThreshold = 0.6;
    // Lines read one after another that may together hold the question.
    static constexpr std::size_t kMaxRunLines = 3;

    ReadTextResult Match(std::string_view readText, double threshold = kDefaultThreshold) const;

private:
    // Rows sharing the most character pairs with the text, at most kMaxCandidates of them, added
    // to rows. counts holds a zero for every row and is left so.
    void AddCandidateRows(const std::u32string& text, std::vector<std::uint8_t>& counts,
                          std::vector<RowNumber>& rows) const;

    // Character pairs looked up per text, the rarest first; one read right is enough to find
    // the question.
    static constexpr std::size_t kProbes = 8;
    static constexpr std::size_t kMaxCandidates = 4000;

    const QuestionBank& bank_;
    const FoldedColumn& questions_;
    const CharacterPairIndex* pairs_;
    std::unique_ptr<const CharacterRarity> ownRarity_;
    const CharacterRarity& rarity_;
};

}  // namespace vorn
