#include "platform/codepage.h"

#include <gtest/gtest.h>

#include "cp936_hostile_cases.h"

namespace vorn {
namespace {

TEST(Codepage, EncodesAndDecodesKnownCharacters) {
    struct Case {
        const char* utf8;
        const char* cp936;
    };
    const Case cases[] = {
        {"", ""},
        {"abc 123", "abc 123"},
        {"中国", "\xD6\xD0\xB9\xFA"},
        {"稀土", "\xCF\xA1\xCD\xC1"},
        {"€", "\x80"},
        {"\xEF\xA3\xB5", "\xFF"},  // the private-use character the code page gives 0xFF
        {"們", "\x82\x83"},
        {"：", "\xA3\xBA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeCp936(c.utf8), c.cp936) << c.utf8;
        EXPECT_EQ(DecodeCp936(c.cp936), c.utf8) << c.utf8;
    }
}

TEST(Codepage, UnencodableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(EncodeCp936("a😀b"), "a?b");
    EXPECT_EQ(EncodeCp936("\xE0\xB8\x81"), "?");  // Thai
    EXPECT_EQ(EncodeCp936("x\xFFy"), "x?y");      // not UTF-8 at all
}

TEST(Codepage, UndecodableBytesBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(DecodeCp936("\x81\x7F"), fffd + "\x7F");  // 0x7F is never a trail byte
    EXPECT_EQ(DecodeCp936("a\xD6"), "a" + fffd);        // lead byte at the end
    EXPECT_EQ(DecodeCp936("\xD6\"x"), fffd + "\"x");    // a quote is never swallowed
    EXPECT_EQ(DecodeCp936("\xD6\r\n"), fffd + "\r\n");  // nor a line end
    EXPECT_EQ(DecodeCp936(std::string("\0", 1)), std::string("\0", 1));
}

TEST(Codepage, CharCodesFollowTheTwoByteAndOneByteRules) {
    EXPECT_EQ(Cp936CharCode(U'0'), 65584);
    EXPECT_EQ(Cp936CharCode(U'9'), 65593);
    EXPECT_EQ(Cp936CharCode(U'啊'), 0xB0A1);
    EXPECT_EQ(Cp936CharCode(U'€'), 65536 + 0x80);
    EXPECT_EQ(Cp936CharCode(U'😀'), 65536 + '?');
    EXPECT_EQ(Cp936CharCode(0xD800), 65536 + '?');
}

TEST(Codepage, HostileTextConvertsAsOnEverySystem) {
    for (const Cp936DecodeCase& c : kCp936HostileDecodes) {
        EXPECT_EQ(DecodeCp936(c.bytes), c.utf8) << c.utf8;
    }
    for (const Cp936EncodeCase& c : kCp936HostileEncodes) {
        EXPECT_EQ(EncodeCp936(c.utf8), c.bytes) << c.utf8;
    }
}

// Text in the code page: every character one it has. A lead byte without its trail, or with a
// trail byte out of range, is not; the user-defined codes are (private-use characters).
TEST(Codepage, TellsWellFormedCodePage936) {
    struct Case {
        std::string bytes;
        bool wellFormed;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII, 42", true},
        {EncodeCp936("稀土矿在我国的：地图NPC"), true},
        {"\x80", true},   // the euro sign
        {"\xD6", false},  // a lead byte at the end
        {"\xD6 ", false},
        {"\x81\x7F", false},
        {"\xFF", true},
        {"\xA2\xA0", true},
        {EncodeCp936("中") + "\xD6", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWellFormedCp936(c.bytes), c.wellFormed) << DecodeCp936(c.bytes);
        // Whatever is well formed comes back byte for byte.
        if (c.wellFormed) {
            EXPECT_EQ(EncodeCp936(DecodeCp936(c.bytes)), c.bytes);
        }
    }
}

}  // namespace
}  // namespace vorn
