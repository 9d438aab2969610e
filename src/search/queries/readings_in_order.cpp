#include "search/queries/readings_in_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "search/index/byte_set_lookup.h"
#include "search/kernels/row_marking.h"
#include "search/kernels/row_set.h"
#include "search/kernels/simd_kernels.h"
#include "search/kernels/substring_search.h"

namespace vorn {
namespace {

// Checking a row for one more keyword costs about what a marking pass spends on this many bytes
// of the column: the folded column's figure, which vorn-bench's multiple-keyword lines bear out
// for this pass too.
constexpr std::size_t kBytesPerCheckWorthMarking = 256;
// Rows looked at, spread over the column, to tell how many hold a keyword.
constexpr RowNumber kSampledRows = 1024;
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
    std::vector<ByteSet> sets;
    std::vector<std::array<std::uint8_t, 256>> tables;
    std::vector<Position> positions;       // keyword after keyword
    std::vector<std::size_t> keywordEnds;  // per keyword, one past its last position
    std::size_t shifts = 1;                // compared positions of the longest keyword
    bool exact = true;                     // every position of every keyword compared
    bool possible = true;                  // no keyword holds a character that cannot be typed
};

Plan MakePlan(const std::vector<ReadingsFinder>& keywords) {
    Plan plan;
    std::vector<ByteSet>& sets = plan.sets;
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

// How many rows of the column hold the keyword, judged by a sample of rows spread over it. The
// byte counts take a keyword's letters as independent, which in questions they are not: the
// initials of common words ("zd", "sy") are in ten times as many rows as they expect.
double SampledRows(const FoldedColumn& symbols, const ReadingsFinder& keyword) {
    const RowNumber count = symbols.RowCount();
    const RowNumber samples = std::min(count, kSampledRows);
    std::size_t holding = 0;
    for (RowNumber i = 0; i < samples; ++i) {
        const auto row = static_cast<RowNumber>(1 + std::uint64_t{i} * count / samples);
        holding += symbols.RowContains(row, keyword) ? 1 : 0;
    }
    return samples == 0 ? 0 : static_cast<double>(holding) * count / samples;
}

#if VORN_X86_KERNELS
// Every keyword's step of a round, one after the other, unrolled at compile time. Returns the
// separators the last keyword's carries reached.
template <std::size_t... J>
__attribute__((always_inline)) inline std::uint64_t CarryAll(std::uint64_t ends,
                                                             const std::uint64_t* hits,
                                                             bool* carries,
                                                             std::index_sequence<J...>) {
    std::uint64_t blocked = ends;
    std::uint64_t ended = 0;
    ((ended = CarryThrough(ends, hits[J], carries[J], blocked)), ...);
    return ended;
}

constexpr std::size_t kRound = 64;
constexpr std::size_t kMaxPositions = kMaxMarkedNeedles * kComparedPositions;

// The steps of a round once each compared position has its mask (bit i: the byte at the
// round's start + i + the position's shift is accepted): each keyword's hits, rare characters
// refused, the carries, the rows marked. The same for every kernel; the keywords are counted
// at compile time.
template <std::size_t kKeywords>
class RoundSteps {
public:
    // maskAt: per position, its mask among the masks a kernel makes for a round.
    RoundSteps(const Plan& plan, const ReadingsColumn& column, const std::size_t* maskAt,
               std::uint64_t* rowBits)
        : plan_(plan),
          maskAt_(maskAt),
          nextRare_(column.Rare().begin()),
          rareEnd_(column.Rare().end()),
          marks_{rowBits} {
        for (std::size_t j = 0, p = 0; j < kKeywords; ++j) {
            for (; p < plan.keywordEnds[j]; ++p) keywordOf_[p] = j;
        }
    }

    // Bytes a round reads from its start.
    std::size_t Span() const { return kRound + plan_.shifts - 1; }

    __attribute__((target("bmi,bmi2"), always_inline)) void Finish(std::size_t start,
                                                                   const std::uint64_t* masks,
                                                                   std::uint64_t ends) {
        std::uint64_t hits[kKeywords];
        if (plan_.positions.size() == kKeywords) {
            // One letter per keyword, the common case: a load each, without a loop to run.
            for (std::size_t j = 0; j < kKeywords; ++j) hits[j] = masks[maskAt_[j]];
        } else {
            std::size_t p = 0;
            for (std::size_t j = 0; j < kKeywords; ++j) {
                hits[j] = ~std::uint64_t{0};
                for (; p < plan_.keywordEnds[j]; ++p) hits[j] &= masks[maskAt_[p]];
            }
        }
        if (nextRare_ != rareEnd_ && nextRare_->first < start + Span()) Refuse(start, hits);
        marks_.Add(CarryAll(ends, hits, carries_, std::make_index_sequence<kKeywords>()), ends);
    }

    // How many rows the rounds decided.
    std::size_t Done() {
        marks_.rowBits[marks_.word] = marks_.marks;
        return marks_.Rows();
    }

private:
    // A rare character's byte stands for several sets of letters, so the tables accept it for
    // every letter it may be typed as; the rounds that meet one refuse it where the character
    // cannot be typed as wanted.
    void Refuse(std::size_t start, std::uint64_t* hits) {
        for (auto it = nextRare_; it != rareEnd_ && it->first < start + Span(); ++it) {
            const std::size_t at = it->first - start;
            for (std::size_t p = 0; p < plan_.positions.size(); ++p) {
                const Plan::Position& position = plan_.positions[p];
                if ((it->second & plan_.letters[position.set]) == 0 && at >= position.shift &&
                    at - position.shift < kRound) {
                    hits[keywordOf_[p]] &= ~(std::uint64_t{1} << (at - position.shift));
                }
            }
        }
        // Those beyond this round's 64 starts are met again by the next.
        while (nextRare_ != rareEnd_ && nextRare_->first < start + kRound) ++nextRare_;
    }

    const Plan& plan_;
    const std::size_t* maskAt_;
    ReadingsColumn::RareCharacters::const_iterator nextRare_;
    ReadingsColumn::RareCharacters::const_iterator rareEnd_;
    std::size_t keywordOf_[kMaxPositions];
    bool carries_[kKeywords] = {};
    RowMarks marks_;
};

// Marks rows of the column holding the keywords in order by their compared positions, bit i of
// rowBits for row i counted from 0. Returns how many rows it decided: the rows ending in the
// last bytes, too few for a whole round, are left unmarked.
template <std::size_t kKeywords>
__attribute__((target("avx512f,avx512bw,avx512vbmi,gfni,bmi,bmi2"))) std::size_t MarkAvx512(
    const Plan& plan, const ReadingsColumn& column, std::uint64_t* rowBits) {
    const std::size_t tableCount = plan.tables.size();
    __m512i tables[kMaxTables][4];
    for (std::size_t t = 0; t < tableCount; ++t) {
        for (std::size_t q = 0; q < 4; ++q) {
            tables[t][q] = _mm512_loadu_si512(&plan.tables[t][64 * q]);
        }
    }
    // Per position, where its set's mask lands among the masks of a round.
    std::size_t maskAt[kMaxPositions];
    for (std::size_t p = 0; p < plan.positions.size(); ++p) {
        const Plan::Position& position = plan.positions[p];
        maskAt[p] = (position.shift * tableCount + position.set / kSetsPerTable) * kSetsPerTable +
                    position.set % kSetsPerTable;
    }
    // The three steps that turn 64 table entries into eight 64-bit masks, one per set: the
    // bytes of each 8-byte group reversed, each group's 8 x 8 bits transposed (an affine
    // transformation by the group as its matrix), and byte k of every group gathered into
    // mask k.
    const __m512i reversed = _mm512_set_epi64(
        0x08090a0b0c0d0e0fLL, 0x0001020304050607LL, 0x08090a0b0c0d0e0fLL, 0x0001020304050607LL,
        0x08090a0b0c0d0e0fLL, 0x0001020304050607LL, 0x08090a0b0c0d0e0fLL, 0x0001020304050607LL);
    const __m512i unit = _mm512_set1_epi64(static_cast<long long>(0x8040201008040201ULL));
    const __m512i gathered = _mm512_set_epi64(
        0x3f372f271f170f07LL, 0x3e362e261e160e06LL, 0x3d352d251d150d05LL, 0x3c342c241c140c04LL,
        0x3b332b231b130b03LL, 0x3a322a221a120a02LL, 0x3931292119110901LL, 0x3830282018100800LL);
    const __m512i separators = _mm512_set1_epi8(FoldedColumn::kSeparator);
    const std::string_view text = column.Symbols().Bytes();
    const char* bytes = text.data();
    RoundSteps<kKeywords> steps(plan, column, maskAt, rowBits);
    const std::size_t span = steps.Span();
    for (std::size_t start = 0; text.size() >= span && start <= text.size() - span;
         start += kRound) {
        _mm_prefetch(bytes + start + 2048, _MM_HINT_T0);
        // Bit i of masks[(shift * tableCount + t) * 8 + k]: set k of table t accepts the byte at
        // start + shift + i.
        alignas(64) std::uint64_t masks[kComparedPositions * kMaxTables * kSetsPerTable];
        const __m512i first = _mm512_loadu_si512(bytes + start);
        for (std::size_t shift = 0; shift < plan.shifts; ++shift) {
            const __m512i shifted = shift == 0 ? first : _mm512_loadu_si512(bytes + start + shift);
            const __mmask64 top = _mm512_movepi8_mask(shifted);
            for (std::size_t t = 0; t < tableCount; ++t) {
                const __m512i low = _mm512_permutex2var_epi8(tables[t][0], shifted, tables[t][1]);
                const __m512i high = _mm512_permutex2var_epi8(tables[t][2], shifted, tables[t][3]);
                const __m512i entries = _mm512_mask_blend_epi8(top, low, high);
                const __m512i transposed =
                    _mm512_gf2p8affine_epi64_epi8(unit, _mm512_shuffle_epi8(entries, reversed), 0);
                _mm512_store_si512(masks + (shift * tableCount + t) * kSetsPerTable,
                                   _mm512_permutex2var_epi8(transposed, gathered, transposed));
            }
        }
        steps.Finish(start, masks, _mm512_cmpeq_epi8_mask(first, separators));
    }
    return steps.Done();
}

// The same with AVX2: each position's set looked up with byte shuffles, 32 bytes at a time.
template <std::size_t kKeywords>
__attribute__((target("avx2,bmi,bmi2"))) std::size_t MarkAvx2(const Plan& plan,
                                                              const ReadingsColumn& column,
                                                              std::uint64_t* rowBits) {
    // The shifts and sets the positions need, each once, by shift.
    struct Probe {
        std::size_t shift;
        std::size_t set;
    };
    std::vector<Probe> probes;
    std::size_t maskAt[kMaxPositions];
    for (std::size_t shift = 0; shift < plan.shifts; ++shift) {
        for (std::size_t p = 0; p < plan.positions.size(); ++p) {
            const Plan::Position& position = plan.positions[p];
            if (position.shift != shift) continue;
            std::size_t q = 0;
            while (q < probes.size() &&
                   (probes[q].shift != shift || probes[q].set != position.set)) {
                ++q;
            }
            if (q == probes.size()) probes.push_back({shift, position.set});
            maskAt[p] = q;
        }
    }
    std::vector<std::array<std::uint8_t, 32>> tables;
    for (const ByteSet& set : plan.sets) tables.push_back(NibbleTablesOf(set));
    const __m256i separators = _mm256_set1_epi8(FoldedColumn::kSeparator);
    const std::string_view text = column.Symbols().Bytes();
    const char* bytes = text.data();
    RoundSteps<kKeywords> steps(plan, column, maskAt, rowBits);
    const std::size_t span = steps.Span();
    for (std::size_t start = 0; text.size() >= span && start <= text.size() - span;
         start += kRound) {
        _mm_prefetch(bytes + start + 2048, _MM_HINT_T0);
        std::uint64_t masks[kMaxPositions];
        NibbleKeys low{};
        NibbleKeys high{};
        for (std::size_t q = 0; q < probes.size(); ++q) {
            const std::size_t at = start + probes[q].shift;
            if (q == 0 || probes[q].shift != probes[q - 1].shift) {
                low = KeysOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at)));
                high =
                    KeysOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at + 32)));
            }
            const std::uint8_t* table = tables[probes[q].set].data();
            const __m256i lowTable = Broadcast(table);
            const __m256i highTable = Broadcast(table + 16);
            masks[q] =
                ~JoinMasks(NotInSet(low, lowTable, highTable), NotInSet(high, lowTable, highTable));
        }
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + start));
        const __m256i second =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + start + 32));
        steps.Finish(
            start, masks,
            JoinMasks(_mm256_cmpeq_epi8(first, separators), _mm256_cmpeq_epi8(second, separators)));
    }
    return steps.Done();
}

using MarkFunction = std::size_t (*)(const Plan&, const ReadingsColumn&, std::uint64_t*);

template <std::size_t... I>
constexpr std::array<MarkFunction, sizeof...(I)> Avx512Functions(std::index_sequence<I...>) {
    return {MarkAvx512<I + 1>...};
}

template <std::size_t... I>
constexpr std::array<MarkFunction, sizeof...(I)> Avx2Functions(std::index_sequence<I...>) {
    return {MarkAvx2<I + 1>...};
}
#endif

}  // namespace

bool MarksReadingsInOrder(ReadingsFinder::Kernel kernel) {
#if VORN_X86_KERNELS
    using Kernel = ReadingsFinder::Kernel;
    if (!RowMarkingAvailable()) return false;
    if (kernel == Kernel::Avx2) return true;
    return kernel == Kernel::Avx512 && ReadingsFinder::BestKernel() == Kernel::Avx512 &&
           __builtin_cpu_supports("gfni");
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
    constexpr auto kAvx512 = Avx512Functions(std::make_index_sequence<kMaxMarkedNeedles>());
    constexpr auto kAvx2 = Avx2Functions(std::make_index_sequence<kMaxMarkedNeedles>());
    const auto& passes = kernel == ReadingsFinder::Kernel::Avx512 ? kAvx512 : kAvx2;
    const std::size_t decided = passes[keywords.size() - 1](plan, column, marks.data());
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
    using Kernel = ReadingsFinder::Kernel;
    // Where the widest marking pass is missing, the AVX2 one.
    const Kernel marking =
        MarksReadingsInOrder(kernel) || kernel == Kernel::Scalar ? kernel : Kernel::Avx2;
    const bool markable = MarksReadingsInOrder(marking) && keywords.size() <= kMaxMarkedNeedles;
    const auto worthMarking = [&](double rowsToCheck) {
        return markable &&
               rowsToCheck * static_cast<double>(keywords.size() * kBytesPerCheckWorthMarking) >
                   static_cast<double>(symbols.Bytes().size());
    };
    const ReadingsFinder& rarest = *std::min_element(
        keywords.begin(), keywords.end(), [](const ReadingsFinder& a, const ReadingsFinder& b) {
            return a.ExpectedCandidates() < b.ExpectedCandidates();
        });
    // When many rows hold the rarest keyword, its own scan, which finds them one by one and
    // would only decide between the two ways, is skipped.
    if (markable &&
        worthMarking(std::max(rarest.ExpectedCandidates(), SampledRows(symbols, rarest)))) {
        MarkReadingsInOrder(column, keywords, rows, marking);
        return;
    }
    symbols.FindRowsWith(rarest, rows);
    if (keywords.size() == 1) return;
    if (worthMarking(static_cast<double>(rows.size()))) {
        MarkReadingsInOrder(column, keywords, rows, marking);
        return;
    }
    const auto rejected = [&](RowNumber row) { return !symbols.ContainsInOrder(row, keywords); };
    rows.erase(std::remove_if(rows.begin(), rows.end(), rejected), rows.end());
}

}  // namespace vorn
