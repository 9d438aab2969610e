// Row marking: the branch-free passes that mark, one bit per row, the rows of a column holding
// every needle in order, for dense queries where finding hits one at a time would mispredict
// a branch per hit.
#include "search/kernels/row_marking.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "search/kernels/matches_at.h"
#include "search/kernels/simd_kernels.h"
#include "search/kernels/substring_search.h"

#if VORN_X86_KERNELS
#include <immintrin.h>
#endif

namespace vorn {
namespace {

#if VORN_X86_KERNELS
// Ors the bits of value into a bit array from bit position at; words[at / 64 + 1] must exist.
__attribute__((always_inline)) inline void OrBits(std::uint64_t* words, std::size_t at,
                                                  std::uint64_t value) {
    const unsigned shift = at % 64;
    words[at / 64] |= value << shift;
    // value >> (64 - shift), written so that a shift of 0 carries nothing over.
    words[at / 64 + 1] |= (value >> 1) >> (63 - shift);
}

// Byte k of the result is all ones when bytes[i] and wanted[i] agree at byte k for every i
// (or anything[i] allows any byte there). Folded over a compile-time list of i, so that the
// vectors stay in registers.
template <std::size_t... I>
__attribute__((target("avx2"), always_inline)) inline __m256i MatchAll(const __m256i* bytes,
                                                                       const __m256i* wanted,
                                                                       std::index_sequence<I...>) {
    __m256i all = _mm256_set1_epi8(-1);
    ((all = _mm256_and_si256(all, _mm256_cmpeq_epi8(bytes[I], wanted[I]))), ...);
    return all;
}

// The 32 bytes at at + i, and the 32 after them, for every i.
template <std::size_t... I>
__attribute__((target("avx2"), always_inline)) inline void LoadShifted(const char* at, __m256i* low,
                                                                       __m256i* high,
                                                                       std::index_sequence<I...>) {
    ((low[I] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + I)),
      high[I] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + I + 32))),
     ...);
}

// How many bytes a marking pass compares of each needle when that is the same for all of them
// (keywords of one Chinese character each compare 3), else 0.
std::size_t EqualComparedBytes(const std::string_view* needles, std::size_t count) {
    const std::size_t length = std::min(needles[0].size(), kMarkedBytes);
    const bool equal = std::all_of(needles, needles + count, [length](std::string_view needle) {
        return std::min(needle.size(), kMarkedBytes) == length;
    });
    return equal ? length : 0;
}

// The needles of a marking pass. One short needle, the common case, has its length fixed at
// compile time. Several are told apart by a switch on each one's length, taken the same way
// every round, so predicted.
template <std::size_t kLength>
struct OneNeedle {
    static constexpr std::size_t kCompared = kLength;
    __m256i wanted[kLength];

    __attribute__((target("avx2"), always_inline)) explicit OneNeedle(std::string_view needle) {
        for (std::size_t i = 0; i < kLength; ++i) wanted[i] = _mm256_set1_epi8(needle[i]);
    }
    std::size_t Count() const { return 1; }
    __attribute__((target("avx2"), always_inline)) __m256i Hits(const __m256i* bytes,
                                                                std::size_t) const {
        return MatchAll(bytes, wanted, std::make_index_sequence<kLength>());
    }
};

struct SeveralNeedles {
    static constexpr std::size_t kCompared = kMarkedBytes;
    std::size_t count;
    std::size_t lengths[kMaxMarkedNeedles];
    __m256i wanted[kMaxMarkedNeedles][kMarkedBytes];

    __attribute__((target("avx2"), always_inline))
    SeveralNeedles(const std::string_view* needles, std::size_t needleCount)
        : count(needleCount) {
        for (std::size_t j = 0; j < count; ++j) {
            lengths[j] = std::min(needles[j].size(), kMarkedBytes);
            for (std::size_t i = 0; i < lengths[j]; ++i) {
                wanted[j][i] = _mm256_set1_epi8(needles[j][i]);
            }
        }
    }
    std::size_t Count() const { return count; }
    __attribute__((target("avx2"), always_inline)) __m256i Hits(const __m256i* bytes,
                                                                std::size_t j) const {
        switch (lengths[j]) {
            case 1:
                return MatchAll(bytes, wanted[j], std::make_index_sequence<1>());
            case 2:
                return MatchAll(bytes, wanted[j], std::make_index_sequence<2>());
            case 3:
                return MatchAll(bytes, wanted[j], std::make_index_sequence<3>());
            default:
                return MatchAll(bytes, wanted[j], std::make_index_sequence<kMarkedBytes>());
        }
    }
};

// Several needles compared by the same number of bytes, fixed at compile time.
template <std::size_t kLength>
struct EqualNeedles {
    static constexpr std::size_t kCompared = kLength;
    std::size_t count;
    __m256i wanted[kMaxMarkedNeedles][kLength];

    __attribute__((target("avx2"), always_inline))
    EqualNeedles(const std::string_view* needles, std::size_t needleCount)
        : count(needleCount) {
        for (std::size_t j = 0; j < count; ++j) {
            for (std::size_t i = 0; i < kLength; ++i)
                wanted[j][i] = _mm256_set1_epi8(needles[j][i]);
        }
    }
    std::size_t Count() const { return count; }
    __attribute__((target("avx2"), always_inline)) __m256i Hits(const __m256i* bytes,
                                                                std::size_t j) const {
        return MatchAll(bytes, wanted[j], std::make_index_sequence<kLength>());
    }
};

// The bytes after the last whole round, one by one: needle j is looked for once needles 0 to
// j - 1 have been found.
// Each needle is compared by its first compared bytes, as the rounds compare it.
void MarkRest(const std::string_view* needles, std::size_t count, std::size_t compared,
              const bool* carries, std::string_view text, std::size_t start, char separator,
              RowMarks& marks) {
    marks.rowBits[marks.word] = marks.marks;
    std::size_t row = marks.Rows();
    std::size_t found = 0;
    while (found < count && carries[found]) ++found;
    for (; start < text.size(); ++start) {
        while (found < count) {
            const std::string_view needle = needles[found].substr(0, compared);
            if (needle.size() > text.size() - start || !MatchesAt(needle, text.data() + start)) {
                break;
            }
            ++found;
        }
        if (text[start] != separator) continue;
        if (found == count) OrBits(marks.rowBits, row, 1);
        found = 0;
        ++row;
    }
}

// Marks rows without a branch per hit, so that a query found in every third row costs little
// more than one found nowhere. Per round of 64 bytes: the separators, the hits of each needle
// (its leading bytes compared), and per needle one addition whose carries run from its first
// allowed hit in a row to the separator ending the row: the positions passed are where the
// next needle is allowed to start. The last needle's carries land on the separators of the
// rows wanted, squeezed into one bit per row by pext.
template <class Needles>
__attribute__((target("avx2,bmi,bmi2"), always_inline)) inline void MarkRowsOf(
    const Needles& compared, const std::string_view* needles, std::string_view text, char separator,
    std::uint64_t* rowBits) {
    constexpr std::size_t kRound = 64;                              // two AVX2 vectors
    constexpr std::size_t kSpan = kRound + Needles::kCompared - 1;  // bytes a round reads
    const std::size_t count = compared.Count();
    const __m256i separators = _mm256_set1_epi8(separator);
    const char* bytes = text.data();
    const std::size_t size = text.size();

    // Per needle: the row running past the last round has an allowed hit of it.
    bool carries[kMaxMarkedNeedles] = {};
    RowMarks marks{rowBits};
    std::size_t start = 0;
    for (; size >= kSpan && start <= size - kSpan; start += kRound) {
        // The round's two halves, each also shifted on by 1 to kCompared - 1 bytes.
        __m256i low[Needles::kCompared];
        __m256i high[Needles::kCompared];
        LoadShifted(bytes + start, low, high, std::make_index_sequence<Needles::kCompared>());
        const std::uint64_t ends = JoinMasks(_mm256_cmpeq_epi8(low[0], separators),
                                             _mm256_cmpeq_epi8(high[0], separators));
        std::uint64_t blocked = ends;
        std::uint64_t ended = 0;
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint64_t hits = JoinMasks(compared.Hits(low, j), compared.Hits(high, j));
            ended = CarryThrough(ends, hits, carries[j], blocked);
        }
        marks.Add(ended, ends);
    }
    MarkRest(needles, count, Needles::kCompared, carries, text, start, separator, marks);
}

// The needles of a marking pass with 64-byte vectors, whose compares give the masks directly:
// about half the instructions per round of the AVX2 pass. As there, one short needle has its
// length fixed at compile time and several are told apart by a predicted switch.
template <std::size_t kLength>
struct OneNeedle512 {
    static constexpr std::size_t kCompared = kLength;
    __m512i wanted[kLength];

    __attribute__((target("avx512f,avx512bw"),
                   always_inline)) explicit OneNeedle512(std::string_view needle) {
        for (std::size_t i = 0; i < kLength; ++i) wanted[i] = _mm512_set1_epi8(needle[i]);
    }
    std::size_t Count() const { return 1; }
    __attribute__((target("avx512f,avx512bw"), always_inline)) std::uint64_t Hits(
        const __m512i* shifted, std::size_t) const {
        return HitsOf<kLength>(shifted, wanted);
    }

    // Bit k: every compared byte agrees at byte k. Each compare is masked by the ones before,
    // so that the hits stay in a mask register until the last.
    template <std::size_t kBytes>
    __attribute__((target("avx512f,avx512bw"), always_inline)) static std::uint64_t HitsOf(
        const __m512i* shifted, const __m512i* wanted) {
        return HitsOf(shifted, wanted, std::make_index_sequence<kBytes>());
    }
    // Folded over a compile-time list, so that a long needle's compares are unrolled too.
    template <std::size_t... I>
    __attribute__((target("avx512f,avx512bw"), always_inline)) static std::uint64_t HitsOf(
        const __m512i* shifted, const __m512i* wanted, std::index_sequence<I...>) {
        __mmask64 hits = ~__mmask64{0};
        ((hits = _mm512_mask_cmpeq_epi8_mask(hits, shifted[I], wanted[I])), ...);
        return hits;
    }
};

// The 64 bytes at at + i for every i.
template <std::size_t... I>
__attribute__((target("avx512f,avx512bw"), always_inline)) inline void LoadShifted512(
    const char* at, __m512i* shifted, std::index_sequence<I...>) {
    ((shifted[I] = _mm512_loadu_si512(at + I)), ...);
}

struct SeveralNeedles512 {
    static constexpr std::size_t kCompared = kMarkedBytes;
    std::size_t count;
    std::size_t lengths[kMaxMarkedNeedles];
    __m512i wanted[kMaxMarkedNeedles][kMarkedBytes];

    __attribute__((target("avx512f,avx512bw"), always_inline))
    SeveralNeedles512(const std::string_view* needles, std::size_t needleCount)
        : count(needleCount) {
        for (std::size_t j = 0; j < count; ++j) {
            lengths[j] = std::min(needles[j].size(), kMarkedBytes);
            for (std::size_t i = 0; i < lengths[j]; ++i) {
                wanted[j][i] = _mm512_set1_epi8(needles[j][i]);
            }
        }
    }
    std::size_t Count() const { return count; }
    __attribute__((target("avx512f,avx512bw"), always_inline)) std::uint64_t Hits(
        const __m512i* shifted, std::size_t j) const {
        switch (lengths[j]) {
            case 1:
                return OneNeedle512<1>::HitsOf<1>(shifted, wanted[j]);
            case 2:
                return OneNeedle512<1>::HitsOf<2>(shifted, wanted[j]);
            case 3:
                return OneNeedle512<1>::HitsOf<3>(shifted, wanted[j]);
            default:
                return OneNeedle512<1>::HitsOf<kMarkedBytes>(shifted, wanted[j]);
        }
    }
};

// Several needles compared by the same number of bytes, as keywords of one Chinese character
// each are: that number fixed at compile time, the round's loads stay in registers.
template <std::size_t kLength>
struct EqualNeedles512 {
    static constexpr std::size_t kCompared = kLength;
    std::size_t count;
    __m512i wanted[kMaxMarkedNeedles][kLength];

    __attribute__((target("avx512f,avx512bw"), always_inline))
    EqualNeedles512(const std::string_view* needles, std::size_t needleCount)
        : count(needleCount) {
        for (std::size_t j = 0; j < count; ++j) {
            for (std::size_t i = 0; i < kLength; ++i)
                wanted[j][i] = _mm512_set1_epi8(needles[j][i]);
        }
    }
    std::size_t Count() const { return count; }
    __attribute__((target("avx512f,avx512bw"), always_inline)) std::uint64_t Hits(
        const __m512i* shifted, std::size_t j) const {
        return OneNeedle512<1>::HitsOf<kLength>(shifted, wanted[j]);
    }
};

// One round of MarkRowsOf512 over the 64 bytes shifted[0] holds (shifted[i] the same shifted
// on by i); valid has a bit for each of its positions inside the text.
template <class Needles>
__attribute__((target("avx512f,avx512bw,bmi,bmi2"), always_inline)) inline void MarkRound512(
    const Needles& compared, std::size_t count, const __m512i* shifted, __m512i separators,
    std::uint64_t valid, unsigned char* carries, RowMarks& marks) {
    const std::uint64_t ends = _mm512_cmpeq_epi8_mask(shifted[0], separators) & valid;
    std::uint64_t blocked = ends;
    std::uint64_t ended = 0;
    for (std::size_t j = 0; j < count; ++j) {
        ended = CarryThrough(ends, compared.Hits(shifted, j) & valid, carries[j], blocked);
    }
    marks.Add(ended, ends);
}

// MarkRowsOf with 64-byte vectors: one load per compared byte and round.
template <class Needles>
__attribute__((target("avx512f,avx512bw,bmi,bmi2"), always_inline)) inline void MarkRowsOf512(
    const Needles& compared, std::string_view text, char separator, std::uint64_t* rowBits) {
    constexpr std::size_t kRound = 64;
    constexpr std::size_t kSpan = kRound + Needles::kCompared - 1;
    const std::size_t count = compared.Count();
    const __m512i separators = _mm512_set1_epi8(separator);
    const char* bytes = text.data();
    const std::size_t size = text.size();

    unsigned char carries[kMaxMarkedNeedles] = {};
    RowMarks marks{rowBits};
    std::size_t start = 0;
    // Two rounds a turn.
    for (; size >= kSpan + kRound && start <= size - kSpan - kRound; start += 2 * kRound) {
        // Asked for well ahead: measured with vorn-bench on a busy machine, the pass otherwise
        // waits on memory for most of its time.
        _mm_prefetch(bytes + start + 2048, _MM_HINT_T0);
        _mm_prefetch(bytes + start + 2048 + kRound, _MM_HINT_T0);
        __m512i shifted[Needles::kCompared];
        LoadShifted512(bytes + start, shifted, std::make_index_sequence<Needles::kCompared>());
        MarkRound512(compared, count, shifted, separators, ~std::uint64_t{0}, carries, marks);
        LoadShifted512(bytes + start + kRound, shifted,
                       std::make_index_sequence<Needles::kCompared>());
        MarkRound512(compared, count, shifted, separators, ~std::uint64_t{0}, carries, marks);
    }
    // The last bytes in rounds of their own, loads masked to the text, which reads nothing past
    // it. Bytes past the end read as zero: a hit running into them would have to run through
    // the separator ending the text, which no needle holds, or lie in a row never ended.
    for (; start < size; start += kRound) {
        const std::size_t left = size - start;
        __m512i shifted[Needles::kCompared];
        for (std::size_t i = 0; i < Needles::kCompared; ++i) {
            const std::uint64_t inside = left > i ? _bzhi_u64(~std::uint64_t{0}, left - i) : 0;
            shifted[i] = _mm512_maskz_loadu_epi8(inside, bytes + start + i);
        }
        MarkRound512(compared, count, shifted, separators, _bzhi_u64(~std::uint64_t{0}, left),
                     carries, marks);
    }
    // The rows the last round carried into a word of their own.
    marks.rowBits[marks.word] = marks.marks;
}

// One needle, compared in full: its length fixed at compile time.
__attribute__((target("avx512f,avx512bw,bmi,bmi2"))) void MarkOneNeedleAvx512(
    std::string_view needle, std::string_view text, char separator, std::uint64_t* rowBits) {
    switch (needle.size()) {
        case 1:
            return MarkRowsOf512(OneNeedle512<1>(needle), text, separator, rowBits);
        case 2:
            return MarkRowsOf512(OneNeedle512<2>(needle), text, separator, rowBits);
        case 3:
            return MarkRowsOf512(OneNeedle512<3>(needle), text, separator, rowBits);
        case 4:
            return MarkRowsOf512(OneNeedle512<4>(needle), text, separator, rowBits);
        case 5:
            return MarkRowsOf512(OneNeedle512<5>(needle), text, separator, rowBits);
        case 6:
            return MarkRowsOf512(OneNeedle512<6>(needle), text, separator, rowBits);
        case 7:
            return MarkRowsOf512(OneNeedle512<7>(needle), text, separator, rowBits);
        case 8:
            return MarkRowsOf512(OneNeedle512<8>(needle), text, separator, rowBits);
        default:
            return MarkRowsOf512(OneNeedle512<kMarkedBytesOfOneNeedle>(needle), text, separator,
                                 rowBits);
    }
}

__attribute__((target("avx512f,avx512bw,bmi,bmi2"))) void MarkRowsAvx512(
    const std::string_view* needles, std::size_t count, std::string_view text, char separator,
    std::uint64_t* rowBits) {
    if (count == 1) {
        return MarkOneNeedleAvx512(needles[0].substr(0, kMarkedBytes), text, separator, rowBits);
    }
    switch (EqualComparedBytes(needles, count)) {
        case 0:
            return MarkRowsOf512(SeveralNeedles512(needles, count), text, separator, rowBits);
        case 1:
            return MarkRowsOf512(EqualNeedles512<1>(needles, count), text, separator, rowBits);
        case 2:
            return MarkRowsOf512(EqualNeedles512<2>(needles, count), text, separator, rowBits);
        case 3:
            return MarkRowsOf512(EqualNeedles512<3>(needles, count), text, separator, rowBits);
        default:
            return MarkRowsOf512(EqualNeedles512<4>(needles, count), text, separator, rowBits);
    }
}

__attribute__((target("avx2,bmi,bmi2"))) void MarkOneNeedleAvx2(std::string_view needle,
                                                                std::string_view text,
                                                                char separator,
                                                                std::uint64_t* rowBits) {
    switch (needle.size()) {
        case 1:
            return MarkRowsOf(OneNeedle<1>(needle), &needle, text, separator, rowBits);
        case 2:
            return MarkRowsOf(OneNeedle<2>(needle), &needle, text, separator, rowBits);
        case 3:
            return MarkRowsOf(OneNeedle<3>(needle), &needle, text, separator, rowBits);
        case 4:
            return MarkRowsOf(OneNeedle<4>(needle), &needle, text, separator, rowBits);
        case 5:
            return MarkRowsOf(OneNeedle<5>(needle), &needle, text, separator, rowBits);
        case 6:
            return MarkRowsOf(OneNeedle<6>(needle), &needle, text, separator, rowBits);
        case 7:
            return MarkRowsOf(OneNeedle<7>(needle), &needle, text, separator, rowBits);
        case 8:
            return MarkRowsOf(OneNeedle<8>(needle), &needle, text, separator, rowBits);
        default:
            return MarkRowsOf(OneNeedle<kMarkedBytesOfOneNeedle>(needle), &needle, text, separator,
                              rowBits);
    }
}

__attribute__((target("avx2,bmi,bmi2"))) void MarkRowsAvx2(const std::string_view* needles,
                                                           std::size_t count, std::string_view text,
                                                           char separator, std::uint64_t* rowBits) {
    if (count == 1) {
        return MarkOneNeedleAvx2(needles[0].substr(0, kMarkedBytes), text, separator, rowBits);
    }
    switch (EqualComparedBytes(needles, count)) {
        case 0:
            return MarkRowsOf(SeveralNeedles(needles, count), needles, text, separator, rowBits);
        case 1:
            return MarkRowsOf(EqualNeedles<1>(needles, count), needles, text, separator, rowBits);
        case 2:
            return MarkRowsOf(EqualNeedles<2>(needles, count), needles, text, separator, rowBits);
        case 3:
            return MarkRowsOf(EqualNeedles<3>(needles, count), needles, text, separator, rowBits);
        default:
            return MarkRowsOf(EqualNeedles<4>(needles, count), needles, text, separator, rowBits);
    }
}
#endif

}  // namespace

#if VORN_X86_KERNELS
void MarkRowsAtWidth(const std::string_view* needles, std::size_t count, std::string_view text,
                     char separator, std::uint64_t* rowBits, SimdWidth width) {
    if (width == SimdWidth::Avx512) return MarkRowsAvx512(needles, count, text, separator, rowBits);
    MarkRowsAvx2(needles, count, text, separator, rowBits);
}

void MarkRowsOfNeedleAtWidth(std::string_view needle, std::string_view text, char separator,
                             std::uint64_t* rowBits, SimdWidth width) {
    needle = needle.substr(0, kMarkedBytesOfOneNeedle);
    if (width == SimdWidth::Avx512) return MarkOneNeedleAvx512(needle, text, separator, rowBits);
    MarkOneNeedleAvx2(needle, text, separator, rowBits);
}
#else
// Row marking is never available here, and its callers check that first.
void MarkRowsAtWidth(const std::string_view*, std::size_t, std::string_view, char, std::uint64_t*,
                     SimdWidth) {
    std::abort();
}

void MarkRowsOfNeedleAtWidth(std::string_view, std::string_view, char, std::uint64_t*, SimdWidth) {
    std::abort();
}
#endif

bool RowMarkingAvailable() {
#if VORN_X86_KERNELS
    __builtin_cpu_init();
    // pext is microcoded, and slow, on the first two Zen generations.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
           !__builtin_cpu_is("znver1") && !__builtin_cpu_is("znver2");
#else
    return false;
#endif
}

void MarkRowsInOrder(const std::vector<std::string_view>& needles, std::string_view text,
                     char separator, std::uint64_t* rowBits, SimdWidth width) {
    MarkRowsAtWidth(needles.data(), needles.size(), text, separator, rowBits, width);
}

}  // namespace vorn
