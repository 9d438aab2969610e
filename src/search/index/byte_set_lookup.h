// Sets of byte values, and their lookup 32 bytes at a time with AVX2 byte shuffles: entry n of a
// set's low table has bit h set when the byte h * 16 + n is in the set, the high table the same
// for the bytes from 0x80, so that one shuffle per half and a test of the bit of the byte's high
// nibble answer for 32 bytes.
#pragma once

#include <array>
#include <cstdint>

#include "search/index/readings_column.h"
#include "search/kernels/simd_kernels.h"

#if VORN_X86_KERNELS
#include <immintrin.h>
#endif

namespace vorn {

inline bool SetHolds(const ByteSet& set, unsigned char byte) {
    return (set[byte / 64] >> (byte % 64)) & 1;
}

// The low table, then the high one.
inline std::array<std::uint8_t, 32> NibbleTablesOf(const ByteSet& set) {
    std::array<std::uint8_t, 32> tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (!SetHolds(set, static_cast<unsigned char>(byte))) continue;
        tables[(byte < 0x80 ? 0 : 16) + (byte & 15)] |=
            static_cast<std::uint8_t>(1u << ((byte >> 4) & 7));
    }
    return tables;
}

#if VORN_X86_KERNELS
__attribute__((target("avx2"), always_inline)) inline __m256i Broadcast(const std::uint8_t* table) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

// What the lookups of 32 bytes in any set share: the bytes as the low table's shuffle takes
// them, as the high table's takes them (a byte below 0x80 then finds 0), and the bit of each
// byte's high nibble.
struct NibbleKeys {
    __m256i low;
    __m256i high;
    __m256i bit;
};

__attribute__((target("avx2"), always_inline)) inline NibbleKeys KeysOf(__m256i bytes) {
    const __m256i bitOfNibble =
        _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16,
                         32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m256i nibble = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(7));
    return {bytes, _mm256_xor_si256(bytes, _mm256_set1_epi8(static_cast<char>(0x80))),
            _mm256_shuffle_epi8(bitOfNibble, nibble)};
}

// The bytes of 32 that are not in the set (its tables broadcast), as 0xFF, the rest as 0.
__attribute__((target("avx2"), always_inline)) inline __m256i NotInSet(const NibbleKeys& keys,
                                                                       __m256i low, __m256i high) {
    const __m256i rows =
        _mm256_or_si256(_mm256_shuffle_epi8(low, keys.low), _mm256_shuffle_epi8(high, keys.high));
    return _mm256_cmpeq_epi8(_mm256_and_si256(rows, keys.bit), _mm256_setzero_si256());
}
#endif

}  // namespace vorn
