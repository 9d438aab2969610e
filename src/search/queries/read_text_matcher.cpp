#include "search/queries/read_text_matcher.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/character_properties.h"
#include "platform/utf8.h"
#include "search/index/text_fold.h"
#include "search/queries/read_panel.h"

namespace vorn {
namespace {

void AppendUtf8(char32_t c, std::string& out) {
    char bytes[utf8::kMaxLength];
    std::int32_t length = 0;
    utf8::Append(bytes, length, c);
    out.append(bytes, static_cast<std::size_t>(length));
}

// Appends the letters and digits of folded text, in order.
void AppendLettersAndDigits(std::string_view folded, std::u32string& characters) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(folded.data());
    const auto length = static_cast<std::int32_t>(folded.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t c = utf8::DecodeNext(bytes, i, length);
        if (c >= 0 && IsLetterOrDigit(static_cast<char32_t>(c))) {
            characters.push_back(static_cast<char32_t>(c));
        }
    }
}

}  // namespace

std::u32string ComparedCharacters(std::string_view utf8) {
    std::u32string characters;
    AppendLettersAndDigits(FoldText(utf8), characters);
    return characters;
}

int EditDistance(const std::u32string& a, const std::u32string& b, int limit) {
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    if (std::abs(n - m) > limit) return limit + 1;
    // Kept between calls: a reading compares thousands of candidates.
    thread_local std::vector<int> previous;
    thread_local std::vector<int> current;
    previous.resize(static_cast<std::size_t>(m) + 1);
    current.resize(static_cast<std::size_t>(m) + 1);
    for (int j = 0; j <= m; ++j) previous[static_cast<std::size_t>(j)] = j;
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        int rowBest = i;
        for (int j = 1; j <= m; ++j) {
            const auto uj = static_cast<std::size_t>(j);
            const int change = previous[uj - 1] + (a[static_cast<std::size_t>(i - 1)] != b[uj - 1]);
            current[uj] = std::min({change, previous[uj] + 1, current[uj - 1] + 1});
            rowBest = std::min(rowBest, current[uj]);
        }
        if (rowBest > limit) return limit + 1;
        std::swap(previous, current);
    }
    return std::min(previous[static_cast<std::size_t>(m)], limit + 1);
}

ReadTextMatcher::ReadTextMatcher(const QuestionBank& bank, const FoldedColumn& questions,
                                 const CharacterPairIndex* pairs, const CharacterRarity* rarity)
    : bank_(bank),
      questions_(questions),
      pairs_(pairs),
      ownRarity_(rarity == nullptr ? std::make_unique<CharacterRarity>(questions) : nullptr),
      rarity_(rarity == nullptr ? *ownRarity_ : *rarity) {}

void ReadTextMatcher::AddCandidateRows(const std::u32string& text,
                                       std::vector<std::uint8_t>& counts,
                                       std::vector<RowNumber>& candidates) const {
    // Pairs of neighbouring characters, or the one character of a one-character text.
    struct Probe {
        std::u32string characters;
        SubstringFinder finder;
    };
    std::vector<Probe> probes;
    const std::size_t width = text.size() >= 2 ? 2 : 1;
    for (std::size_t i = 0; i + width <= text.size(); ++i) {
        std::u32string characters = text.substr(i, width);
        const auto same = [&characters](const Probe& p) { return p.characters == characters; };
        if (std::any_of(probes.begin(), probes.end(), same)) continue;
        std::string piece;
        for (const char32_t c : characters) AppendUtf8(c, piece);
        probes.push_back({std::move(characters), questions_.MakeFinder(piece)});
    }
    const auto rarer = [this](const Probe& a, const Probe& b) {
        return a.finder.ExpectedCandidates(questions_.Frequencies()) <
               b.finder.ExpectedCandidates(questions_.Frequencies());
    };
    std::sort(probes.begin(), probes.end(), rarer);
    if (probes.size() > kProbes) probes.erase(probes.begin() + kProbes, probes.end());

    // Pairs each row holds, counted in one byte per row: a sort of every hit would cost more
    // than the scans once the pairs are common.
    std::vector<RowNumber> seen;
    std::vector<RowNumber> rows;
    for (const Probe& probe : probes) {
        if (pairs_ != nullptr && width == 2) {
            pairs_->FindRows(probe.characters[0], probe.characters[1], rows);
        } else {
            questions_.FindRows(probe.finder, rows);
        }
        for (const RowNumber row : rows) {
            if (counts[row]++ == 0) seen.push_back(row);
        }
    }
    // Rows holding the most pairs first; among as many, the earlier rows.
    std::vector<std::vector<RowNumber>> byCount(probes.size() + 1);
    for (const RowNumber row : seen) {
        byCount[counts[row]].push_back(row);
        counts[row] = 0;
    }
    std::size_t taken = 0;
    for (std::size_t count = probes.size(); count > 0 && taken < kMaxCandidates; --count) {
        std::vector<RowNumber>& level = byCount[count];
        std::sort(level.begin(), level.end());
        const std::size_t room = std::min(kMaxCandidates - taken, level.size());
        candidates.insert(candidates.end(), level.begin(),
                          level.begin() + static_cast<std::ptrdiff_t>(room));
        taken += room;
    }
}

namespace {

// The share of a missing character's weight that a character read in its place earns.
constexpr double kMisreadCredit = 0.5;

// The lines read, and each run of up to ReadTextMatcher::kMaxRunLines neighbouring ones, as
// compared, added to segments unless there already; a stretch of more lines also whole, as a
// question may wrap onto many.
void AddSegments(const ReadPanel& panel, const std::vector<std::u32string>& lines,
                 std::vector<std::u32string>& segments) {
    const auto add = [&segments](const std::u32string& segment) {
        if (segment.empty()) return;
        if (std::find(segments.begin(), segments.end(), segment) != segments.end()) return;
        segments.push_back(segment);
    };
    for (std::size_t first = 0; first < lines.size(); ++first) {
        const bool startsBlock = first == 0 || panel.blocks[first - 1] != panel.blocks[first];
        std::u32string run;
        for (std::size_t last = first;
             last < lines.size() && panel.blocks[last] == panel.blocks[first]; ++last) {
            run += lines[last];
            const bool endsBlock =
                last + 1 == lines.size() || panel.blocks[last + 1] != panel.blocks[first];
            if (last - first < ReadTextMatcher::kMaxRunLines || (startsBlock && endsBlock)) {
                add(run);
            }
        }
    }
}

// The characters of a segment, to count cheaply how many of a question's characters it holds.
class CharacterSet {
public:
    explicit CharacterSet(const std::u32string& text) : bmp_(0x10000, false) {
        for (const char32_t c : text) {
            if (c < bmp_.size()) bmp_[c] = true;
        }
    }
    // The characters of the question the set may hold; those beyond the BMP are not told
    // apart and always counted.
    std::size_t Holding(const std::u32string& question) const {
        std::size_t held = 0;
        for (const char32_t c : question) held += c >= bmp_.size() || bmp_[c];
        return held;
    }

private:
    std::vector<bool> bmp_;
};

// The letters and digits of a row of the folded column, as ComparedCharacters gives them.
void RowCharacters(std::string_view folded, std::u32string& characters) {
    characters.clear();
    AppendLettersAndDigits(folded, characters);
}

// The weight of the question the text holds: of the characters both have, each as often as
// both hold it, and half of what the text may have misread. A character of the text that the
// question lacks may stand for one the question has that the text lacks; as many of those as
// there are such characters in the text count half, the lightest first. Text that only shares a
// question's wording has no characters in place of the rare ones and earns nothing for them.
// Both sorted.
double HeldWeight(const std::u32string& text, const std::u32string& question,
                  const CharacterRarity& rarity) {
    double held = 0;
    std::size_t textOnly = 0;
    thread_local std::vector<float> missing;
    missing.clear();
    auto t = text.begin();
    auto q = question.begin();
    while (t != text.end() || q != question.end()) {
        if (q == question.end() || (t != text.end() && *t < *q)) {
            ++textOnly;
            ++t;
        } else if (t == text.end() || *q < *t) {
            missing.push_back(rarity.Weight(*q));
            ++q;
        } else {
            held += rarity.Weight(*q);
            ++t;
            ++q;
        }
    }
    const std::size_t misread = std::min(textOnly, missing.size());
    std::partial_sort(missing.begin(), missing.begin() + static_cast<std::ptrdiff_t>(misread),
                      missing.end());
    for (std::size_t i = 0; i < misread; ++i) held += kMisreadCredit * missing[i];
    return held;
}

bool Better(const ReadTextMatch& a, const ReadTextMatch& b) {
    if (a.edits != b.edits) return a.edits < b.edits;
    if (a.score != b.score) return a.score > b.score;
    if (a.rareShare != b.rareShare) return a.rareShare > b.rareShare;
    return a.row < b.row;
}

}  // namespace

ReadTextResult ReadTextMatcher::Match(std::string_view readText, double threshold) const {
    ReadTextResult result;
    const ReadPanel panel = SplitReadPanel(readText);
    std::vector<std::u32string> lines;
    std::vector<std::u32string> linesWithoutTitles;
    for (const std::string& line : panel.lines) {
        lines.push_back(ComparedCharacters(line));
        linesWithoutTitles.push_back(ComparedCharacters(WithoutTitle(line)));
    }
    // The lines as read, and without the question's number and the time left beside the
    // question, for games that print them on its line; a question ending in a number of
    // seconds still has its line whole.
    std::vector<std::u32string> segments;
    AddSegments(panel, lines, segments);
    AddSegments(panel, linesWithoutTitles, segments);
    if (segments.empty()) return result;
    std::vector<CharacterSet> segmentSets;
    for (const std::u32string& segment : segments) segmentSets.emplace_back(segment);
    std::vector<std::u32string> sortedSegments = segments;
    for (std::u32string& segment : sortedSegments) std::sort(segment.begin(), segment.end());

    std::vector<std::uint8_t> counts(static_cast<std::size_t>(questions_.RowCount()) + 1, 0);
    std::vector<RowNumber> candidates;
    for (const std::u32string& line : lines) {
        if (!line.empty()) AddCandidateRows(line, counts, candidates);
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    std::u32string question;
    std::u32string sortedQuestion;
    // Every question close enough in edits, whatever its rarity share, with its fewest edits:
    // what decides whether the text tells the best apart from a question with another answer.
    std::vector<std::pair<RowNumber, int>> close;
    for (const RowNumber row : candidates) {
        int fewestEdits = -1;
        RowCharacters(questions_.Row(row), question);
        bool found = false;
        ReadTextMatch best;
        double questionWeight = -1;
        for (std::size_t s = 0; s < segments.size(); ++s) {
            const std::u32string& text = segments[s];
            const double longer = static_cast<double>(std::max(text.size(), question.size()));
            // The most edits a question may need and still reach the threshold.
            const int limit = static_cast<int>((1.0 - threshold) * longer + 1e-9);
            // Every character of the one that is not matched in the other is an edit, and only
            // characters the segment holds can be matched: a bound that spares most candidates
            // the full comparison.
            const std::size_t held = std::min(text.size(), segmentSets[s].Holding(question));
            if (longer - static_cast<double>(held) > limit) continue;
            const int edits = EditDistance(text, question, limit);
            if (edits > limit) continue;
            if (fewestEdits < 0 || edits < fewestEdits) fewestEdits = edits;
            if (questionWeight < 0) {
                questionWeight = rarity_.Weight(question);
                sortedQuestion = question;
                std::sort(sortedQuestion.begin(), sortedQuestion.end());
            }
            const double rareShare =
                questionWeight > 0
                    ? HeldWeight(sortedSegments[s], sortedQuestion, rarity_) / questionWeight
                    : 1.0;
            if (rareShare + 1e-9 < threshold) continue;
            const ReadTextMatch match{row, edits, 1.0 - edits / longer, rareShare};
            if (!found || Better(match, best)) best = match;
            found = true;
        }
        if (found) result.matches.push_back(best);
        if (fewestEdits >= 0) close.emplace_back(row, fewestEdits);
    }
    std::sort(result.matches.begin(), result.matches.end(), Better);
    if (result.matches.size() > kMaxMatches) result.matches.resize(kMaxMatches);
    if (result.matches.empty()) return result;
    // Certain unless a question with another answer is as close: the text cannot tell them
    // apart, and a guess would be a wrong answer half the time.
    // A question that holds too little of its rarity is not offered, but it still makes the
    // best uncertain when it is as close.
    const ReadTextMatch& best = result.matches.front();
    result.certain = std::none_of(close.begin(), close.end(), [&](const auto& other) {
        return other.first != best.row && other.second <= best.edits &&
               bank_.Answers(other.first) != bank_.Answers(best.row);
    });
    return result;
}

}  // namespace vorn
