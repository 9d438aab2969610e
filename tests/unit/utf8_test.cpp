// The library-free UTF-8 walk against ICU's own macros, which the searches used before: the same
// characters, the same replacements and the same positions for every short byte sequence.
#include "platform/utf8.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/character_properties.h"

namespace vorn {
namespace {

// Decodes the whole of bytes both ways and compares each step.
void ExpectSameWalk(const std::vector<std::uint8_t>& bytes) {
    // ICU's macros take int32 offsets, so both walks use them.
    const auto length = static_cast<std::int32_t>(bytes.size());
    std::int32_t ours = 0;
    std::int32_t icu = 0;
    // Both offsets advance one character per step and are compared after each, so a different
    // sequence length shows at the first step where it occurs.
    while (icu < length) {
        UChar32 expected;
        U8_NEXT(bytes.data(), icu, length, expected);
        const std::int32_t got = utf8::DecodeNext(bytes.data(), ours, length);
        // ICU yields a negative value for an ill-formed sequence, and DecodeNext is expected to
        // return -1 there.
        ASSERT_EQ(got, expected < 0 ? -1 : expected) << "at byte " << ours;
        ASSERT_EQ(ours, icu);
    }
}

// Every byte string of up to three bytes from bytes that matter to the decoder, then four.
TEST(Utf8, DecodesEveryShortSequenceAsIcuDoes) {
    std::vector<std::uint8_t> interesting;
    for (int b = 0; b < 256; ++b) interesting.push_back(static_cast<std::uint8_t>(b));
    // All 65536 two-byte strings are walked. Third bytes are added only when the first byte has
    // its top two bits set, the only case where a third byte can matter.
    for (std::uint8_t a : interesting) {
        for (std::uint8_t b : interesting) {
            ExpectSameWalk({a, b});
            if ((a & 0xC0) != 0xC0) continue;
            for (std::uint8_t c : interesting) ExpectSameWalk({a, b, c});
        }
    }
    // These are the boundaries of the lead and continuation byte ranges, giving 19 to the fourth
    // power, or 130321, four-byte strings.
    const std::vector<std::uint8_t> edges = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                             0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xED,
                                             0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (std::uint8_t a : edges)
        for (std::uint8_t b : edges)
            for (std::uint8_t c : edges)
                for (std::uint8_t d : edges) ExpectSameWalk({a, b, c, d});
}

TEST(Utf8, DecodesRandomTextAsIcuDoes) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes(random() % 40);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random() % 3 == 0 ? random() : 0xE4 + random() % 4);
        ExpectSameWalk(bytes);
    }
}

TEST(Utf8, AppendsAndReadsBackEveryCharacter) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates cannot be encoded, so they are skipped.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::uint8_t ours[utf8::kMaxLength];
        std::int32_t n = 0;
        utf8::Append(ours, n, c);
        std::uint8_t icu[U8_MAX_LENGTH];
        std::int32_t m = 0;
        // U8_APPEND_UNSAFE writes without a bounds check, which the U8_MAX_LENGTH buffer allows
        // for.
        U8_APPEND_UNSAFE(icu, m, static_cast<UChar32>(c));
        ASSERT_EQ(n, m);
        ASSERT_TRUE(std::equal(ours, ours + n, icu)) << std::hex << c;
        std::int32_t at = 0;
        // Reading the bytes back must give the same character and consume exactly n bytes.
        ASSERT_EQ(utf8::DecodeNextWellFormed(ours, at), c);
        ASSERT_EQ(at, n);
    }
}

TEST(CharacterProperties, AgreeWithIcu) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Every code point, surrogates included, is checked against ICU's default folding and
        // properties.
        ASSERT_EQ(SimpleCaseFold(c),
                  static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT)));
        ASSERT_EQ(IsLetterOrDigit(c), u_isalnum(static_cast<UChar32>(c)) != 0);
        ASSERT_EQ(IsWhiteSpace(c), u_isUWhiteSpace(static_cast<UChar32>(c)) != 0);
    }
    EXPECT_EQ(SimpleCaseFold(U'Ａ'), U'ａ');
    EXPECT_TRUE(IsLetterOrDigit(U'题'));
    EXPECT_FALSE(IsLetterOrDigit(U'？'));
}

}  // namespace
}  // namespace vorn
