// Writes src/platform/tables/unicode_tables.cpp from ICU: code page 936 (ICU's windows-936-2000)
// both ways, Unicode's simple case folding, and which characters are letters or digits and
// which are white space. The programs read these tables instead of ICU, so that every system
// converts and folds alike without ICU at run time.
//
//     vorn-generate-unicode-tables > src/platform/tables/unicode_tables.cpp
//
// The output depends on ICU's data alone, so a test regenerates it and compares.
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/uversion.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr int kFirstLead = 0x81;
constexpr int kLastLead = 0xFE;
constexpr int kFirstTrail = 0x40;
constexpr int kLastTrail = 0xFE;
constexpr int kTrails = kLastTrail - kFirstTrail + 1;
constexpr UChar32 kLastCodePoint = 0x10FFFF;
constexpr unsigned kDropped = 0xFFFF;
constexpr int kBlock = 256;
constexpr int kBlocks = (kLastCodePoint + 1) / kBlock;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "generate_unicode_tables: %s\n", what);
    std::exit(1);
}

UConverter* OpenConverter() {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-936-2000", &status);
    if (U_FAILURE(status)) Fail("ICU has no windows-936-2000");
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return converter;
}

// The one BMP character the bytes decode to, U+FFFD when ICU decodes them to anything else.
std::uint16_t Decode(UConverter* converter, const char* bytes, int length) {
    UErrorCode status = U_ZERO_ERROR;
    UChar units[4];
    const int produced = ucnv_toUChars(converter, units, 4, bytes, length, &status);
    ucnv_reset(converter);
    if (U_FAILURE(status) || produced != 1 || U16_IS_SURROGATE(units[0])) return 0xFFFD;
    return units[0];
}

// The code of the character's bytes (as NextCp936Code gives it), 0 when ICU cannot encode it,
// kDropped when ICU writes no bytes for it.
unsigned Encode(UConverter* converter, UChar32 c) {
    UChar units[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(units, length, c);
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    const int written = ucnv_fromUChars(converter, bytes, sizeof bytes, units, length, &status);
    ucnv_reset(converter);
    if (U_FAILURE(status)) return 0;
    const auto byte = [&](int i) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
    };
    if (written == 0) return kDropped;
    if (written == 1) return byte(0);
    if (written == 2) return byte(0) << 8 | byte(1);
    Fail("a character encodes to more than two bytes");
}

void PrintNumbers(const char* type, const char* name, const std::vector<long>& values, int perLine,
                  const char* format) {
    std::printf("const %s %s[%zu] = {", type, name, values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::printf(i % perLine == 0 ? "\n    " : " ");
        std::printf(format, values[i]);
        std::printf(",");
    }
    std::printf("\n};\n\n");
}

// A table over every code point in two stages: blocks of 256 values, each distinct block once.
struct Staged {
    std::vector<long> index;   // block of each 256 code points
    std::vector<long> values;  // the distinct blocks one after another
};

template <typename Value>
Staged Stage(Value value) {
    Staged staged;
    std::map<std::vector<long>, long> seen;
    for (int block = 0; block < kBlocks; ++block) {
        std::vector<long> values(kBlock);
        for (int i = 0; i < kBlock; ++i) values[i] = value(block * kBlock + i);
        const auto [at, added] = seen.emplace(values, static_cast<long>(seen.size()));
        if (added) staged.values.insert(staged.values.end(), values.begin(), values.end());
        staged.index.push_back(at->second);
    }
    return staged;
}

// The same for yes-or-no properties, 32 code points to a word.
template <typename Property>
Staged StageBits(Property property) {
    Staged staged;
    std::map<std::vector<long>, long> seen;
    for (int block = 0; block < kBlocks; ++block) {
        std::vector<long> words(kBlock / 32);
        for (int i = 0; i < kBlock; ++i) {
            if (property(block * kBlock + i)) words[i / 32] |= 1L << (i % 32);
        }
        const auto [at, added] = seen.emplace(words, static_cast<long>(seen.size()));
        if (added) staged.values.insert(staged.values.end(), words.begin(), words.end());
        staged.index.push_back(at->second);
    }
    return staged;
}

}  // namespace

int main() {
    UConverter* converter = OpenConverter();

    // Decoding: the single bytes from 0x80, then every lead byte's trail bytes from 0x40.
    std::vector<long> singles;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        singles.push_back(b >= kFirstLead && b <= kLastLead ? 0xFFFD : Decode(converter, &byte, 1));
    }
    std::vector<long> pairs;
    for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            pairs.push_back(trail == 0x7F ? 0xFFFD : Decode(converter, bytes, 2));
        }
    }

    // Encoding is decoding inverted (the first code of each character), which is checked here
    // against ICU's encoder for every character.
    std::vector<long> inverse(0x10000, 0);
    for (int c = 0; c < 0x80; ++c) inverse[c] = c;
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (singles[b - 0x80] != 0xFFFD && inverse[singles[b - 0x80]] == 0) {
            inverse[singles[b - 0x80]] = b;
        }
    }
    for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
        const int code = (kFirstLead + i / kTrails) << 8 | (kFirstTrail + i % kTrails);
        if (pairs[i] != 0xFFFD && inverse[pairs[i]] == 0) inverse[pairs[i]] = code;
    }
    // ICU drops the characters Unicode says may be ignored (soft hyphens, joiners, variation
    // selectors) where it cannot encode them: ranges of those, first and last.
    std::vector<long> dropped;
    for (UChar32 c = 0; c <= kLastCodePoint; ++c) {
        if (U_IS_SURROGATE(c)) continue;
        const unsigned code = Encode(converter, c);
        if (code == kDropped) {
            if (!dropped.empty() && dropped.back() == c - 1) {
                dropped.back() = c;
            } else {
                dropped.push_back(c);
                dropped.push_back(c);
            }
            continue;
        }
        if (c > 0xFFFF) {
            if (code != 0) Fail("a character beyond the BMP encodes");
            continue;
        }
        if (static_cast<long>(code) != inverse[c]) Fail("encoding is not decoding inverted");
    }
    ucnv_close(converter);

    const Staged fold =
        Stage([](UChar32 c) { return static_cast<long>(u_foldCase(c, U_FOLD_CASE_DEFAULT)) - c; });
    const Staged alnum = StageBits([](UChar32 c) { return u_isalnum(c) != 0; });
    const Staged space = StageBits([](UChar32 c) { return u_isUWhiteSpace(c) != 0; });

    std::printf(
        "// Generated by tools/generate_unicode_tables.cpp from ICU %s (Unicode %s); do not edit.\n"
        "// Code page 936 both ways, simple case folding, letters and digits, and white space.\n"
        "#include \"platform/tables/unicode_tables.h\"\n\n"
        "namespace vorn::tables {\n\n"
        "// clang-format off\n",
        U_ICU_VERSION, U_UNICODE_VERSION);
    PrintNumbers("std::uint16_t", "kCp936Singles", singles, 12, "0x%04lX");
    PrintNumbers("std::uint16_t", "kCp936Pairs", pairs, 12, "0x%04lX");
    PrintNumbers("std::uint32_t", "kCp936Dropped", dropped, 8, "0x%05lX");
    PrintNumbers("std::uint16_t", "kFoldIndex", fold.index, 16, "%ld");
    PrintNumbers("std::int32_t", "kFoldDeltas", fold.values, 16, "%ld");
    PrintNumbers("std::uint16_t", "kLetterOrDigitIndex", alnum.index, 16, "%ld");
    PrintNumbers("std::uint32_t", "kLetterOrDigitBits", alnum.values, 8, "0x%08lXu");
    PrintNumbers("std::uint16_t", "kWhiteSpaceIndex", space.index, 16, "%ld");
    PrintNumbers("std::uint32_t", "kWhiteSpaceBits", space.values, 8, "0x%08lXu");
    std::printf("// clang-format on\n\n}  // namespace vorn::tables\n");
    return 0;
}
