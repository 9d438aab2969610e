// The two steps every branch-free marking pass shares: a keyword's hits carried to the
// separators ending their rows, and the separators reached squeezed into one bit per row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "search/kernels/simd_kernels.h"
#include "search/kernels/substring_search.h"

#if VORN_X86_KERNELS
#include <immintrin.h>

namespace vorn {

// The 64-bit mask of a round from the byte masks of its two halves.
__attribute__((target("avx2"), always_inline)) inline std::uint64_t JoinMasks(__m256i low,
                                                                              __m256i high) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

// The marks of a marking pass, one bit per row, filled a round at a time. The word being filled
// stays in a register, stored whole each round: or-ing into memory would chain every round to
// the store of the one before.
struct RowMarks {
    std::uint64_t* rowBits;
    std::size_t word = 0;
    unsigned used = 0;  // bits of the word holding rows already
    std::uint64_t marks = 0;

    // A round's rows: one per bit of ends, marked where ended has the same bit.
    __attribute__((target("bmi,bmi2"), always_inline)) void Add(std::uint64_t ended,
                                                                std::uint64_t ends) {
        const std::uint64_t marked = _pext_u64(ended, ends);
        const auto rows = static_cast<unsigned>(__builtin_popcountll(ends));
        marks |= marked << used;
        rowBits[word] = marks;
        const bool full = used + rows >= 64;
        // marked >> (64 - used), written so that nothing spills when used is 0.
        const std::uint64_t spilled = (marked >> 1) >> (63 - used);
        word += full ? 1 : 0;
        marks = full ? spilled : marks;
        used = (used + rows) % 64;
    }
    std::size_t Rows() const { return word * 64 + used; }
};

// One needle's step of a round: each first allowed hit's carry runs through the rest of its row
// to its separator. Returns the separators reached. blocked holds where the needle may not
// start (the separators, and each row up to the first allowed hit of the needle before) and
// becomes the same for the next needle; carry whether the row running past the round has been
// reached. Kept as blocked rather than allowed positions, and added in one instruction with
// its carry, the step that the next needle waits for is four instructions.
// carry is a bool, or a byte holding 0 or 1, which a pass may keep so as not to convert it to
// and from a bool every round.
template <class Carry>
__attribute__((always_inline)) inline std::uint64_t CarryThrough(std::uint64_t ends,
                                                                 std::uint64_t hits, Carry& carry,
                                                                 std::uint64_t& blocked) {
    hits &= ~blocked;
    // One add-with-carry, written out: the intrinsic takes the sum by pointer, which the compiler
    // treats as a store that may reach any variable whose address is taken, and so kept a
    // one-needle pass's carry and marks in memory (a tenth slower, measured with vorn-bench).
    std::uint64_t sum = ~ends;
    auto carried = static_cast<unsigned char>(carry);
    asm("addb $-1, %[carried]\n\tadcq %[hits], %[sum]\n\tsetc %[carried]"
        : [sum] "+r"(sum), [carried] "+r"(carried)
        : [hits] "r"(hits)
        : "cc");
    carry = static_cast<Carry>(carried);
    blocked = (sum & ~hits) | ends;
    return sum & ends;
}

}  // namespace vorn

#endif

namespace vorn {

// Marks in rowBits, one bit per row of text (rows ended by separator), the rows holding the
// needles in order, with the kernels of width. Only where RowMarkingAvailable() says so.
void MarkRowsAtWidth(const std::string_view* needles, std::size_t count, std::string_view text,
                     char separator, std::uint64_t* rowBits, SimdWidth width);

// The same for one needle, compared by its first kMarkedBytesOfOneNeedle bytes rather than
// kMarkedBytes: exact for the needles up to that length.
void MarkRowsOfNeedleAtWidth(std::string_view needle, std::string_view text, char separator,
                             std::uint64_t* rowBits, SimdWidth width);

}  // namespace vorn
