#include "search/index/readings_finder.h"

#include <algorithm>

#include "search/index/byte_set_lookup.h"
#include "search/kernels/simd_kernels.h"

#if VORN_X86_KERNELS
#include <immintrin.h>
#endif

namespace vorn {
namespace {

#if VORN_X86_KERNELS
// Both probes' tables in registers, each of 128 entries in two vectors: entry b & 127 has its
// top bit set when b is accepted and b < 128, the bit below it when b + 128 is.
struct PackedTable {
    __m512i lowA;
    __m512i highA;
    __m512i lowB;
    __m512i highB;
    __m512i lowC;
    __m512i highC;
};

// Bit k: the byte at at + k is accepted. The entry's answer for a byte with its top bit set is
// moved up by adding the entry to itself, so that the answer is always the top bit: that takes
// one permute per 64 bytes on the shuffle port and the rest elsewhere.
__attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline std::uint64_t
Accepted64(const char* at, __m512i low, __m512i high) {
    const __m512i bytes = _mm512_loadu_si512(at);
    const __m512i entries = _mm512_permutex2var_epi8(low, bytes, high);
    const __m512i answers =
        _mm512_mask_add_epi8(entries, _mm512_movepi8_mask(bytes), entries, entries);
    return _mm512_movepi8_mask(answers);
}

// Bit k: the probe bytes at a + k, b + k (and c + k) are all accepted.
template <bool kThree>
__attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline std::uint64_t
Candidates64(const char* a, const char* b, const char* c, const PackedTable& t) {
    const std::uint64_t two = Accepted64(a, t.lowA, t.highA) & Accepted64(b, t.lowB, t.highB);
    return kThree ? two & Accepted64(c, t.lowC, t.highC) : two;
}

// The first start from start to limit, a multiple of 64 on, whose 64 starts hold candidates,
// their bits in mask; past limit with mask 0 when none does. No call is made inside, so the
// table and constants stay in registers.
template <bool kThree>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::size_t NextCandidates(
    const std::uint8_t* table, const char* probeA, const char* probeB, const char* probeC,
    std::size_t start, std::size_t limit, std::uint64_t& mask) {
    const PackedTable tables{_mm512_loadu_si512(table),       _mm512_loadu_si512(table + 64),
                             _mm512_loadu_si512(table + 128), _mm512_loadu_si512(table + 192),
                             _mm512_loadu_si512(table + 256), _mm512_loadu_si512(table + 320)};
    // Two vectors per round: the common round without candidates costs one branch.
    for (; limit - start >= 64 && start <= limit; start += 128) {
        // Both lines of the round asked for well ahead, as the other scans do.
        _mm_prefetch(probeA + start + 2048, _MM_HINT_T0);
        _mm_prefetch(probeA + start + 2048 + 64, _MM_HINT_T0);
        const std::uint64_t first =
            Candidates64<kThree>(probeA + start, probeB + start, probeC + start, tables);
        const std::uint64_t second = Candidates64<kThree>(probeA + start + 64, probeB + start + 64,
                                                          probeC + start + 64, tables);
        if ((first | second) == 0) continue;
        mask = first != 0 ? first : second;
        return first != 0 ? start : start + 64;
    }
    for (; start <= limit; start += 64) {
        mask = Candidates64<kThree>(probeA + start, probeB + start, probeC + start, tables);
        if (mask != 0) return start;
    }
    return start;
}

#endif

}  // namespace

ReadingsFinder::Kernel ReadingsFinder::BestKernel() {
#if VORN_X86_KERNELS
    if (__builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw")) {
        return Kernel::Avx512;
    }
    return __builtin_cpu_supports("avx2") ? Kernel::Avx2 : Kernel::Scalar;
#else
    return Kernel::Scalar;
#endif
}

ReadingsFinder::ReadingsFinder(std::string_view foldedQuery, const ReadingsColumn& column)
    : ReadingsFinder(foldedQuery, column, BestKernel()) {}

ReadingsFinder::ReadingsFinder(std::string_view foldedQuery, const ReadingsColumn& column,
                               Kernel kernel)
    : column_(&column), columnStart_(column.Symbols().Bytes().data()), kernel_(kernel) {
    std::vector<std::uint64_t> expected;
    for (const char typed : foldedQuery) {
        const LetterMask bit = LetterBit(typed);
        if (bit == 0) findable_ = false;
        const ReadingsColumn::TypedBytes& bytes = column.BytesTypedAs(typed);
        wanted_.push_back(bit);
        accepted_.push_back(bytes.bytes);
        expected.push_back(bytes.count);
    }
    const double total = static_cast<double>(column.Symbols().Bytes().size());
    if (wanted_.empty()) {
        expectedCandidates_ = total;
        return;
    }
    // The prefilter tests the two positions least likely to accept a byte.
    std::vector<std::size_t> order(expected.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return expected[a] < expected[b]; });
    first_ = order[0];
    second_ = order.size() > 1 ? order[1] : order[0];
    third_ = order.size() > 2 ? order[2] : second_;
    expectedCandidates_ = order.size() == 1
                              ? static_cast<double>(expected[first_])
                              : static_cast<double>(expected[first_]) *
                                    static_cast<double>(expected[second_]) / std::max(1.0, total);
    threeProbes_ = order.size() > 2 && static_cast<double>(expected[first_]) *
                                               static_cast<double>(expected[second_]) *
                                               kBytesPerCandidate >
                                           total * total;
    firstTables_ = NibbleTablesOf(accepted_[first_]);
    secondTables_ = NibbleTablesOf(accepted_[second_]);
    // The top bit answers for the byte below 128, the bit under it for the one above.
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        const auto bit = static_cast<std::uint8_t>(byte < 128 ? 0x80 : 0x40);
        if (SetHolds(accepted_[first_], b)) packedTables_[byte & 127] |= bit;
        if (SetHolds(accepted_[second_], b)) packedTables_[128 + (byte & 127)] |= bit;
        if (SetHolds(accepted_[third_], b)) packedTables_[256 + (byte & 127)] |= bit;
    }
}

bool ReadingsFinder::MatchesAt(const char* at) const {
    for (std::size_t k = 0; k < wanted_.size(); ++k) {
        const auto byte = static_cast<unsigned char>(at[k]);
        if (!SetHolds(accepted_[k], byte)) return false;
        if (byte == ReadingsColumn::kRareSymbol &&
            (column_->RareLetters(static_cast<std::size_t>(at + k - columnStart_)) & wanted_[k]) ==
                0) {
            return false;
        }
    }
    return true;
}

std::size_t ReadingsFinder::FindScalar(const char* haystack, std::size_t from,
                                       std::size_t last) const {
    for (std::size_t start = from; start <= last; ++start) {
        if (SetHolds(accepted_[first_], static_cast<unsigned char>(haystack[start + first_])) &&
            MatchesAt(haystack + start)) {
            return start;
        }
    }
    return std::string_view::npos;
}

#if VORN_X86_KERNELS
__attribute__((target("avx2"))) std::size_t ReadingsFinder::FindAvx2(const char* haystack,
                                                                     std::size_t from,
                                                                     std::size_t last,
                                                                     std::size_t readable) const {
    const __m256i lowA = Broadcast(firstTables_.data());
    const __m256i highA = Broadcast(firstTables_.data() + 16);
    const __m256i lowB = Broadcast(secondTables_.data());
    const __m256i highB = Broadcast(secondTables_.data() + 16);
    const std::size_t reach = std::max(first_, second_) + 32;
    std::size_t start = from;
    for (; start <= last && readable - start >= reach; start += 32) {
        _mm_prefetch(haystack + start + 2048, _MM_HINT_T0);
        const __m256i bytesA =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + start + first_));
        const __m256i bytesB =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + start + second_));
        auto mask = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
            NotInSet(KeysOf(bytesA), lowA, highA), NotInSet(KeysOf(bytesB), lowB, highB))));
        if (mask == 0) continue;
        if (last - start < 31) mask &= (std::uint32_t{2} << (last - start)) - 1;
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t candidate = start + static_cast<std::size_t>(__builtin_ctz(mask));
            if (MatchesAt(haystack + candidate)) return candidate;
        }
    }
    return start <= last ? FindScalar(haystack, start, last) : std::string_view::npos;
}

// With byte permutes a table lookup for 64 bytes costs one instruction and a few to pick the
// answer's bit, where AVX2 needs nine per 32 bytes.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::size_t ReadingsFinder::FindAvx512(
    const char* haystack, std::size_t from, std::size_t last, std::size_t readable) const {
    // Starts up to limit may be tested a whole vector at a time.
    const std::size_t reach = std::max({first_, second_, third_}) + 64;
    if (readable < reach || from > last) return FindScalar(haystack, from, last);
    const auto next = threeProbes_ ? NextCandidates<true> : NextCandidates<false>;
    const std::size_t limit = std::min(last, readable - reach);
    std::size_t start = from;
    while (start <= limit) {
        std::uint64_t mask = 0;
        start = next(packedTables_.data(), haystack + first_, haystack + second_, haystack + third_,
                     start, limit, mask);
        if (mask == 0) break;
        if (last - start < 63) mask &= (std::uint64_t{2} << (last - start)) - 1;
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t candidate = start + static_cast<std::size_t>(__builtin_ctzll(mask));
            if (MatchesAt(haystack + candidate)) return candidate;
        }
        start += 64;
    }
    return start <= last ? FindScalar(haystack, start, last) : std::string_view::npos;
}
#endif

std::size_t ReadingsFinder::Find(std::string_view haystack, std::size_t from,
                                 [[maybe_unused]] std::size_t readable) const {
    if (!findable_) return std::string_view::npos;
    const std::size_t n = wanted_.size();
    if (n > haystack.size() || from > haystack.size() - n) return std::string_view::npos;
    if (n == 0) return from;
    const std::size_t last = haystack.size() - n;
    switch (kernel_) {
#if VORN_X86_KERNELS
        case Kernel::Avx512:
            return FindAvx512(haystack.data(), from, last, readable);
        case Kernel::Avx2:
            return FindAvx2(haystack.data(), from, last, readable);
#endif
        default:
            return FindScalar(haystack.data(), from, last);
    }
}

}  // namespace vorn
