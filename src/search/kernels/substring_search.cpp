#include "search/kernels/substring_search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "search/kernels/matches_at.h"
#include "search/kernels/row_marking.h"
#include "search/kernels/simd_kernels.h"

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
      marksRows_(width >= SimdWidth::Avx2 && !needle.empty() &&
                 needle.size() <= kMarkedBytesOfOneNeedle && RowMarkingAvailable()) {}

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
    MarkRowsOfNeedleAtWidth(needle_, text, separator, rowBits, width_);
}

}  // namespace vorn
