// Initials search that follows every reading, on real questions: each polyphone by each of its
// readings, the characters the stored initials miss or misread, the stored initials still
// honoured, and nothing found that neither rule allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "initials/initials.h"
#include "search/index/bank_index.h"
#include "search/queries/search_dispatch.h"

namespace vorn {
namespace {

struct Question {
    std::string text;
    std::string initials = "";  // empty: as the program computes them
};

QuestionBank MakeBank(const std::vector<Question>& questions) {
    QuestionBank bank;
    for (const Question& q : questions) {
        bank.AppendRow(q.text, "", q.initials.empty() ? TextToInitials(q.text) : q.initials);
    }
    return bank;
}

std::vector<RowNumber> Search(const BankIndex& index, const std::string& query, bool allReadings,
                              bool multiple = false) {
    SearchState state;
    state.PinyinMode = true;
    state.MultipleKeywords = multiple;
    state.AllReadings = allReadings;
    state.settings.PinyinMinLen = 2;
    state.queryBox = query;
    SearchDispatch(index, state);
    return state.lists.List1;
}

const std::vector<Question> kQuestions = {
    {"长城有多长"},           // 1  长 cháng
    {"小孩长大以后"},         // 2  长 zhǎng
    {"中国银行的标志"},       // 3  行 háng
    {"步行去学校"},           // 4  行 xíng
    {"重要的事情"},           // 5  重 zhòng
    {"重复三遍"},             // 6  重 chóng
    {"还有多少天"},           // 7  还 hái
    {"归还图书"},             // 8  还 huán
    {"朝代更替"},             // 9  朝 cháo
    {"朝阳升起"},             // 10 朝 zhāo
    {"开会时间"},             // 11 会 huì
    {"会计考试"},             // 12 会 kuài
    {"快乐每一天"},           // 13 乐 lè
    {"音乐老师"},             // 14 乐 yuè
    {"西藏高原"},             // 15 藏 zàng
    {"捉迷藏"},               // 16 藏 cáng
    {"参加比赛"},             // 17 参 cān
    {"人参果"},               // 18 参 shēn
    {"以下选项中正确的是"},   // 19 选: no stored initial
    {"迅速跑开"},             // 20 迅: no stored initial
    {"嗯，好的"},             // 21 嗯: level two, stored as z
    {"天气预报", "abcdefg"},  // 22 initials edited by hand
    {"地图NPC在哪"},          // 23 Latin letters
    {"第3关怎么过"},          // 24 a digit
};

TEST(ReadingsSearch, FindsEachPolyphoneByEachReadingAndTheMissedCharacters) {
    const QuestionBank bank = MakeBank(kQuestions);
    const BankIndex index(bank);
    struct Case {
        const char* query;
        std::vector<RowNumber> allReadings;
        std::vector<RowNumber> storedOnly;
    };
    const Case cases[] = {
        {"ccyd", {1}, {1}},    {"zcyd", {1}, {}},      {"xhzd", {2}, {}},      {"xhcd", {2}, {2}},
        {"zgyh", {3}, {}},     {"zgyx", {3}, {3}},     {"bxqx", {4}, {4}},     {"zyds", {5}, {5}},
        {"cfsb", {6}, {}},     {"hyds", {7}, {7}},     {"ghts", {8}, {8}},     {"cdgt", {9}, {9}},
        {"zysq", {10}, {}},    {"khsj", {11}, {11}},   {"hjks", {12}, {12}},   {"kjks", {12}, {}},
        {"klmy", {13}, {13}},  {"yyls", {14}, {}},     {"xzgy", {15}, {}},     {"xcgy", {15}, {15}},
        {"zmc", {16}, {16}},   {"zmz", {16}, {}},      {"cjbs", {17}, {17}},   {"rsg", {18}, {}},
        {"yxxx", {19}, {}},    {"xxxz", {19}, {}},     {"yxxzz", {19}, {19}},  {"xspk", {20}, {}},
        {"nhd", {21}, {}},     {"zhd", {21}, {21}},    {"bcde", {22}, {22}},   {"tqyb", {22}, {}},
        {"dtnpc", {23}, {23}}, {"DTNPCz", {23}, {23}}, {"dtnpcz", {23}, {23}}, {"d3gz", {24}, {24}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Search(index, c.query, true), c.allReadings) << c.query;
        EXPECT_EQ(Search(index, c.query, false), c.storedOnly) << c.query;
    }
}

// Neither rule allows these: letters no reading of the character starts with, a run broken by
// a character that can be typed, and typed punctuation, which no character stands for.
TEST(ReadingsSearch, FindsNothingNeitherRuleAllows) {
    const QuestionBank bank = MakeBank(kQuestions);
    const BankIndex index(bank);
    for (const char* query :
         {"ccyh", "xhyd", "ykld", "zgxh", "bxqs", "qccs", "y,xx", "yxx x", "dtnpcx", "cjcs"}) {
        EXPECT_EQ(Search(index, query, true), std::vector<RowNumber>()) << query;
    }
    // Punctuation and spaces in the question are skipped, as the stored initials skip them.
    EXPECT_EQ(Search(index, "nh", true), std::vector<RowNumber>({21}));
}

// Several keywords: each read by the same rule, in order, all among the question's characters
// or all in its stored initials.
TEST(ReadingsSearch, MultipleKeywordsFollowEveryReadingInOrder) {
    const QuestionBank bank = MakeBank({{"重庆的长江大桥"}, {"长江重要港口", "cjzygk"}});
    const BankIndex index(bank);
    struct Case {
        const char* query;
        std::vector<RowNumber> allReadings;
        std::vector<RowNumber> storedOnly;
    };
    const Case cases[] = {
        {"cq cj", {1}, {}},  {"zq zj", {1}, {}}, {"zq cj", {1}, {1}},  {"cj cq", {}, {}},
        {"cj zy", {2}, {2}}, {"zj cy", {2}, {}}, {"cjcy gk", {2}, {}}, {"zq ,j", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Search(index, c.query, true, true), c.allReadings) << c.query;
        EXPECT_EQ(Search(index, c.query, false, true), c.storedOnly) << c.query;
    }
}

// While typing, each longer query narrows the rows on display to exactly what a fresh search
// of it finds.
TEST(ReadingsSearch, NarrowingEqualsAFreshSearch) {
    const QuestionBank bank = MakeBank(kQuestions);
    const BankIndex index(bank);
    SearchState typing;
    typing.PinyinMode = true;
    typing.AllReadings = true;
    typing.settings.PinyinMinLen = 1;
    for (const std::string query : {"z", "zh", "zhd", "x", "xx", "xxz"}) {
        if (query.size() == 1) typing.queryBox.clear();
        typing.queryBox = query;
        SearchDispatch(index, typing);
        EXPECT_FALSE(typing.lists.List1.empty()) << query;
        SearchState fresh;
        fresh.PinyinMode = true;
        fresh.AllReadings = true;
        fresh.settings.PinyinMinLen = 1;
        fresh.queryBox = query;
        SearchDispatch(index, fresh);
        EXPECT_EQ(typing.lists.List1, fresh.lists.List1) << query;
        EXPECT_EQ(typing.lists.List3, fresh.lists.List3) << query;
    }
}

}  // namespace
}  // namespace vorn
