// The matcher of text read off the screen against a table of recognition errors: what it finds,
// and where it must rather find nothing than a question with another answer.
#include "search/queries/read_text_matcher.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "search/index/bank_index.h"
#include "search/index/character_pair_index.h"
#include "search/index/text_fold.h"

namespace vorn {
namespace {

// One question and answer of the small bank below.
struct Pair {
    const char* question;
    const char* answer;
};

// Rows are numbered from 1 in the order they are appended, as the trailing comments show. Rows 1
// and 2 differ in one telling character, row 4 is the start of row 5, rows 7 and 8 share an
// answer, and rows 9 and 10 share their start.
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

// Fills the bank, indexes it, then builds a scanning matcher (no pair index) over the indexed
// question column. Members are destroyed in reverse order of declaration, so matcher_ goes before
// the index and bank it was built from.
class ReadTextMatcherTest : public testing::Test {
protected:
    ReadTextMatcherTest() {
        for (const Pair& pair : kBank) bank_.AppendRow(pair.question, pair.answer, "");
        std::string status;
        // The status text of the index build is not checked.
        index_ = BuildBankIndex(bank_, status);
        matcher_ = std::make_unique<ReadTextMatcher>(bank_, index_->Questions());
    }

    QuestionBank bank_;
    std::unique_ptr<BankIndex> index_;
    std::unique_ptr<ReadTextMatcher> matcher_;
};

// best is a 1-based row of kBank; 0 asks only that the result is not certain.
struct Case {
    const char* read;
    RowNumber best;  // 0: nothing may be shown
    const char* why;
};

// Misreadings of row 3 stay certain up to three of eight characters and fail at five. Misreading
// or dropping 上 or 下 in the verse questions must leave the result uncertain, since it leaves the
// text as close to row 1 as to row 2.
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
        // For nothing to be shown, only certainty is checked; weak matches may still be listed.
        if (c.best == 0) {
            EXPECT_FALSE(result.certain);
        } else {
            ASSERT_TRUE(result.certain);
            ASSERT_FALSE(result.matches.empty());
            EXPECT_EQ(result.matches.front().row, c.best);
        }
    }
}

// Against row 10 the text is exact, 0 edits and score 1.0. Against row 9, "一年有几个月" (six
// characters) becomes "一年有几个季节" by changing 月 to 季 and adding 节: two edits.
TEST_F(ReadTextMatcherTest, MatchesComeBestFirstAndAboveTheThreshold) {
    const ReadTextResult result = matcher_->Match("一年有几个月");
    ASSERT_GE(result.matches.size(), 2u);
    EXPECT_EQ(result.matches[0].row, 10u);
    EXPECT_EQ(result.matches[0].edits, 0);
    EXPECT_DOUBLE_EQ(result.matches[0].score, 1.0);
    EXPECT_EQ(result.matches[1].row, 9u);  // 月 to 季节: two edits of seven characters
    EXPECT_EQ(result.matches[1].edits, 2);
    // Matches are ordered by edits, never decreasing; ties are allowed.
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

// Results agree when certainty, and each match's row and edits in order, are the same; scores are
// not compared.
void ExpectSameResult(const ReadTextResult& scanned, const ReadTextResult& indexed) {
    EXPECT_EQ(scanned.certain, indexed.certain);
    ASSERT_EQ(scanned.matches.size(), indexed.matches.size());
    for (std::size_t i = 0; i < scanned.matches.size(); ++i) {
        EXPECT_EQ(scanned.matches[i].row, indexed.matches[i].row) << i;
        EXPECT_EQ(scanned.matches[i].edits, indexed.matches[i].edits) << i;
    }
}

// A matcher given a CharacterPairIndex over the same column must give the scanning matcher's
// results, at the default threshold and at 0.2, which lets far weaker matches through. The texts
// include one character alone, which forms no pair, plain ASCII, punctuation only and the empty
// string.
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
    // A few characters of each kind: Chinese, ASCII and full-width letters, a digit, and a comma
    // and space that ComparedCharacters drops.
    const std::vector<std::string> alphabet = {"甲", "乙", "丙", "丁", "a", "Ｂ", "1", "，", " "};
    // A fixed seed makes every round the same on each run.
    std::mt19937 random(15);
    const auto randomText = [&](std::size_t maxLength) {
        std::string text;
        // Lengths run from 0 to maxLength inclusive, so empty texts occur too.
        const std::size_t length = random() % (maxLength + 1);
        for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 4; ++round) {
        QuestionBank bank;
        // The first round's 30 rows keep the lists short; the later rounds' 3000 rows over this
        // alphabet give each pair long lists of rows.
        const int rows = round == 0 ? 30 : 3000;
        for (int i = 0; i < rows; ++i) {
            // Answers are drawn from only five values, so many rows share an answer.
            bank.AppendRow(randomText(12), std::to_string(random() % 5), "");
        }
        std::string status;
        const auto index = BuildBankIndex(bank, status);
        const CharacterPairIndex pairs(index->Questions());
        // Every pair's rows as a scan of the column finds them.
        for (const std::string& a : alphabet) {
            for (const std::string& b : alphabet) {
                const std::u32string both = ComparedCharacters(a + b);
                // A pair with the comma or the space keeps fewer than two compared characters (for
                // example "，甲" keeps only 甲) and is skipped.
                if (both.size() != 2) continue;
                std::vector<RowNumber> scanned, looked;
                // The scan looks for the folded text of the two characters, which is what a pair
                // of compared characters stands for.
                std::string piece = FoldText(a + b);
                index->Questions().FindRows(index->Questions().MakeFinder(piece), scanned);
                pairs.FindRows(both[0], both[1], looked);
                EXPECT_EQ(scanned, looked) << a << b;
            }
        }
        const ReadTextMatcher scanning(bank, index->Questions());
        const ReadTextMatcher indexed(bank, index->Questions(), &pairs);
        for (int query = 0; query < 200; ++query) {
            // Even queries are random texts; odd ones take a random bank question (rows 1 to rows)
            // and add one random character, so near-exact hits are tested as well as misses.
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

// A bank as players meet it: thousands of questions of everyday wording, and among them families
// of near twins whose wording is shared and whose answers differ: the lines before and after a
// verse, the capitals of many countries, questions one rare character apart.
class QuizBankTest : public testing::Test {
protected:
    struct Question {
        std::string question;
        std::string answer;
    };

    // Each four-line poem gives six questions: "next line" for lines one to three and "previous
    // line" for lines two to four. With 6 poems, 16 capitals and 11 questions one character apart,
    // that makes 63 twins, each answer differing from its neighbours'.
    static std::vector<Question> Twins() {
        std::vector<Question> twins;
        const std::vector<std::vector<std::string>> poems = {
            {"床前明月光", "疑是地上霜", "举头望明月", "低头思故乡"},
            {"白日依山尽", "黄河入海流", "欲穷千里目", "更上一层楼"},
            {"春眠不觉晓", "处处闻啼鸟", "夜来风雨声", "花落知多少"},
            {"锄禾日当午", "汗滴禾下土", "谁知盘中餐", "粒粒皆辛苦"},
            {"千山鸟飞绝", "万径人踪灭", "孤舟蓑笠翁", "独钓寒江雪"},
            {"离离原上草", "一岁一枯荣", "野火烧不尽", "春风吹又生"},
        };
        for (const auto& poem : poems) {
            for (std::size_t i = 0; i < poem.size(); ++i) {
                if (i + 1 < poem.size()) twins.push_back({poem[i] + "的下一句是？", poem[i + 1]});
                if (i > 0) twins.push_back({poem[i] + "的上一句是？", poem[i - 1]});
            }
        }
        const std::vector<std::pair<std::string, std::string>> capitals = {
            {"中国", "北京"},       {"法国", "巴黎"},     {"英国", "伦敦"},
            {"德国", "柏林"},       {"美国", "华盛顿"},   {"俄罗斯", "莫斯科"},
            {"意大利", "罗马"},     {"西班牙", "马德里"}, {"埃及", "开罗"},
            {"印度", "新德里"},     {"泰国", "曼谷"},     {"韩国", "首尔"},
            {"澳大利亚", "堪培拉"}, {"加拿大", "渥太华"}, {"巴西", "巴西利亚"},
            {"希腊", "雅典"},
        };
        for (const auto& [country, capital] : capitals) {
            twins.push_back({country + "的首都是哪里？", capital});
        }
        const std::vector<Question> oneApart = {
            {"《史记》的作者是谁？", "司马迁"},     {"《史通》的作者是谁？", "刘知几"},
            {"水的沸点是多少度？", "100度"},        {"水的冰点是多少度？", "0度"},
            {"下列哪个是哺乳动物？", "鲸"},         {"下列哪个是两栖动物？", "青蛙"},
            {"以下哪项属于可再生能源？", "太阳能"}, {"以下哪项属于化石能源？", "煤炭"},
            {"相对论是谁提出的？", "爱因斯坦"},     {"进化论是谁提出的？", "达尔文"},
            {"荀洞墨唐虎牙里是多少？", "三"},
        };
        twins.insert(twins.end(), oneApart.begin(), oneApart.end());
        return twins;
    }

    // Appends 4000 random questions, then the twins at rows 4001 to 4063, then builds the index,
    // the pair index and a matcher that uses it. Each random question has 4 to 11 pieces; a piece
    // is a wording item one time in three and otherwise a code point from U+4E00 to U+8DFF.
    // Questions end in "？" and answers are numbers below 1000.
    QuizBankTest() {
        // Everyday questions: common wording around characters drawn from a wide range.
        const std::vector<std::string> wording = {
            "的",   "是",         "什么",       "哪个", "一",   "在",   "有",   "上",
            "下",   "中",         "最",         "谁",   "哪里", "多少", "以下", "下列",
            "哪项", "的上一句是", "的下一句是", "首都", "作者", "提出"};
        std::mt19937 random(22);
        for (int i = 0; i < 4000; ++i) {
            std::string question;
            const int pieces = 4 + static_cast<int>(random() % 8);
            for (int p = 0; p < pieces; ++p) {
                if (random() % 3 == 0) {
                    question += wording[random() % wording.size()];
                } else {
                    AppendCodePoint(0x4E00 + random() % 0x4000, question);
                }
            }
            bank_.AppendRow(question + "？", std::to_string(random() % 1000), "");
        }
        for (const Question& twin : Twins()) bank_.AppendRow(twin.question, twin.answer, "");
        std::string status;
        index_ = BuildBankIndex(bank_, status);
        pairs_ = std::make_unique<CharacterPairIndex>(index_->Questions());
        matcher_ = std::make_unique<ReadTextMatcher>(bank_, index_->Questions(), pairs_.get());
    }

    // UTF-8 with two bytes below U+0800 and three otherwise. U+4E00 gives E4 B8 80: 0xE0 | 4, then
    // 0x80 | 0x38, then 0x80 | 0.
    static void AppendCodePoint(char32_t c, std::string& out) {
        char bytes[4];
        int n = 0;
        if (c < 0x800) {
            bytes[n++] = static_cast<char>(0xC0 | (c >> 6));
        } else {
            bytes[n++] = static_cast<char>(0xE0 | (c >> 12));
            bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
        out.append(bytes, static_cast<std::size_t>(n));
    }

    // The answer of the question shown for the text, or "" when none is.
    std::string Shown(const std::string& read) const {
        const ReadTextResult result = matcher_->Match(read);
        // An uncertain result shows nothing even when it lists matches; otherwise the first, best
        // match's answer is shown.
        if (!result.certain) return "";
        return std::string(bank_.Answers(result.matches.front().row));
    }

    QuestionBank bank_;
    std::unique_ptr<BankIndex> index_;
    std::unique_ptr<CharacterPairIndex> pairs_;
    std::unique_ptr<ReadTextMatcher> matcher_;
};

struct PanelCase {
    const char* read;
    const char* answer;  // "": nothing may be shown
    const char* why;
};

// The whole panel text, with title, clock and options, goes to Match unsplit. Twins one telling
// character apart must be told apart, a misread telling character must show nothing, and text of
// the shared wording alone must never show an answer.
TEST_F(QuizBankTest, ReadsWholePanelsAsAPlayerDoes) {
    const std::vector<PanelCase> cases = {
        {"第3题 剩余时间：12秒\n床前明月光的下一句是？\nA. 疑是地上霜\nB. 举头望明月\n"
         "C. 低头思故乡\nD. 春眠不觉晓",
         "疑是地上霜", "title, question, four options"},
        {"第3题 床前明月光的下一句是？ 剩余时间：12秒\nA. 疑是地上霜\nB. 举头望明月", "疑是地上霜",
         "the title on the question's line"},
        {"(7) 法国的首都是哪里 00:07\nA. 巴黎\nB. 伦敦", "巴黎", "a number and a clock around it"},
        {"第4题 00:09\n举头望明月的上一句是？\nA. 疑是地上霜\nB. 举头望明月\nC. 低头思故乡\n"
         "D. 春眠不觉晓",
         "疑是地上霜", "the line before; an option repeats the verse"},
        {"第5题  剩余 8 秒\n《史记》的作\n者是谁？\nA、司马迁\nB、班固\nC、刘知几\nD、司马光",
         "司马迁", "the question on two lines"},
        {"第5题  剩余 8 秒\n《史通》的作\n者是谁？\nA、司马迁\nB、班固\nC、刘知几\nD、司马光",
         "刘知几", "its twin one rare character apart"},
        {"第6题 00:21\n水的沸点是多少度?\n①100度 ②0度\n③50度 ④37度", "100度",
         "options side by side, circled"},
        {"第6题 00:21\n水的冰点是多少度?\n1. 100度\n2. 0度\n3. 50度\n4. 37度", "0度",
         "numbered options"},
        {"第6题 00:21\n水的术点是多少度?\n1. 100度\n2. 0度\n3. 50度\n4. 37度", "",
         "the telling character misread: the twins cannot be told apart"},
        {"第8题 剩余时间：3秒\n白日依山尽的下一句是\nA. 黄河入海流\nB. 更上一层楼", "黄河入海流",
         "two options"},
        // OCR noise in the question line.
        {"第8题 剩余时间：3秒\n白日依山尺的下一句是\nA. 黄河入海流\nB. 更上一层楼", "黄河入海流",
         "one character of the verse misread"},
        {"第8题\n白日依山尽的下一句\nA. 黄河入海流\nB. 更上一层楼", "黄河入海流",
         "a character dropped"},
        {"第9题 剩余10秒\n锄禾日当午的下一句是？", "汗滴禾下土", "no options read"},
        {"第9题 剩余10秒\n锄禾曰当午的下一旬是？", "汗滴禾下土", "two characters misread"},
        {"谁知盘中餐的上一句是", "汗滴禾下土", "a plain picture: the question alone"},
        {"谁知盘中餐的上\n一句是", "汗滴禾下土", "a plain picture wrapped onto two lines"},
        {"法国的首都是哪里？\nA. 巴黎\nB. 伦敦\nC. 柏林\nD. 罗马", "巴黎", "a capital"},
        {"法固的首都是哪里？\nA. 巴黎\nB. 伦敦\nC. 柏林\nD. 罗马", "巴黎",
         "a capital, the common character misread"},
        {"日本的首都是哪里？\nA. 东京\nB. 大阪\nC. 京都\nD. 札幌", "", "a country the bank lacks"},
        {"俄罗期的首都是哪里", "莫斯科", "a longer name, misread"},
        {"圭的首都是哪里？", "", "英国 or 中国, one misread and one dropped: as close to both"},
        {"敬酒最唐虎牙里是多少?", "三", "its three rarest characters misread"},
        {"下列哪个是哺乳动物？\nA. 鲸\nB. 鲨鱼\nC. 青蛙\nD. 鳄鱼", "鲸",
         "the same wording, rare words"},
        {"下列哪个是爬行动物？\nA. 鲸\nB. 鲨鱼\nC. 青蛙\nD. 鳄鱼", "",
         "the same wording, another kind of animal"},
        {"以下哪项属于可再生能源\nA. 煤炭\nB. 石油\nC. 太阳能\nD. 天然气", "太阳能",
         "boilerplate and a long rare part"},
        // Readings that share only the wording must show nothing.
        {"的上一句是", "", "the wording alone"},
        {"的上一句是粉", "", "the wording and one character"},
        {"第2题\n的下一句是？\nA. 甲\nB. 乙", "", "the wording on a panel"},
        {"下列哪个是", "", "another wording alone"},
        {"以下哪项属于", "", "a third"},
        {"是谁提出的？", "", "the end of two twins"},
        {"A. 疑是地上霜\nB. 举头望明月\nC. 低头思故乡\nD. 春眠不觉晓", "",
         "options only: an option is never the question"},
        {"第3题 剩余时间：12秒", "", "the title only"},
    };
    int right = 0;
    int wrong = 0;
    int shouldShow = 0;
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(std::string(c.read) + ": " + c.why);
        const std::string shown = Shown(c.read);
        EXPECT_EQ(shown, c.answer);
        // shouldShow counts the cases with an answer expected. The shown answers split into right
        // and wrong, and are printed only as a summary: EXPECT_EQ above does the checking.
        if (*c.answer != '\0') ++shouldShow;
        // The conditional picks the counter to increment.
        if (!shown.empty()) ++(shown == c.answer ? right : wrong);
    }
    std::cout << "panel table: " << right << " of " << shouldShow << " shown right, " << wrong
              << " wrong\n";
}

// Each twin on a panel, with characters of the question misread or dropped: the right answer or
// nothing, never another.
TEST_F(QuizBankTest, NoisyPanelsShowTheRightAnswerOrNothing) {
    // Every one of the 63 twins gets six readings: one change on even rounds and two on odd
    // rounds. Each change either replaces a character with a random one from U+4E00 to U+8DFF or
    // deletes it, and the result sits on a panel with a random clock, the true answer as option A
    // and three filler options.
    std::mt19937 random(7);
    int right = 0;
    int wrong = 0;
    int readings = 0;
    for (const Question& twin : Twins()) {
        // ComparedCharacters drops the "？", so it is added back when the panel text is built.
        const std::u32string question = ComparedCharacters(twin.question);
        for (int round = 0; round < 6; ++round) {
            std::u32string noisy = question;
            const int changes = 1 + round % 2;
            for (int k = 0; k < changes; ++k) {
                // Every twin keeps at least eight compared characters, so after one deletion the
                // text is never empty and the modulo never divides by zero.
                const std::size_t at = random() % noisy.size();
                if (random() % 2 == 0) {
                    noisy[at] = static_cast<char32_t>(0x4E00 + random() % 0x4000);
                } else {
                    noisy.erase(at, 1);
                }
            }
            std::string line;
            for (const char32_t c : noisy) AppendCodePoint(c, line);
            const std::string read = "第" + std::to_string(round + 1) + "题 剩余 " +
                                     std::to_string(random() % 30) + " 秒\n" + line + "？\nA. " +
                                     twin.answer + "\nB. 甲乙\nC. 丙丁\nD. 戊己";
            const std::string shown = Shown(read);
            ++readings;
            // A reading that shows nothing is counted but is neither right nor wrong.
            if (shown.empty()) continue;
            if (shown == twin.answer) {
                ++right;
            } else {
                ++wrong;
                // Any other answer shown fails the test.
                ADD_FAILURE() << read << " showed " << shown;
            }
        }
    }
    std::cout << "noisy panels: " << right << " of " << readings << " shown right, " << wrong
              << " wrong\n";
    // Most readings with one or two characters wrong still find their question.
    EXPECT_GE(right * 10, readings * 6);
}

// A swap of two neighbours costs two edits ("abcd" to "acbd"), the empty text is three additions
// from three characters, and a distance over the limit comes back as limit + 1: "甲乙丙丁" against
// "戊己庚辛" is 4 edits, reported as 3 with limit 2.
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
    // Brackets, full-width and ASCII punctuation and spaces are dropped, full-width Ａ folds to a,
    // and b and 1 stay as they are.
    EXPECT_EQ(ComparedCharacters("《红楼梦》，Ａb 1？"), U"红楼梦ab1");
    EXPECT_EQ(ComparedCharacters(" 、。!?"), U"");
}

}  // namespace
}  // namespace vorn
