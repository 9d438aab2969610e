// Folding for case-blind matching, and the text box's length of a query.
#include "search/index/text_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

TEST(FoldText, FoldsCaseAndFullWidthForms) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"", ""},
        {"NPC", "npc"},
        {"ＮＰＣ", "npc"},
        {"ｎｐｃ", "npc"},
        {"０１９", "019"},
        {"ＡＺａｚ", "azaz"},
        // Just outside the full-width letter and digit ranges: kept as they are.
        {"＠［｀｛／：", "＠［｀｛／："},
        {"中国的首都", "中国的首都"},
        {"\u212A", "k"},               // Kelvin sign
        {"\u017F", "s"},               // long s
        {"ΣΑς", "σασ"},                // final sigma folds as sigma
        {"\u1E9E", "\u00DF"},          // capital sharp s: simple folding, one character
        {"\u01C5", "\u01C6"},          // title-case digraph
        {"\U00010400", "\U00010428"},  // outside the BMP
        {"a\xC3z", "a\uFFFDz"},        // a cut-off sequence
        {"\xFF", "\uFFFD"},            // never UTF-8; so never in a folded column
        {"MixEd 中 Ｃase", "mixed 中 case"},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldText(c.text), c.folded) << c.text;
}

TEST(FoldText, KeepsOneCodePointPerCodePoint) {
    for (char32_t c = 1; c < 0x30000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char32_t folded = FoldCodePoint(c);
        ASSERT_TRUE(folded < 0xD800 || (folded > 0xDFFF && folded <= 0x10FFFF)) << std::hex << c;
        // Folding is idempotent: a folded query and a folded column agree.
        ASSERT_EQ(FoldCodePoint(folded), folded) << std::hex << c;
    }
}

TEST(FoldText, AppendsToWhatIsThere) {
    std::string out = "x";
    AppendFoldedText("ＡB", out);
    EXPECT_EQ(out, "xab");
}

TEST(Utf16Length, CountsUtf16Units) {
    const struct {
        const char* text;
        int length;
    } cases[] = {
        {"", 0},           {"abc", 3},          {"中国的", 3}, {"ＮＰＣ", 3},
        {"\U00010400", 2}, {"a\U00010400b", 4}, {"a\xC3", 2},  {"  ", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.length) << c.text;
}

}  // namespace
}  // namespace vorn
