// Finds a typed query in the readings column: a run of characters, each having the typed letter
// among its initials (digits and Latin letters as themselves). An SIMD prefilter tests the two
// rarest query letters against the set of bytes each may meet, then candidates are compared.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "search/index/readings_column.h"
#include "search/kernels/simd_kernels.h"

namespace vorn {

class ReadingsFinder {
public:
    // The scanning loops, each giving the same answers; the widest this processor runs is used.
    enum class Kernel { Scalar, Avx2, Avx512 };
    static Kernel BestKernel();

    // The query folded; a query holding anything but ASCII letters and digits finds nothing.
    ReadingsFinder(std::string_view foldedQuery, const ReadingsColumn& column);
    ReadingsFinder(std::string_view foldedQuery, const ReadingsColumn& column, Kernel kernel);

    bool Empty() const { return wanted_.empty() && findable_; }

    // Per query position, the bytes of the column it accepts (kRareSymbol accepted when a rare
    // character might be typed so: that byte must then be checked by its position). A position
    // holding a character that cannot be typed accepts nothing.
    const std::vector<ByteSet>& AcceptedBytes() const { return accepted_; }
    // Per query position, the letter typed there (0 for a character that cannot be typed).
    const std::vector<LetterMask>& TypedLetters() const { return wanted_; }

    // How many candidates the prefilter is expected to stop at in the column, by its byte
    // counts: a measure of how rare the query is, to pick the one worth scanning for.
    double ExpectedCandidates() const { return expectedCandidates_; }

    // As SubstringFinder::Find, over text from the readings column (haystack and readable
    // bytes after it lie inside the column's bytes).
    std::size_t Find(std::string_view haystack, std::size_t from, std::size_t readable) const;

private:
    // Where two positions are expected, by the column's byte counts, to let through more than
    // one candidate per this many bytes, a third is tested too. The counts take positions as
    // independent; in questions they are not, and some 70 times as many candidates turn up, so
    // this stands for about one real candidate per 1,000 bytes, where a candidate (a branch
    // mispredicted, the query compared) costs more than the third test. Measured with vorn-bench.
    static constexpr double kBytesPerCandidate = 65536;

    bool MatchesAt(const char* at) const;
    std::size_t FindScalar(const char* haystack, std::size_t from, std::size_t last) const;
#if VORN_X86_KERNELS
    std::size_t FindAvx2(const char* haystack, std::size_t from, std::size_t last,
                         std::size_t readable) const;
    std::size_t FindAvx512(const char* haystack, std::size_t from, std::size_t last,
                           std::size_t readable) const;
#endif

    const ReadingsColumn* column_;
    const char* columnStart_;
    std::vector<LetterMask> wanted_;  // per query position, the letter typed there
    std::vector<ByteSet> accepted_;   // per query position
    bool findable_ = true;
    double expectedCandidates_ = 0;
    std::size_t first_ = 0;  // the two positions the prefilter tests
    std::size_t second_ = 0;
    // And a third, where two would let through many candidates (AVX-512 only).
    std::size_t third_ = 0;
    bool threeProbes_ = false;
    // Their byte sets as pshufb tables: entry n of the low half has bit h set when the byte
    // h * 16 + n is in the set, the high half the same for the bytes from 0x80.
    alignas(16) std::array<std::uint8_t, 32> firstTables_{};
    alignas(16) std::array<std::uint8_t, 32> secondTables_{};
    // All three by the byte's low seven bits, the first position's table, the second's, the
    // third's: the top bit for the byte itself, the bit below it for the byte with its top bit
    // set.
    std::array<std::uint8_t, 384> packedTables_{};
    Kernel kernel_;
};

}  // namespace vorn
