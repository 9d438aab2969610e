#include "search/substring_search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "search/row_marking.h"
#include "search/simd_kernels.h"

#if VORN_X86_KERNELS
#include <immintrin.h>
#endif

namespace vorn {
namespace {

using Probe = SubstringFinder::Probe;

// The probe test for one vector of candidate starts, as a bit mask (bit k for start k). Masks
// rather than vectors cross the function boundary, so the AVX2 kernel inlines these under its
// own target attribute while everything else is compiled for the baseline.
struct PortableBlock {
    static constexpr std::size_t kWidth = 16;

    static std::uint64_t PairMask(const char* first, const char* second, char a, char b) {
        std::uint64_t mask = 0;
        for (std::size_t k = 0; k < kWidth; ++k) {
            mask |= static_cast<std::uint64_t>(first[k] == a && second[k] == b) << k;
        }
        return mask;
    }
};

#if VORN_X86_KERNELS
struct Sse2Block {
    static constexpr std::size_t kWidth = 16;

    static std::uint64_t PairMask(const char* first, const char* second, char a, char b) {
        const __m128i hitsA = _mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(first)), _mm_set1_epi8(a));
        const __m128i hitsB = _mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(second)), _mm_set1_epi8(b));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(hitsA, hitsB)));
    }
};

struct Avx2Block {
    static constexpr std::size_t kWidth = 32;

    __attribute__((target("avx2"))) static std::uint64_t PairMask(const char* first,
                                                                  const char* second, char a,
                                                                  char b) {
        const __m256i hitsA = _mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first)), _mm256_set1_epi8(a));
        const __m256i hitsB = _mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second)), _mm256_set1_epi8(b));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(hitsA, hitsB)));
    }
};

#endif

// Two vectors per round, so the common round without candidates costs one test.
template <class Block>
struct Round {
    static constexpr std::size_t kBytes = 2 * Block::kWidth;

    // Bytes a round starting at start reads beyond it.
    static std::size_t Reach(const Probe& probe) {
        return std::max(probe.first, probe.second) + kBytes;
    }

    // Bit k: the probe bytes sit where a needle starting at start + k would put them.
    static std::uint64_t Candidates(const char* haystack, std::size_t start, const Probe& probe) {
        const char* first = haystack + start + probe.first;
        const char* second = haystack + start + probe.second;
        return Block::PairMask(first, second, probe.firstByte, probe.secondByte) |
               Block::PairMask(first + Block::kWidth, second + Block::kWidth, probe.firstByte,
                               probe.secondByte)
                   << Block::kWidth;
    }

    // Drops candidates after last, the last start at which the needle still fits.
    static std::uint64_t UpTo(std::uint64_t mask, std::size_t start, std::size_t last) {
        return last - start < kBytes ? mask & ((std::uint64_t{2} << (last - start)) - 1) : mask;
    }
};

bool IsCandidate(const char* haystack, std::size_t start, const Probe& probe) {
    return haystack[start + probe.first] == probe.firstByte &&
           haystack[start + probe.second] == probe.secondByte;
}

// Typed queries are short: a plain loop beats a call to memcmp for them.
__attribute__((always_inline)) inline bool MatchesAt(std::string_view needle, const char* at) {
    if (needle.size() > 16) return std::memcmp(at, needle.data(), needle.size()) == 0;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (at[i] != needle[i]) return false;
    }
    return true;
}

template <class Block>
std::size_t FindWithBlocks(std::string_view needle, const Probe& probe, const char* haystack,
                           std::size_t size, std::size_t from, std::size_t readable) {
    using R = Round<Block>;
    const std::size_t last = size - needle.size();
    const std::size_t reach = R::Reach(probe);
    std::size_t start = from;
    for (; start <= last && readable - start >= reach; start += R::kBytes) {
        // Asked for well ahead, as in the marking pass: without it the scan waits on memory
        // (a third of a two-character scan's time, measured with vorn-bench).
        __builtin_prefetch(haystack + start + 2048);
        std::uint64_t mask = R::Candidates(haystack, start, probe);
        if (mask == 0) continue;
        for (mask = R::UpTo(mask, start, last); mask != 0; mask &= mask - 1) {
            const std::size_t candidate = start + static_cast<std::size_t>(__builtin_ctzll(mask));
            if (MatchesAt(needle, haystack + candidate)) return candidate;
        }
    }
    // The stretch too short for a whole round.
    for (; start <= last; ++start) {
        if (IsCandidate(haystack, start, probe) && MatchesAt(needle, haystack + start)) {
            return start;
        }
    }
    return SubstringFinder::npos;
}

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
void MarkRest(const std::string_view* needles, std::size_t count, const bool* carries,
              std::string_view text, std::size_t start, char separator, RowMarks& marks) {
    marks.rowBits[marks.word] = marks.marks;
    std::size_t row = marks.Rows();
    std::size_t found = 0;
    while (found < count && carries[found]) ++found;
    for (; start < text.size(); ++start) {
        while (found < count) {
            const std::string_view needle = needles[found].substr(0, kMarkedBytes);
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
    constexpr std::size_t kRound = 2 * Avx2Block::kWidth;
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
    MarkRest(needles, count, carries, text, start, separator, marks);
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

    // Bit k: every compared byte agrees at byte k.
    template <std::size_t kBytes>
    __attribute__((target("avx512f,avx512bw"), always_inline)) static std::uint64_t HitsOf(
        const __m512i* shifted, const __m512i* wanted) {
        std::uint64_t hits = _mm512_cmpeq_epi8_mask(shifted[0], wanted[0]);
        for (std::size_t i = 1; i < kBytes; ++i) {
            hits &= _mm512_cmpeq_epi8_mask(shifted[i], wanted[i]);
        }
        return hits;
    }
};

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

// MarkRowsOf with 64-byte vectors: one load per compared byte and round.
template <class Needles>
__attribute__((target("avx512f,avx512bw,bmi,bmi2"), always_inline)) inline void MarkRowsOf512(
    const Needles& compared, const std::string_view* needles, std::string_view text, char separator,
    std::uint64_t* rowBits) {
    constexpr std::size_t kRound = 64;
    constexpr std::size_t kSpan = kRound + Needles::kCompared - 1;
    const std::size_t count = compared.Count();
    const __m512i separators = _mm512_set1_epi8(separator);
    const char* bytes = text.data();
    const std::size_t size = text.size();

    bool carries[kMaxMarkedNeedles] = {};
    RowMarks marks{rowBits};
    std::size_t start = 0;
    for (; size >= kSpan && start <= size - kSpan; start += kRound) {
        // Asked for well ahead: measured with vorn-bench on a busy machine, the pass otherwise
        // waits on memory for most of its time.
        _mm_prefetch(bytes + start + 2048, _MM_HINT_T0);
        __m512i shifted[Needles::kCompared];
        for (std::size_t i = 0; i < Needles::kCompared; ++i) {
            shifted[i] = _mm512_loadu_si512(bytes + start + i);
        }
        const std::uint64_t ends = _mm512_cmpeq_epi8_mask(shifted[0], separators);
        std::uint64_t blocked = ends;
        std::uint64_t ended = 0;
        for (std::size_t j = 0; j < count; ++j) {
            ended = CarryThrough(ends, compared.Hits(shifted, j), carries[j], blocked);
        }
        marks.Add(ended, ends);
    }
    MarkRest(needles, count, carries, text, start, separator, marks);
}

__attribute__((target("avx512f,avx512bw,bmi,bmi2"))) void MarkRowsAvx512(
    const std::string_view* needles, std::size_t count, std::string_view text, char separator,
    std::uint64_t* rowBits) {
    if (count == 1) {
        switch (needles[0].size()) {
            case 1:
                return MarkRowsOf512(OneNeedle512<1>(needles[0]), needles, text, separator,
                                     rowBits);
            case 2:
                return MarkRowsOf512(OneNeedle512<2>(needles[0]), needles, text, separator,
                                     rowBits);
            case 3:
                return MarkRowsOf512(OneNeedle512<3>(needles[0]), needles, text, separator,
                                     rowBits);
            default:
                return MarkRowsOf512(OneNeedle512<4>(needles[0]), needles, text, separator,
                                     rowBits);
        }
    }
    switch (EqualComparedBytes(needles, count)) {
        case 0:
            return MarkRowsOf512(SeveralNeedles512(needles, count), needles, text, separator,
                                 rowBits);
        case 1:
            return MarkRowsOf512(EqualNeedles512<1>(needles, count), needles, text, separator,
                                 rowBits);
        case 2:
            return MarkRowsOf512(EqualNeedles512<2>(needles, count), needles, text, separator,
                                 rowBits);
        case 3:
            return MarkRowsOf512(EqualNeedles512<3>(needles, count), needles, text, separator,
                                 rowBits);
        default:
            return MarkRowsOf512(EqualNeedles512<4>(needles, count), needles, text, separator,
                                 rowBits);
    }
}

__attribute__((target("avx2,bmi,bmi2"))) void MarkRowsAvx2(const std::string_view* needles,
                                                           std::size_t count, std::string_view text,
                                                           char separator, std::uint64_t* rowBits) {
    if (count == 1) {
        switch (needles[0].size()) {
            case 1:
                return MarkRowsOf(OneNeedle<1>(needles[0]), needles, text, separator, rowBits);
            case 2:
                return MarkRowsOf(OneNeedle<2>(needles[0]), needles, text, separator, rowBits);
            case 3:
                return MarkRowsOf(OneNeedle<3>(needles[0]), needles, text, separator, rowBits);
            default:
                return MarkRowsOf(OneNeedle<4>(needles[0]), needles, text, separator, rowBits);
        }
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

void MarkRowsAtWidth(const std::string_view* needles, std::size_t count, std::string_view text,
                     char separator, std::uint64_t* rowBits, SimdWidth width) {
    if (width == SimdWidth::Avx512) return MarkRowsAvx512(needles, count, text, separator, rowBits);
    MarkRowsAvx2(needles, count, text, separator, rowBits);
}
#else
// Row marking is never available here, and its callers check that first.
void MarkRowsAtWidth(const std::string_view*, std::size_t, std::string_view, char, std::uint64_t*,
                     SimdWidth) {
    std::abort();
}
#endif

std::size_t FindPortable(std::string_view needle, const Probe& probe, const char* haystack,
                         std::size_t size, std::size_t from, std::size_t readable) {
    return FindWithBlocks<PortableBlock>(needle, probe, haystack, size, from, readable);
}

#if VORN_X86_KERNELS

std::size_t FindSse2(std::string_view needle, const Probe& probe, const char* haystack,
                     std::size_t size, std::size_t from, std::size_t readable) {
    return FindWithBlocks<Sse2Block>(needle, probe, haystack, size, from, readable);
}

__attribute__((target("avx2"), flatten)) std::size_t FindAvx2(std::string_view needle,
                                                              const Probe& probe,
                                                              const char* haystack,
                                                              std::size_t size, std::size_t from,
                                                              std::size_t readable) {
    return FindWithBlocks<Avx2Block>(needle, probe, haystack, size, from, readable);
}
#endif

SubstringFinder::FindFunction FindFunctionAt(SimdWidth width) {
#if VORN_X86_KERNELS
    if (width == SimdWidth::Sse2) return FindSse2;
    if (width >= SimdWidth::Avx2) return FindAvx2;
#endif
    (void)width;
    return FindPortable;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The rarest byte's position first, then the rarest byte of another character: the bytes of
// one Chinese character nearly always come together, so two of them filter little better than
// one. Ties go to the later position, where a query typed so far most likely differs from its
// neighbours. A one-byte needle probes its only byte twice.
Probe ChooseProbe(std::string_view needle, const ByteFrequencies& frequencies) {
    Probe probe;
    if (needle.empty()) return probe;
    const auto rarer = [&](std::size_t a, std::size_t b) {
        const auto countA = frequencies.Count(static_cast<unsigned char>(needle[a]));
        const auto countB = frequencies.Count(static_cast<unsigned char>(needle[b]));
        return countA < countB || (countA == countB && a > b);
    };
    std::size_t first = 0;
    for (std::size_t i = 1; i < needle.size(); ++i) {
        if (rarer(i, first)) first = i;
    }
    // The bytes of the character holding the first probe; found once, as a pasted query may be
    // long and this test runs for every byte.
    std::size_t charStart = first;
    while (charStart > 0 && IsContinuationByte(needle[charStart])) --charStart;
    std::size_t charEnd = first + 1;
    while (charEnd < needle.size() && IsContinuationByte(needle[charEnd])) ++charEnd;
    const auto otherChar = [&](std::size_t i) { return i < charStart || i >= charEnd; };
    const auto better = [&](std::size_t a, std::size_t b) {
        if (b == first) return true;
        const bool otherA = otherChar(a);
        const bool otherB = otherChar(b);
        return otherA != otherB ? otherA : rarer(a, b);
    };
    std::size_t second = first;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (i != first && better(i, second)) second = i;
    }
    probe.first = first;
    probe.second = second;
    probe.firstByte = needle[first];
    probe.secondByte = needle[second];
    return probe;
}

}  // namespace

ByteFrequencies::ByteFrequencies(std::string_view text) {
    // Text is alike all through a column, so every eighth 4 KiB block tells the proportions
    // well enough, at an eighth of the cost on a bank that is loading.
    constexpr std::size_t kBlock = 4096;
    constexpr std::size_t kStride = 8 * kBlock;
    for (std::size_t start = 0; start < text.size(); start += kStride) {
        for (const char c : text.substr(start, kBlock)) ++counts_[static_cast<unsigned char>(c)];
        total_ += std::min(kBlock, text.size() - start);
    }
}

SimdWidth BestSimdWidth() {
#if VORN_X86_KERNELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) {
        return SimdWidth::Avx512;
    }
    return __builtin_cpu_supports("avx2") ? SimdWidth::Avx2 : SimdWidth::Sse2;
#else
    return SimdWidth::Portable;
#endif
}

SubstringFinder::SubstringFinder(std::string_view needle, const ByteFrequencies& frequencies)
    : SubstringFinder(needle, frequencies, BestSimdWidth()) {}

SubstringFinder::SubstringFinder(std::string_view needle, const ByteFrequencies& frequencies,
                                 SimdWidth width)
    : needle_(needle),
      width_(width),
      probe_(ChooseProbe(needle, frequencies)),
      find_(FindFunctionAt(width)),
      marksRows_(width >= SimdWidth::Avx2 && !needle.empty() && needle.size() <= kMarkedBytes &&
                 RowMarkingAvailable()) {}

double SubstringFinder::ExpectedCandidates(const ByteFrequencies& frequencies) const {
    if (needle_.empty()) return static_cast<double>(frequencies.Total());
    const auto count = [&](char c) {
        return static_cast<double>(frequencies.Count(static_cast<unsigned char>(c)));
    };
    if (needle_.size() == 1) return count(needle_[0]);
    const double total = std::max<double>(1.0, static_cast<double>(frequencies.Total()));
    return count(probe_.firstByte) * count(probe_.secondByte) / total;
}

std::size_t SubstringFinder::Find(std::string_view haystack, std::size_t from,
                                  std::size_t readable) const {
    const std::size_t size = haystack.size();
    if (from > size || needle_.size() > size - from) return npos;
    if (needle_.empty()) return from;
    if (needle_.size() == 1) {
        const void* hit = std::memchr(haystack.data() + from, needle_[0], size - from);
        return hit == nullptr ? npos : static_cast<const char*>(hit) - haystack.data();
    }
    return find_(needle_, probe_, haystack.data(), size, from, readable);
}

void SubstringFinder::MarkRows(std::string_view text, char separator,
                               std::uint64_t* rowBits) const {
    const std::string_view needle = needle_;
    MarkRowsAtWidth(&needle, 1, text, separator, rowBits, width_);
}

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
