#include "initials/reading_initials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "initials/initials.h"
#include "initials/reading_initial_tables.h"
#include "platform/codepage.h"

namespace vorn {
namespace {

// Polyphones by each of their readings, the characters the stored initials miss or misread,
// and characters that have no reading.
TEST(ReadingInitials, GiveTheInitialOfEveryReading) {
    struct Case {
        char32_t ch;
        std::string mustHold;  // each of these letters is an initial of a reading
        std::string stored;    // what the stored initials give, for contrast
    };
    const Case cases[] = {
        {U'长', "cz", "c"}, {U'行', "hx", "x"}, {U'重', "cz", "z"}, {U'还', "h", "h"},
        {U'朝', "cz", "c"}, {U'会', "hk", "h"}, {U'乐', "ly", "l"}, {U'藏', "cz", "c"},
        {U'参', "cs", "c"}, {U'选', "x", ""},   {U'迅', "x", ""},   {U'吖', "a", "z"},
        {U'們', "m", ""},   {U'绿', "l", "l"},  {U'女', "n", "n"},  {U'嗯', "n", "z"},
    };
    for (const Case& c : cases) {
        const std::string_view letters = ReadingInitials(c.ch);
        for (const char letter : c.mustHold) {
            EXPECT_NE(letters.find(letter), std::string_view::npos)
                << static_cast<int>(c.ch) << " lacks " << letter << " in " << letters;
        }
        EXPECT_EQ(CharToInitial(c.ch), c.stored) << static_cast<int>(c.ch);
    }
    for (const char32_t none : {U'a', U'7', U'，', U'？', U' ', U'€', U'\U00020000'}) {
        EXPECT_EQ(ReadingInitials(none), "") << static_cast<int>(none);
    }
}

// zh, ch and sh are not letters of their own, and the letters i, u and v begin no syllable.
TEST(ReadingInitials, UseOnlyLettersThatBeginSyllables) {
    EXPECT_EQ(ReadingInitials(U'长'), "cz");
    EXPECT_EQ(ReadingInitials(U'的'), "d");
    EXPECT_EQ(ReadingInitials(U'选'), "x");
    std::set<std::string_view> seen;
    for (std::size_t i = 1; i <= ReadingInitialsSetCount(); ++i) {
        const std::string_view letters = ReadingInitialsSet(i);
        ASSERT_FALSE(letters.empty());
        EXPECT_TRUE(seen.insert(letters).second) << letters << " twice";
        EXPECT_EQ(letters.find_first_of("iuv"), std::string_view::npos) << letters;
        EXPECT_TRUE(std::is_sorted(letters.begin(), letters.end())) << letters;
        EXPECT_EQ(std::adjacent_find(letters.begin(), letters.end()), letters.end()) << letters;
    }
}

// Each listed character is a two-byte character of the code page, listed once.
TEST(ReadingInitialTables, ListEncodableCharactersOnce) {
    std::set<char32_t> listed;
    std::size_t total = 0;
    for (std::size_t i = 0; i < kReadingInitialsTableCount; ++i) {
        for (const char32_t ch : kReadingInitialsTables[i].characters) {
            ++total;
            listed.insert(ch);
            EXPECT_LT(Cp936CharCode(ch), 65536) << static_cast<int>(ch);
            EXPECT_EQ(ReadingInitialsIndex(ch), i + 1) << static_cast<int>(ch);
        }
    }
    EXPECT_EQ(listed.size(), total) << "a character is listed twice";
    // Every level-one and level-two character of GB 2312 has a reading.
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9) continue;  // the unused end of level one
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = DecodeCp936(bytes);
            char32_t ch = 0;
            ASSERT_EQ(utf8.size(), 3u);
            ch = (static_cast<char32_t>(utf8[0] & 0x0F) << 12) |
                 (static_cast<char32_t>(utf8[1] & 0x3F) << 6) | (utf8[2] & 0x3F);
            EXPECT_FALSE(ReadingInitials(ch).empty()) << lead << ' ' << trail;
        }
    }
}

}  // namespace
}  // namespace vorn
