#include "search/readings_in_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "search/row_marking.h"
#include "search/row_set.h"
#include "search/simd_kernels.h"
#include "search/substring_search.h"

namespace vorn {
namespace {

// Checking a row for one more keyword costs about what a marking pass spends on this many bytes
// of the column; measured with vorn-bench.
constexpr std::size_t kBytesPerCheckWorthMarking = 256;
// A pass compares this many leading positions of each keyword; rows it marks for a longer one
// are checked in full after.
constexpr std::size_t kComparedPositions = 8;
// Byte sets looked up together: one bit of a table entry each.
constexpr std::size_t kSetsPerTable = 8;
// 36 typable characters, each with one set.
constexpr std::size_t kMaxTables = (36 + kSetsPerTable - 1) / kSetsPerTable;

// What a marking pass compares: the distinct byte sets of the compared keyword positions (one
// per letter typed), eight to a table whose entry for a byte has bit k set when set k of the
// table accepts the byte.
struct Plan {
    struct Position {
        std::size_t shift;  // from the keyword's start
        std::size_t set;
    };
    std::vector<LetterMask> letters;  // per set, the letter it is typed as
    std::vector<std::array<std::uint8_t, 256>> tables;
    std::vector<Position> positions;       // keyword after keyword
    std::vector<std::size_t> keywordEnds;  // per keyword, one past its last position
    std::size_t shifts = 1;                // compared positions of the longest keyword
    bool exact = true;                     // every position of every keyword compared
    bool possible = true;                  // no keyword holds a character that cannot be typed
};

Plan MakePlan(const std::vector<ReadingsFinder>& keywords) {
    Plan plan;
    std::vector<ByteSet> sets;
    for (const ReadingsFinder& keyword : keywords) {
        const std::vector<LetterMask>& letters = keyword.TypedLetters();
        for (std::size_t shift = 0; shift < letters.size(); ++shift) {
            if (letters[shift] == 0) plan.possible = false;
            if (shift >= kComparedPositions) {
                plan.exact = false;
                continue;
            }
            const auto known = std::find(plan.letters.begin(), plan.letters.end(), letters[shift]);
            const auto index = static_cast<std::size_t>(known - plan.letters.begin());
            if (known == plan.letters.end()) {
                plan.letters.push_back(letters[shift]);
                sets.push_back(keyword.AcceptedBytes()[shift]);
            }
            plan.positions.push_back({shift, index});
            plan.shifts = std::max(plan.shifts, shift + 1);
        }
        plan.keywordEnds.push_back(plan.positions.size());
    }
    plan.tables.resize((sets.size() + kSetsPerTable - 1) / kSetsPerTable);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            if (SetHolds(sets[i], static_cast<unsigned char>(byte))) {
                plan.tables[i / kSetsPerTable][byte] |=
                    static_cast<std::uint8_t>(1u << (i % kSetsPerTable));
            }
        }
    }
    return plan;
}

#if VORN_X86_KERNELS
// Marks rows of the column holding the keywords in order by their compared positions, bit i of
// rowBits for row i counted from 0. Returns how many rows it decided: the rows ending in the
// last bytes, too few for a whole round, are left unmarked.
__attribute__((target("avx512f,avx512bw,avx512vbmi,bmi,bmi2"))) std::size_t MarkAvx512(
    const Plan& plan, const ReadingsColumn& column, std::uint64_t* rowBits) {
    constexpr std::size_t kRound = 64;
    constexpr std::size_t kMaxPositions = kMaxMarkedNeedles * kComparedPositions;
    const std::size_t tableCount = plan.tables.size();
    __m512i tables[kMaxTables][4];
    for (std::size_t t = 0; t < tableCount; ++t) {
        for (std::size_t q = 0; q < 4; ++q) {
            tables[t][q] = _mm512_loadu_si512(&plan.tables[t][64 * q]);
        }
    }
    const std::size_t positionCount = plan.positions.size();
    std::size_t lookup[kMaxPositions];
    __m512i bits[kMaxPositions];
    // Per position, the starts whose byte there is a rare character not typed as wanted.
    std::uint64_t refused[kMaxPositions] = {};
    for (std::size_t p = 0; p < positionCount; ++p) {
        const Plan::Position& position = plan.positions[p];
        lookup[p] = position.shift * tableCount + position.set / kSetsPerTable;
        bits[p] = _mm512_set1_epi8(static_cast<char>(1u << (position.set % kSetsPerTable)));
    }
    const std::size_t keywordCount = plan.keywordEnds.size();
    const __m512i separators = _mm512_set1_epi8(FoldedColumn::kSeparator);
    const std::size_t span = kRound + plan.shifts - 1;  // bytes a round reads
    const std::string_view text = column.Symbols().Bytes();
    const char* bytes = text.data();
    const std::size_t size = text.size();
    // The rare characters not yet passed: their byte stands for several sets of letters, so the
    // tables accept it for every letter and the rounds that meet one refuse it where the
    // character cannot be typed as wanted.
    const ReadingsColumn::RareCharacters& rare = column.Rare();
    auto nextRare = rare.begin();

    bool carries[kMaxMarkedNeedles] = {};
    RowMarks marks{rowBits};
    for (std::size_t start = 0; size >= span && start <= size - span; start += kRound) {
        _mm_prefetch(bytes + start + 2048, _MM_HINT_T0);
        // Each shifted load's bytes looked up in every table.
        __m512i classified[kComparedPositions * kMaxTables];
        const __m512i first = _mm512_loadu_si512(bytes + start);
        for (std::size_t shift = 0; shift < plan.shifts; ++shift) {
            const __m512i shifted = shift == 0 ? first : _mm512_loadu_si512(bytes + start + shift);
            const __mmask64 top = _mm512_movepi8_mask(shifted);
            for (std::size_t t = 0; t < tableCount; ++t) {
                const __m512i low = _mm512_permutex2var_epi8(tables[t][0], shifted, tables[t][1]);
                const __m512i high = _mm512_permutex2var_epi8(tables[t][2], shifted, tables[t][3]);
                classified[shift * tableCount + t] = _mm512_mask_blend_epi8(top, low, high);
            }
        }
        const bool meetsRare = nextRare != rare.end() && nextRare->first < start + span;
        if (meetsRare) {
            for (auto it = nextRare; it != rare.end() && it->first < start + span; ++it) {
                const std::size_t at = it->first - start;
                for (std::size_t p = 0; p < positionCount; ++p) {
                    const Plan::Position& position = plan.positions[p];
                    if ((it->second & plan.letters[position.set]) != 0 || at < position.shift ||
                        at - position.shift >= kRound) {
                        continue;
                    }
                    refused[p] |= std::uint64_t{1} << (at - position.shift);
                }
            }
            while (nextRare != rare.end() && nextRare->first < start + kRound) ++nextRare;
        }
        const std::uint64_t ends = _mm512_cmpeq_epi8_mask(first, separators);
        std::uint64_t allowed = ~ends;
        std::uint64_t ended = 0;
        std::size_t p = 0;
        for (std::size_t j = 0; j < keywordCount; ++j) {
            std::uint64_t hits = ~std::uint64_t{0};
            for (; p < plan.keywordEnds[j]; ++p) {
                hits &= _mm512_test_epi8_mask(classified[lookup[p]], bits[p]) & ~refused[p];
            }
            ended = CarryThrough(ends, hits, carries[j], allowed);
        }
        marks.Add(ended, ends);
        if (meetsRare) std::fill(refused, refused + positionCount, 0);
    }
    rowBits[marks.word] = marks.marks;
    return marks.Rows();
}
#endif

}  // namespace

bool MarksReadingsInOrder(ReadingsFinder::Kernel kernel) {
#if VORN_X86_KERNELS
    return kernel == ReadingsFinder::Kernel::Avx512 &&
           ReadingsFinder::BestKernel() == ReadingsFinder::Kernel::Avx512 && RowMarkingAvailable();
#else
    (void)kernel;
    return false;
#endif
}

void MarkReadingsInOrder(const ReadingsColumn& column, const std::vector<ReadingsFinder>& keywords,
                         std::vector<RowNumber>& rows, ReadingsFinder::Kernel kernel) {
    rows.clear();
    const FoldedColumn& symbols = column.Symbols();
    const RowNumber count = symbols.RowCount();
    const Plan plan = MakePlan(keywords);
    if (count == 0 || !plan.possible) return;
    if (!MarksReadingsInOrder(kernel) || keywords.size() > kMaxMarkedNeedles) std::abort();
    std::vector<std::uint64_t> marks(count / 64 + 2);
#if VORN_X86_KERNELS
    const std::size_t decided = MarkAvx512(plan, column, marks.data());
#else
    const std::size_t decided = 0;
#endif
    // A keyword longer than the positions compared is checked in full in the rows marked.
    for (std::size_t word = 0; !plan.exact && word * 64 < decided; ++word) {
        for (std::uint64_t unsure = marks[word]; unsure != 0; unsure &= unsure - 1) {
            const int bit = __builtin_ctzll(unsure);
            const auto row = static_cast<RowNumber>(word * 64 + static_cast<std::size_t>(bit) + 1);
            if (!symbols.ContainsInOrder(row, keywords)) marks[word] &= ~(std::uint64_t{1} << bit);
        }
    }
    AppendMarkedRows(marks.data(), 1, static_cast<RowNumber>(decided + 1), rows);
    for (auto row = static_cast<RowNumber>(decided + 1); row <= count; ++row) {
        if (symbols.ContainsInOrder(row, keywords)) rows.push_back(row);
    }
}

void FindReadingsInOrder(const ReadingsColumn& column, const std::vector<ReadingsFinder>& keywords,
                         std::vector<RowNumber>& rows, ReadingsFinder::Kernel kernel) {
    const FoldedColumn& symbols = column.Symbols();
    const auto worthMarking = [&](double rowsToCheck) {
        return MarksReadingsInOrder(kernel) && keywords.size() <= kMaxMarkedNeedles &&
               rowsToCheck * static_cast<double>(keywords.size() * kBytesPerCheckWorthMarking) >
                   static_cast<double>(symbols.Bytes().size());
    };
    const ReadingsFinder& rarest = *std::min_element(
        keywords.begin(), keywords.end(), [](const ReadingsFinder& a, const ReadingsFinder& b) {
            return a.ExpectedCandidates() < b.ExpectedCandidates();
        });
    // When the byte counts already say the rarest keyword is everywhere, its own scan, which
    // only decides between the two ways, is skipped.
    if (worthMarking(rarest.ExpectedCandidates())) {
        MarkReadingsInOrder(column, keywords, rows, kernel);
        return;
    }
    symbols.FindRowsWith(rarest, rows);
    if (keywords.size() == 1) return;
    if (worthMarking(static_cast<double>(rows.size()))) {
        MarkReadingsInOrder(column, keywords, rows, kernel);
        return;
    }
    const auto rejected = [&](RowNumber row) { return !symbols.ContainsInOrder(row, keywords); };
    rows.erase(std::remove_if(rows.begin(), rows.end(), rejected), rows.end());
}

}  // namespace vorn
