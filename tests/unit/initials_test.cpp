#include "initials/initials.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "initials/initial_tables.h"
#include "platform/codepage.h"
#include "platform/utf8.h"

namespace vorn {
namespace {

constexpr int kZFirst = 54481;
constexpr int kZLast = 62289;

std::string Utf8(char32_t ch) { return utf8::Encode(std::u32string(1, ch)); }

// The rules read literally, with a linear search of the tables instead of the shared map and
// with no shortcut for ASCII, to hold the fast paths to them.
std::string ReferenceInitial(char32_t ch) {
    const int code = Cp936CharCode(ch);
    for (const InitialRange& range : kInitialRanges) {
        if (code >= range.first && code <= range.last) return std::string(1, range.letter);
    }
    if (code >= 65584 && code <= 65593) return std::string(1, static_cast<char>(code - 65536));
    for (const InitialTable& table : kInitialTables) {
        if (table.characters.find(ch) != std::u32string_view::npos) {
            return std::string(1, table.letter);
        }
    }
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
        return std::string(1, static_cast<char>(ch));
    }
    return {};
}

TEST(InitialTables, HoldTheExpectedCharactersOnceEach) {
    const std::map<char, size_t> expectedSizes = {
        {'a', 34},  {'b', 130}, {'c', 170}, {'d', 141}, {'e', 29},  {'f', 81},
        {'g', 141}, {'h', 143}, {'j', 192}, {'k', 97},  {'l', 171}, {'m', 154},
        {'n', 77},  {'o', 5},   {'p', 103}, {'q', 164}, {'r', 40},  {'s', 171},
        {'t', 116}, {'w', 83},  {'x', 170}, {'y', 237}, {'z', 188}};
    std::string letters;
    std::set<char32_t> distinct;
    size_t total = 0;
    for (const InitialTable& table : kInitialTables) {
        letters.push_back(table.letter);
        EXPECT_EQ(table.characters.size(), expectedSizes.at(table.letter)) << table.letter;
        total += table.characters.size();
        distinct.insert(table.characters.begin(), table.characters.end());
    }
    EXPECT_EQ(letters, "abcdefghjklmnopqrstwxyz");
    EXPECT_EQ(total, 2837u);
    EXPECT_EQ(distinct.size(), total) << "a character is listed twice";

    const auto& lookup = InitialTableLetters();
    EXPECT_EQ(lookup.size(), total);
    for (const InitialTable& table : kInitialTables) {
        for (char32_t ch : table.characters) {
            const auto found = lookup.find(ch);
            ASSERT_NE(found, lookup.end()) << Utf8(ch);
            EXPECT_EQ(found->second, table.letter) << Utf8(ch);
        }
    }
}

// Ranges are tried in order and must not overlap, or a later letter could never be reached.
TEST(InitialTables, RangesAreOrderedAndDisjoint) {
    std::string letters;
    int previousLast = 0;
    for (const InitialRange& range : kInitialRanges) {
        letters.push_back(range.letter);
        EXPECT_LE(range.first, range.last) << range.letter;
        EXPECT_GT(range.first, previousLast) << range.letter;
        previousLast = range.last;
    }
    EXPECT_EQ(letters, "abcdefghjklmnopqrstwxyz");
    EXPECT_EQ(kInitialRanges.front().first, 45217);
    EXPECT_EQ(kInitialRanges.back().last, kZLast);
}

// Table characters only count where no range covers their code; all of them lie either in the
// z range, where z wins, or past it, where the table decides.
TEST(InitialTables, TableCharactersLieInTheZRangeOrBeyondIt) {
    int inZRange = 0;
    int beyond = 0;
    for (const InitialTable& table : kInitialTables) {
        for (char32_t ch : table.characters) {
            const int code = Cp936CharCode(ch);
            if (code >= kZFirst && code <= kZLast) {
                ++inZRange;
                EXPECT_EQ(CharToInitial(ch), "z") << Utf8(ch) << " " << code;
            } else {
                ++beyond;
                EXPECT_GT(code, kZLast) << Utf8(ch);
                EXPECT_EQ(CharToInitial(ch), std::string(1, table.letter))
                    << Utf8(ch) << " " << code;
            }
        }
    }
    EXPECT_EQ(inZRange, 2397);
    EXPECT_EQ(beyond, 440);
}

// Each row's first and last code belong to it, and the code before its first does not.
TEST(CharToInitial, RangeBoundsAreInclusive) {
    for (const InitialRange& range : kInitialRanges) {
        for (int code : {range.first, range.last}) {
            const char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            const std::string text = DecodeCp936(std::string_view(bytes, 2));
            EXPECT_EQ(TextToInitials(text), std::string(1, range.letter)) << code << " " << text;
        }
        const int before = range.first - 1;
        const char bytes[] = {static_cast<char>(before >> 8), static_cast<char>(before & 0xFF)};
        const std::string text = DecodeCp936(std::string_view(bytes, 2));
        EXPECT_NE(TextToInitials(text), std::string(1, range.letter)) << before << " " << text;
    }
}

TEST(CharToInitial, SingleCharacters) {
    struct Case {
        char32_t ch;
        int code;  // checked too, so a case fails loudly if it stops testing what it says
        const char* initial;
    };
    const Case cases[] = {
        {U'啊', 45217, "a"},  // first code of a
        {U'澳', 45252, "a"},  // last code of a
        {U'芭', 45253, "b"},  // first code of b
        {U'迅', 53688, ""},   // last code of the gap between x and y
        {U'选', 53665, ""},   // inside that gap
        {U'压', 53689, "y"},  // first code of y
        {U'吖', 57273, "z"},  // listed under a, but the z range comes first
        {U'鳌', 63393, "a"},  // past the z range, so the a table decides
        {U'驫', 62289, "z"},  // last code of z
        {U'驲', 62290, ""},   // just past z and in no table
        {U'開', 59743, "z"},  // traditional, encoded by the full code page
        {U'們', 33411, ""},   // traditional, below every range
        {U'0', 65584, "0"},          {U'9', 65593, "9"},
        {U'q', 65536 + 'q', "q"},    {U'Q', 65536 + 'Q', "Q"},
        {U'/', 65536 + '/', ""},     {U'€', 65536 + 0x80, ""},  // one byte, yet no digit
        {U'１', 0xA3B1, ""},                                    // full-width digit
        {U'Ａ', 0xA3C1, ""},                                    // full-width letter
        {U'：', 0xA3BA, ""},         {U'😀', 65536 + '?', ""},   // outside the code page
        {0xD800, 65536 + '?', ""},                              // a lone surrogate is no character
        {0x110000, 65536 + '?', ""},                            // past the last code point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp936CharCode(c.ch), c.code) << static_cast<uint32_t>(c.ch);
        EXPECT_EQ(CharToInitial(c.ch), c.initial) << static_cast<uint32_t>(c.ch);
    }
}

TEST(TextToInitials, Texts) {
    struct Case {
        const char* text;
        const char* initials;
    };
    const Case cases[] = {
        {"", ""},
        {"稀土矿在我国的：", "xtkzwgd"},  // full-width colon dropped
        {"12个", "12g"},
        {"１２", ""},          // full-width digits dropped
        {"地图NPC", "dtNPC"},  // Latin letters kept as typed
        {"学习", "x"},         // 学 lies in the gap between x and y
        {"a b", "ab"},
        {"a/b:c", "abc"},
        {"開們", "z"},
        {"鳌吖驲", "az"},
        {"问题😀答案", "wtda"},
        {"，。！？“”、（）", ""},
        {"Hello, 世界! 2024", "Hellosj2024"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToInitials(c.text), c.initials) << c.text;
    }
}

// A broken sequence stands for one character without an initial; what follows still counts.
TEST(TextToInitials, IllFormedUtf8ContributesNothing) {
    struct Case {
        std::string text;
        const char* initials;
    };
    const Case cases[] = {
        {"\xFF", ""},
        {"a\x80q", "aq"},                // stray trail byte
        {"\xE5\x95q", "q"},              // 啊 cut short before an ASCII letter
        {"\xE5\x95\xE5\x95\x8A", "a"},   // 啊 cut short before a whole 啊
        {"\xE5", ""},                    // lead byte at the very end
        {"\xC0\xAFk", "k"},              // overlong '/'
        {"\xED\xA0\x80x", "x"},          // encoded surrogate
        {"\xF4\x90\x80\x80y", "y"},      // past U+10FFFF
        {"\xF4\xB8\x80\x80", ""},        // a four-byte lead is no three-byte one (not 一)
        {std::string("z\0z", 3), "zz"},  // NUL is a character without an initial
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToInitials(c.text), c.initials) << "case " << &c - cases;
    }
}

TEST(TextToInitials, AsciiKeepsOnlyDigitsAndLatinLetters) {
    std::string all;
    std::string kept;
    for (char32_t ch = 0; ch < 0x80; ++ch) {
        const bool keep =
            (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        all.push_back(static_cast<char>(ch));
        if (keep) kept.push_back(static_cast<char>(ch));
        EXPECT_EQ(CharToInitial(ch), keep ? std::string(1, static_cast<char>(ch)) : "")
            << static_cast<int>(ch);
    }
    EXPECT_EQ(TextToInitials(all), kept);
}

// Every code point of the Basic Multilingual Plane and a sample beyond it, through both entry
// points, against the rules read literally.
TEST(TextToInitials, AgreesWithTheRulesForEveryCharacter) {
    std::string text;
    std::string expected;
    auto check = [&](char32_t ch) {
        const std::string initial = ReferenceInitial(ch);
        ASSERT_EQ(CharToInitial(ch), initial) << static_cast<uint32_t>(ch);
        if (ch >= 0xD800 && ch <= 0xDFFF) return;  // no UTF-8 form
        ASSERT_EQ(TextToInitials(Utf8(ch)), initial) << static_cast<uint32_t>(ch);
        text += Utf8(ch);
        expected += initial;
    };
    // Stop at the first disagreement rather than report thousands alike.
    for (char32_t ch = 0; ch <= 0xFFFF && !HasFatalFailure(); ++ch) check(ch);
    for (char32_t ch = 0x10000; ch <= 0x10FFFF && !HasFatalFailure(); ch += 0x3F1) check(ch);
    EXPECT_EQ(TextToInitials(text), expected);
}

}  // namespace
}  // namespace vorn
