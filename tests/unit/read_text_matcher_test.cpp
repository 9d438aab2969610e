// The matcher of text read off the screen against a table of recognition errors: what it finds,
// and where it must rather find nothing than a question with another answer.
#include "search/read_text_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/bank_index.h"
#include "search/character_pair_index.h"
#include "search/text_fold.h"

namespace vorn {
namespace {

struct Pair {
    const char* question;
    const char* answer;
};

const std::vector<Pair> kBank = {
    {"举头望明月的下一句是？", "低头思故乡"},              // 1
    {"举头望明月的上一句是？", "疑是地上霜"},              // 2
    {"中国的首都是哪里？", "北京"},                        // 3
    {"世界上最高的山", "珠穆朗玛峰"},                      // 4
    {"世界上最高的山峰在哪两个国家之间", "中国和尼泊尔"},  // 5
    {"水的化学式是什么？", "H2O"},                         // 6
    {"《红楼梦》的作者是谁", "曹雪芹"},                    // 7
    {"红楼梦的作者是谁？", "曹雪芹"},  // 8: the same question again, same answer
    {"一年有几个季节", "四个"},        // 9
    {"一年有几个月", "十二个"},        // 10
};

class ReadTextMatcherTest : public testing::Test {
protected:
    ReadTextMatcherTest() {
        for (const Pair& pair : kBank) bank_.AppendRow(pair.question, pair.answer, "");
        std::string status;
        index_ = BuildBankIndex(bank_, status);
        matcher_ = std::make_unique<ReadTextMatcher>(bank_, index_->Questions());
    }

    QuestionBank bank_;
    std::unique_ptr<BankIndex> index_;
    std::unique_ptr<ReadTextMatcher> matcher_;
};

struct Case {
    const char* read;
    RowNumber best;  // 0: nothing may be shown
    const char* why;
};

TEST_F(ReadTextMatcherTest, ShowsTheRightQuestionOrNothing) {
    const std::vector<Case> cases = {
        {"中国的首都是哪里？", 3, "read right"},
        {"中国的首都是哪里?", 3, "half-width question mark"},
        {"中国 的首都 是哪里", 3, "spaces, no punctuation"},
        {"中国的首者是哪里？", 3, "one character read wrong"},
        {"中国的首都哪里？", 3, "one character dropped"},
        {"中国的首都是是哪里？", 3, "one character added"},
        {"中田的首者是哪里", 3, "two characters read wrong"},
        {"中田的首者是那里", 3, "three of eight read wrong"},
        {"中田的首者走那果", 0, "five of eight read wrong: too far"},
        {"水的化学式是什么", 6, "letters and digits in the answer only"},
        {"举头望明月的上一句是？", 2, "the line before, read right"},
        {"举头望明月的下一句是？", 1, "the line after, read right"},
        {"举头望明目的上一句是", 2, "another character wrong, the telling one right"},
        {"举头望明月的卜一句是？", 0, "the telling character misread"},
        {"举头望明月的一句是？", 0, "the telling character dropped"},
        {"世界上最高的山", 4, "a question that begins another"},
        {"世界上最高的山峰在哪两个国家之间", 5, "the longer of the two"},
        {"世界上最高的山峰在哪两个国家", 5, "the longer, its end cut off"},
        {"《红楼梦》的作者是谁？", 7, "two questions, one answer: the closer"},
        {"紅楼梦的作者是准", 7, "two questions, one answer, misread"},
        {"一年有几个季节", 9, "shares its start with another"},
        {"今天天气很好啊", 0, "no such question"},
        {"？。，、 !", 0, "nothing but punctuation"},
        {"", 0, "nothing read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.read) + ": " + c.why);
        const ReadTextResult result = matcher_->Match(c.read);
        if (c.best == 0) {
            EXPECT_FALSE(result.certain);
        } else {
            ASSERT_TRUE(result.certain);
            ASSERT_FALSE(result.matches.empty());
            EXPECT_EQ(result.matches.front().row, c.best);
        }
    }
}

TEST_F(ReadTextMatcherTest, MatchesComeBestFirstAndAboveTheThreshold) {
    const ReadTextResult result = matcher_->Match("一年有几个月");
    ASSERT_GE(result.matches.size(), 2u);
    EXPECT_EQ(result.matches[0].row, 10u);
    EXPECT_EQ(result.matches[0].edits, 0);
    EXPECT_DOUBLE_EQ(result.matches[0].score, 1.0);
    EXPECT_EQ(result.matches[1].row, 9u);  // 月 to 季节: two edits of seven characters
    EXPECT_EQ(result.matches[1].edits, 2);
    for (std::size_t i = 1; i < result.matches.size(); ++i) {
        EXPECT_LE(result.matches[i - 1].edits, result.matches[i].edits);
    }
    for (const ReadTextMatch& match : result.matches) {
        EXPECT_GE(match.score, ReadTextMatcher::kDefaultThreshold);
    }
    // A stricter threshold drops the weaker match.
    const ReadTextResult strict = matcher_->Match("一年有几个月", 0.8);
    ASSERT_EQ(strict.matches.size(), 1u);
    EXPECT_EQ(strict.matches[0].row, 10u);
}

void ExpectSameResult(const ReadTextResult& scanned, const ReadTextResult& indexed) {
    EXPECT_EQ(scanned.certain, indexed.certain);
    ASSERT_EQ(scanned.matches.size(), indexed.matches.size());
    for (std::size_t i = 0; i < scanned.matches.size(); ++i) {
        EXPECT_EQ(scanned.matches[i].row, indexed.matches[i].row) << i;
        EXPECT_EQ(scanned.matches[i].edits, indexed.matches[i].edits) << i;
    }
}

TEST_F(ReadTextMatcherTest, ThePairIndexFindsWhatTheScanFinds) {
    const CharacterPairIndex pairs(index_->Questions());
    const ReadTextMatcher indexed(bank_, index_->Questions(), &pairs);
    for (const char* read :
         {"中国的首都是哪里？", "中国 的首都 是哪里", "中田的首者是那里", "举头望明月的卜一句是？",
          "世界上最高的山峰在哪两个国家", "紅楼梦的作者是准", "水的化学式是什么", "H2O", "月",
          "今天天气很好啊", "？。，、 !", ""}) {
        SCOPED_TRACE(read);
        ExpectSameResult(matcher_->Match(read), indexed.Match(read));
        ExpectSameResult(matcher_->Match(read, 0.2), indexed.Match(read, 0.2));
    }
}

// Random banks of few characters, so that rows share many pairs and the candidates overflow;
// punctuation and spaces split pairs in the bank as they do in the text read.
TEST(ReadTextMatcherRandom, ThePairIndexFindsWhatTheScanFinds) {
    const std::vector<std::string> alphabet = {"甲", "乙", "丙", "丁", "a", "Ｂ", "1", "，", " "};
    std::mt19937 random(15);
    const auto randomText = [&](std::size_t maxLength) {
        std::string text;
        const std::size_t length = random() % (maxLength + 1);
        for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 4; ++round) {
        QuestionBank bank;
        const int rows = round == 0 ? 30 : 3000;
        for (int i = 0; i < rows; ++i) {
            bank.AppendRow(randomText(12), std::to_string(random() % 5), "");
        }
        std::string status;
        const auto index = BuildBankIndex(bank, status);
        const CharacterPairIndex pairs(index->Questions());
        // Every pair's rows as a scan of the column finds them.
        for (const std::string& a : alphabet) {
            for (const std::string& b : alphabet) {
                const std::u32string both = ComparedCharacters(a + b);
                if (both.size() != 2) continue;
                std::vector<RowNumber> scanned, looked;
                std::string piece = FoldText(a + b);
                index->Questions().FindRows(index->Questions().MakeFinder(piece), scanned);
                pairs.FindRows(both[0], both[1], looked);
                EXPECT_EQ(scanned, looked) << a << b;
            }
        }
        const ReadTextMatcher scanning(bank, index->Questions());
        const ReadTextMatcher indexed(bank, index->Questions(), &pairs);
        for (int query = 0; query < 200; ++query) {
            const std::string read = query % 2 == 0
                                         ? randomText(14)
                                         : std::string(bank.Questions(static_cast<RowNumber>(
                                               1 + random() % static_cast<unsigned>(rows)))) +
                                               alphabet[random() % alphabet.size()];
            SCOPED_TRACE(read);
            ExpectSameResult(scanning.Match(read), indexed.Match(read));
            ExpectSameResult(scanning.Match(read, 0.3), indexed.Match(read, 0.3));
        }
    }
}

TEST(EditDistance, CountsChangesDropsAndAdditions) {
    struct DistanceCase {
        const char* a;
        const char* b;
        int limit;
        int expected;
    };
    const std::vector<DistanceCase> cases = {
        {"上一句", "上一句", 3, 0},     {"上一句", "下一句", 3, 1}, {"上一句", "一句", 3, 1},
        {"一句", "上一句", 3, 1},       {"abcd", "acbd", 3, 2},     {"", "三个字", 5, 3},
        {"甲乙丙丁", "戊己庚辛", 2, 3},  // beyond the limit: limit + 1
        {"甲乙丙丁戊", "甲", 1, 2},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(EditDistance(ComparedCharacters(c.a), ComparedCharacters(c.b), c.limit),
                  c.expected);
    }
}

TEST(ComparedCharacters, KeepsLettersAndDigitsFolded) {
    EXPECT_EQ(ComparedCharacters("《红楼梦》，Ａb 1？"), U"红楼梦ab1");
    EXPECT_EQ(ComparedCharacters(" 、。!?"), U"");
}

}  // namespace
}  // namespace vorn
