/*
 * Answers case folding, letter-or-digit and white-space questions from two-stage tables: a code
 * point's high bits pick a block through an index, and its low eight bits pick a slot in that
 * block.
 */
#include "platform/character_properties.h"
#include "platform/tables/unicode_tables.h"

namespace vorn {
namespace {

using namespace tables;

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr unsigned kBlockMask = (1u << kBlockBits) - 1;

bool Bit(const std::uint16_t* index, const std::uint32_t* bits, char32_t c) {
    if (c > kLastCodePoint) return false;
    // For c = 0x41 this is slot 0x41 of block index[0]; because blocks are 256 long, c % 32 is
    // also the bit within the word chosen by dividing by 32.
    const std::uint32_t word = bits[(index[c >> kBlockBits] << kBlockBits | (c & kBlockMask)) / 32];
    return (word >> (c % 32) & 1) != 0;
}

}  // namespace

char32_t SimpleCaseFold(char32_t c) {
    // Code points past U+10FFFF lie beyond the index and fold to themselves.
    if (c > kLastCodePoint) return c;
    return static_cast<char32_t>(
        static_cast<std::int32_t>(c) +
        kFoldDeltas[kFoldIndex[c >> kBlockBits] << kBlockBits | (c & kBlockMask)]);
}

bool IsLetterOrDigit(char32_t c) { return Bit(kLetterOrDigitIndex, kLetterOrDigitBits, c); }

bool IsWhiteSpace(char32_t c) { return Bit(kWhiteSpaceIndex, kWhiteSpaceBits, c); }

}  // namespace vorn
