// The Unicode tables the programs convert and fold text with, generated from ICU by
// tools/generate_unicode_tables.cpp, so that no system needs ICU at run time.
#pragma once

#include <cstdint>

namespace vorn::tables {

// Code page 936: the character of each byte from 0x80 (U+FFFD for none, and for lead bytes),
// and of each lead byte 0x81 to 0xFE followed by a trail byte 0x40 to 0xFE, lead by lead.
constexpr int kCp936FirstLead = 0x81;
constexpr int kCp936FirstTrail = 0x40;
constexpr int kCp936Trails = 0xFE - 0x40 + 1;
extern const std::uint16_t kCp936Singles[128];
extern const std::uint16_t kCp936Pairs[24066];
// The characters the encoder writes no bytes for where it has none: first and last of each
// range. Encoding is otherwise decoding inverted, each character to its first code.
extern const std::uint32_t kCp936Dropped[34];

// Properties of every code point in two stages: an index of blocks of 256 code points, and the
// distinct blocks. Folding gives the fold minus the code point; the others a bit per code point.
constexpr int kBlockBits = 8;
extern const std::uint16_t kFoldIndex[4352];
extern const std::int32_t kFoldDeltas[6400];
extern const std::uint16_t kLetterOrDigitIndex[4352];
extern const std::uint32_t kLetterOrDigitBits[944];
extern const std::uint16_t kWhiteSpaceIndex[4352];
extern const std::uint32_t kWhiteSpaceBits[40];

}  // namespace vorn::tables
