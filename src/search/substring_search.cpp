#include "search/substring_search.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace vorn {
namespace {

using Probe = SubstringFinder::Probe;

// Comparisons of one vector of bytes, returned as bit masks (bit k for byte k). Masks rather
// than vectors cross the function boundary, so the AVX2 kernels inline these under their own
// target attribute while everything else is compiled for the baseline.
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

// pext is microcoded, and slow, on the first two Zen generations.
bool HasFastBitExtract() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("znver1") &&
           !__builtin_cpu_is("znver2");
}

// Ors the bits of value into a bit array from bit position at; words[at / 64 + 1] must exist.
__attribute__((always_inline)) inline void OrBits(std::uint64_t* words, std::size_t at,
                                                  std::uint64_t value) {
    const unsigned shift = at % 64;
    words[at / 64] |= value << shift;
    // value >> (64 - shift), written so that a shift of 0 carries nothing over.
    words[at / 64 + 1] |= (value >> 1) >> (63 - shift);
}

// Marks rows without a branch per hit, so that a query found in every third row costs little
// more than one found nowhere. Per round of 64 bytes: the exact hits (all kLength needle bytes
// compared), the separators, and one addition whose carries run from each hit to the separator
// ending its row; the separators reached are squeezed into one bit per row by pext.
template <std::size_t kLength>
__attribute__((target("avx2,bmi,bmi2"), always_inline)) inline void MarkRowsOfLength(
    const char* needle, std::string_view text, char separator, std::uint64_t* rowBits) {
    constexpr std::size_t kRound = 2 * Avx2Block::kWidth;
    constexpr std::size_t kSpan = kRound + kLength - 1;  // bytes a round reads
    const char* bytes = text.data();
    const std::size_t size = text.size();
    const __m256i separators = _mm256_set1_epi8(separator);
    __m256i wanted[kLength];
    for (std::size_t i = 0; i < kLength; ++i) wanted[i] = _mm256_set1_epi8(needle[i]);

    bool carry = false;  // the row running past the last round has a hit
    // The word of marks being filled stays in a register, stored whole each round: or-ing into
    // memory would chain every round to the store of the one before.
    std::size_t word = 0;
    unsigned used = 0;  // bits of the word holding rows already
    std::uint64_t marks = 0;
    std::size_t start = 0;
    for (; size >= kSpan && start <= size - kSpan; start += kRound) {
        const auto* at = reinterpret_cast<const __m256i*>(bytes + start);
        const __m256i lowBytes = _mm256_loadu_si256(at);
        const __m256i highBytes = _mm256_loadu_si256(at + 1);
        const std::uint64_t ends =
            static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(lowBytes, separators))) |
            std::uint64_t{static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(highBytes, separators)))}
                << 32;
        __m256i low = _mm256_cmpeq_epi8(lowBytes, wanted[0]);
        __m256i high = _mm256_cmpeq_epi8(highBytes, wanted[0]);
#pragma GCC unroll 4
        for (std::size_t i = 1; i < kLength; ++i) {
            const auto* shifted = reinterpret_cast<const __m256i*>(bytes + start + i);
            low = _mm256_and_si256(low, _mm256_cmpeq_epi8(_mm256_loadu_si256(shifted), wanted[i]));
            high = _mm256_and_si256(high,
                                    _mm256_cmpeq_epi8(_mm256_loadu_si256(shifted + 1), wanted[i]));
        }
        const std::uint64_t hits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
            std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
        // Each hit's carry runs through the rest of its row and lands on its separator.
        std::uint64_t sum = 0;
        const bool overflow = __builtin_add_overflow(~ends, hits, &sum);
        const bool carried = __builtin_add_overflow(sum, std::uint64_t{carry}, &sum);
        carry = overflow || carried;
        const std::uint64_t ended = _pext_u64(sum & ends, ends);
        const auto rows = static_cast<unsigned>(__builtin_popcountll(ends));
        marks |= ended << used;
        rowBits[word] = marks;
        const bool full = used + rows >= 64;
        // ended >> (64 - used), written so that nothing spills when used is 0.
        const std::uint64_t spilled = (ended >> 1) >> (63 - used);
        word += full ? 1 : 0;
        marks = full ? spilled : marks;
        used = (used + rows) % 64;
    }
    rowBits[word] = marks;
    std::size_t row = word * 64 + used;
    bool hit = carry;
    const std::string_view needleText(needle, kLength);
    for (; start < size; ++start) {
        if (kLength <= size - start && MatchesAt(needleText, bytes + start)) hit = true;
        if (bytes[start] != separator) continue;
        if (hit) OrBits(rowBits, row, 1);
        hit = false;
        ++row;
    }
}

__attribute__((target("avx2,bmi,bmi2"))) void MarkRowsAvx2(std::string_view needle,
                                                           std::string_view text, char separator,
                                                           std::uint64_t* rowBits) {
    switch (needle.size()) {
        case 1: return MarkRowsOfLength<1>(needle.data(), text, separator, rowBits);
        case 2: return MarkRowsOfLength<2>(needle.data(), text, separator, rowBits);
        case 3: return MarkRowsOfLength<3>(needle.data(), text, separator, rowBits);
        default: return MarkRowsOfLength<4>(needle.data(), text, separator, rowBits);
    }
}

std::size_t FindSse2(std::string_view needle, const Probe& probe, const char* haystack,
                     std::size_t size, std::size_t from, std::size_t readable) {
    return FindWithBlocks<Sse2Block>(needle, probe, haystack, size, from, readable);
}

__attribute__((target("avx2"), flatten)) std::size_t FindAvx2(
    std::string_view needle, const Probe& probe, const char* haystack, std::size_t size,
    std::size_t from, std::size_t readable) {
    return FindWithBlocks<Avx2Block>(needle, probe, haystack, size, from, readable);
}

// Which character of a UTF-8 needle each byte belongs to.
std::size_t CharIndex(std::string_view needle, std::size_t position) {
    std::size_t index = 0;
    for (std::size_t i = 1; i <= position; ++i) {
        if ((static_cast<unsigned char>(needle[i]) & 0xC0) != 0x80) ++index;
    }
    return index;
}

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
    const std::size_t firstChar = CharIndex(needle, first);
    const auto better = [&](std::size_t a, std::size_t b) {
        if (b == first) return true;
        const bool otherA = CharIndex(needle, a) != firstChar;
        const bool otherB = CharIndex(needle, b) != firstChar;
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

ByteFrequencies::ByteFrequencies(std::string_view text) : total_(text.size()) {
    for (const char c : text) ++counts_[static_cast<unsigned char>(c)];
}

SimdWidth BestSimdWidth() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? SimdWidth::Avx2 : SimdWidth::Sse2;
}


SubstringFinder::SubstringFinder(std::string_view needle, const ByteFrequencies& frequencies)
    : SubstringFinder(needle, frequencies, BestSimdWidth()) {}

SubstringFinder::SubstringFinder(std::string_view needle, const ByteFrequencies& frequencies,
                                 SimdWidth width)
    : needle_(needle),
      probe_(ChooseProbe(needle, frequencies)),
      find_(width == SimdWidth::Avx2 ? FindAvx2 : FindSse2),
      marksRows_(width == SimdWidth::Avx2 && !needle.empty() &&
                 needle.size() <= kMaxMarkedNeedle && HasFastBitExtract()) {}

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
    MarkRowsAvx2(needle_, text, separator, rowBits);
}

}  // namespace vorn
