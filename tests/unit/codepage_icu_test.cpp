// The code page tables against ICU itself: every code, every character, and the hostile text.
#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <memory>
#include <random>

#include "cp936_hostile_cases.h"
#include "platform/codepage.h"

namespace vorn {
namespace {

// Lets unique_ptr close the ICU converter when a Converter goes out of scope, so no test has to
// call ucnv_close itself.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A failed open is recorded as a non-fatal expectation, so the test goes on and the returned
// Converter holds whatever ucnv_open gave.
Converter OpenConverter() {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open("windows-936-2000", &status));
    EXPECT_TRUE(U_SUCCESS(status));
    return converter;
}

std::string ToUtf8(const UChar* units, int32_t length) {
    // Three bytes per UTF-16 unit is always enough: a BMP unit needs at most three UTF-8 bytes,
    // and a surrogate pair (two units, six bytes of room) needs four.
    std::string utf8(static_cast<std::size_t>(length) * 3, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &written, units, length, &status);
    utf8.resize(static_cast<std::size_t>(written));
    return utf8;
}

// One character's bytes as ICU decodes them, U+FFFD for anything but one BMP character.
std::string IcuDecodeCharacter(UConverter* converter, std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    // With the STOP callback, an illegal or unmapped sequence sets an error status instead of
    // being substituted, which is what the U+FFFD check below relies on.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    UChar units[4];
    const int32_t produced = ucnv_toUChars(converter, units, 4, bytes.data(),
                                           static_cast<int32_t>(bytes.size()), &status);
    // Reset drops any partial state, so a lead byte left pending by one call is never joined to
    // the next character's bytes.
    ucnv_reset(converter);
    // A character beyond the BMP comes out as two units, and a failed or truncated sequence sets
    // an error; each of these gives U+FFFD, as the decoder does.
    if (U_FAILURE(status) || produced != 1 || U16_IS_SURROGATE(units[0])) return "\xEF\xBF\xBD";
    return ToUtf8(units, 1);
}

// Bytes split as the decoder splits them, each character decoded by ICU.
std::string IcuDecode(UConverter* converter, std::string_view bytes) {
    std::string utf8;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    // Bytes are grouped by the codec's own NextCp936Code, so ICU sees exactly the groups the
    // decoder reads and the comparison judges each code's mapping, not how bad bytes are split.
    while (p < end) {
        const auto* const start = p;
        if (*p < 0x80) {
            ++p;
        } else {
            // Advances p past the one code the decoder would read from here.
            NextCp936Code(p, end);
        }
        utf8 += IcuDecodeCharacter(
            converter, {reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start)});
    }
    return utf8;
}

// UTF-8 encoded by ICU, each broken piece as U+FFFD, each character the code page lacks as '?'.
std::string IcuEncode(UConverter* converter, std::string_view utf8) {
    std::u16string units;
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    // U8_NEXT advances i past one sequence and sets c negative when it is malformed, so each
    // broken piece becomes a single U+FFFD, which the substitution below turns into one '?'.
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) c = 0xFFFD;
        char16_t pair[2];
        int32_t n = 0;
        // The two-unit buffer holds a supplementary character's surrogate pair; a BMP character
        // writes one unit.
        U16_APPEND_UNSAFE(pair, n, c);
        units.append(pair, static_cast<std::size_t>(n));
    }
    UErrorCode status = U_ZERO_ERROR;
    // With '?' as the substitution string, every character the code page lacks becomes one '?'
    // rather than the converter's default substitution.
    ucnv_setSubstChars(converter, "?", 1, &status);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                          &status);
    // Room for two bytes per UTF-16 unit, plus a small margin.
    std::string out(units.size() * 2 + 4, '\0');
    const int32_t written = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                            reinterpret_cast<const UChar*>(units.data()),
                                            static_cast<int32_t>(units.size()), &status);
    // Clears any leftover state so the next call starts fresh.
    ucnv_reset(converter);
    EXPECT_TRUE(U_SUCCESS(status));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string Utf8Of(char32_t c) {
    char bytes[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(bytes, n, static_cast<UChar32>(c));
    return {bytes, static_cast<std::size_t>(n)};
}

// Tries every single byte and all 65536 byte pairs; ASSERT stops at the first mismatch and prints
// the byte values.
TEST(CodepageAgainstIcu, DecodesEveryCodeAsIcuDoes) {
    Converter converter = OpenConverter();
    for (unsigned first = 0; first < 0x100; ++first) {
        const std::string one(1, static_cast<char>(first));
        ASSERT_EQ(DecodeCp936(one), IcuDecode(converter.get(), one)) << first;
        for (unsigned second = 0; second < 0x100; ++second) {
            const std::string two{static_cast<char>(first), static_cast<char>(second)};
            ASSERT_EQ(DecodeCp936(two), IcuDecode(converter.get(), two)) << first << ' ' << second;
        }
    }
}

TEST(CodepageAgainstIcu, EncodesEveryCharacterAsIcuDoes) {
    Converter converter = OpenConverter();
    // Surrogates are skipped because well-formed UTF-8 cannot carry them.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string utf8 = Utf8Of(c);
        const std::string bytes = IcuEncode(converter.get(), utf8);
        ASSERT_EQ(EncodeCp936(utf8), bytes) << std::hex << c;
        // A character code names its bytes, '?' for a character written as none or as '?'.
        const int expected = bytes.size() == 2 ? static_cast<unsigned char>(bytes[0]) * 256 +
                                                     static_cast<unsigned char>(bytes[1])
                             : bytes.size() == 1 ? 65536 + static_cast<unsigned char>(bytes[0])
                                                 : 65536 + '?';
        // Two output bytes give lead*256+trail (啊 gives 0xB0A1), and one byte gives 65536 plus
        // that byte ('0' gives 65536+0x30 = 65584); an empty result, as for a character that is
        // left out, falls to the last branch like an unmappable one.
        ASSERT_EQ(Cp936CharCode(c), expected) << std::hex << c;
    }
}

TEST(CodepageAgainstIcu, HostileTextMeansWhatIcuMakesOfIt) {
    Converter converter = OpenConverter();
    // Checking ICU against the cases shows that the expected values themselves are ICU's; the
    // codec must then match them too.
    for (const Cp936DecodeCase& c : kCp936HostileDecodes) {
        EXPECT_EQ(IcuDecode(converter.get(), c.bytes), c.utf8) << c.utf8;
        EXPECT_EQ(DecodeCp936(c.bytes), c.utf8) << c.utf8;
    }
    for (const Cp936EncodeCase& c : kCp936HostileEncodes) {
        EXPECT_EQ(IcuEncode(converter.get(), c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(EncodeCp936(c.utf8), c.bytes) << c.utf8;
    }
}

// The table-driven decoder must agree with ICU itself wherever ICU decodes without error.
TEST(Codepage, DecoderAgreesWithIcuOnRandomValidText) {
    // A fixed seed makes every run, and any failure, repeatable.
    std::mt19937 random(7);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-936-2000", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        for (int i = 0; i < 64; ++i) {
            // About one in three items is printable ASCII (0x20..0x7E); the rest are pairs with a
            // lead byte of 0xB0..0xD6 and a trail byte of 0xA1..0xFE.
            if (random() % 3 == 0) {
                bytes.push_back(static_cast<char>(0x20 + random() % 0x5F));
            } else {
                bytes.push_back(static_cast<char>(0xB0 + random() % 0x27));
                bytes.push_back(static_cast<char>(0xA1 + random() % 0x5E));
            }
        }
        // Each input byte yields at most one unit, so two units per byte leaves ample room.
        std::u16string units(bytes.size() * 2, u'\0');
        status = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar*>(units.data()),
                                             static_cast<int32_t>(units.size()), bytes.data(),
                                             static_cast<int32_t>(bytes.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status));
        units.resize(length);
        const std::string decoded = DecodeCp936(bytes);
        // Encoding the decoded text must give back the original bytes exactly.
        EXPECT_EQ(EncodeCp936(decoded), bytes);
        std::string icuUtf8(units.size() * 3, '\0');
        int32_t utf8Length = 0;
        status = U_ZERO_ERROR;
        u_strToUTF8(icuUtf8.data(), static_cast<int32_t>(icuUtf8.size()), &utf8Length,
                    reinterpret_cast<const UChar*>(units.data()), length, &status);
        icuUtf8.resize(utf8Length);
        EXPECT_EQ(decoded, icuUtf8);
    }
    ucnv_close(converter);
}

// Whole strings of random bytes and random characters, as the bank loader and import meet them.
TEST(CodepageAgainstIcu, RandomBytesAndTextConvertAsWithIcu) {
    Converter converter = OpenConverter();
    std::mt19937 random(11);
    // The same 40 random bytes are fed to the decoder and, read as UTF-8, to the encoder, so both
    // malformed code page text and malformed UTF-8 are covered.
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<char>(random() % 256));
        ASSERT_EQ(DecodeCp936(bytes), IcuDecode(converter.get(), bytes));
        ASSERT_EQ(EncodeCp936(bytes), IcuEncode(converter.get(), bytes));
        std::string text;
        for (int i = 0; i < 20; ++i) {
            // Values run from 0 to 0x2FFFE, covering the BMP and two further planes; a surrogate
            // is moved down by 0x800, so 0xD800 becomes 0xD000.
            char32_t c = random() % 0x2FFFF;
            if (c >= 0xD800 && c <= 0xDFFF) c -= 0x800;  // no surrogates: UTF-8 has none
            text += Utf8Of(c);
        }
        ASSERT_EQ(EncodeCp936(text), IcuEncode(converter.get(), text));
    }
}

}  // namespace
}  // namespace vorn
