/*
 * Produces deterministic quiz-like records. The constructor splits the character lines into
 * three-byte entries and builds normalized cumulative Zipf weights over them. One SplitMix64 state
 * feeds Below and Chance, and through them every choice of length, character and answer form. Next
 * fills a record and computes its initials from the finished question. GenerateBank runs a fresh
 * generator, so the same record count always yields the same bank.
 */
#include "bank_generator.h"

#include <algorithm>
#include <string>

#include "initials/initials.h"

namespace vorn::bench {
namespace {

// Common characters of quiz questions, roughly most frequent first; all in GB2312.
constexpr const char* kCommonChars[] = {
    "的一是不了人我在有他这为之大来以个中上们到说国和地也子时道出而要于就下得可你年生",
    "自会那后能对着事其里所去行过家十用发天如然作方成者多日都三小军二无同么经法当起与",
    "好看学进种将还分此心前面又定见只主没公从知使回两很长什身本高理并比部点已位实正开",
    "量各相全重物因情表名气意文问它力手把外老体明合间政果加应最新机解动条她反系内但头",
    "想样西北南东关电水被走平原海花山河江湖城市民族历史化数语音乐美术育科技世界华古代",
    "诗词唐宋元清朝皇帝王战争首省县村游戏任务怪武器装备宝石门派侠客剑刀枪棍书院考试题",
    "目答案哪谁几少第次件句字称号属叫做否积度月份星期春夏秋冬风雨雪云雷辰太阳球火金木",
    "土龙虎马牛羊猪狗鸡鸭鱼鸟猴兔蛇鼠颜色红黄蓝绿白黑紫橙灰产业社制工程设计建筑材料结",
    "构运输交通铁路航空船舶港口农粮食蔬菜茶叶丝绸瓷纸张印刷指针药医草灸疾病健康营养骨",
    "骼肌肉血液脏肝肺胃肠眼睛耳朵鼻嘴牙齿皮肤脚趾宫殿庙宇塔桥墙园林亭台楼阁琴棋画笔墨",
    "砚舞蹈剧京昆曲声散寓言神话传故英雄领谋士丞宰守刺令秀才举状榜探孔孟庄韩荀李杜苏辛",
    "陆欧曾司班固迁屈项羽刘邦曹操孙权诸葛亮飞赵吕布貂蝉施昭君贵妃岳祥郑戚继光则徐泰衡",
    "嵩峨眉洞庭鄱珠淮青藏沙漠森冰川震洪干旱铜铝锌银氧氢碳氮钙钠钾素质波速温压功率引磁",
    "场流阻",
};

// How questions often end; the closing full-width question mark is GB2312 too.
constexpr const char* kQuestionEndings[] = {
    "是什么？", "是谁？", "有多少？", "是哪一年？", "叫什么？", "在哪里？", "是多少？", "有几个？",
};

constexpr const char* kPunctuation[] = {"，", "、", "《", "》", "“", "”", "："};
constexpr const char* kUnits[] = {"个", "年", "米", "度", "位", "次", "天"};

constexpr std::uint64_t kSeed = 0x766f726e2d62656eULL;

// Zipf-like weights 1 / (rank + 8): the most common character makes about 3% of the text,
// as in real Chinese, and the long tail still turns up.
constexpr double kZipfOffset = 8.0;

// Emits one to three UTF-8 bytes, covering code points below 0x10000, which includes the
// full-width letters used here: U+FF21 becomes EF BC A1.
void AppendUtf8(char32_t c, std::string& text) {
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xE0 | (c >> 12)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

BankGenerator::BankGenerator() : state_(kSeed) {
    for (const char* line : kCommonChars) {
        // Every entry is one three-byte UTF-8 character.
        for (const char* c = line; *c != '\0'; c += 3) commonChars_.emplace_back(c, 3);
    }
    // Rank 0 weighs 1/8, rank 1 weighs 1/9, and so on. After the division the cumulative list
    // rises to exactly 1.0, ready for binary search.
    double total = 0;
    for (std::size_t rank = 0; rank < commonChars_.size(); ++rank) {
        total += 1.0 / (static_cast<double>(rank) + kZipfOffset);
        cumulativeWeights_.push_back(total);
    }
    for (double& weight : cumulativeWeights_) weight /= total;
}

// SplitMix64: tiny, fast, and the same sequence everywhere, unlike the standard distributions.
std::uint64_t BankGenerator::NextRandom() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Yields 0 to bound - 1; bound must not be zero.
std::size_t BankGenerator::Below(std::size_t bound) {
    return static_cast<std::size_t>(NextRandom() % bound);
}

// Chance(600) is true for 600 of the 1000 values, that is 60% of calls.
bool BankGenerator::Chance(unsigned perThousand) { return Below(1000) < perThousand; }

void BankGenerator::AppendCommonChar(std::string& text) {
    // The top 53 bits scaled by 2^-53 give a uniform u in [0, 1). upper_bound finds the first rank
    // whose cumulative weight exceeds u. The min guards against rounding leaving u at or past the
    // last weight.
    const double u = static_cast<double>(NextRandom() >> 11) * 0x1.0p-53;
    const auto it = std::upper_bound(cumulativeWeights_.begin(), cumulativeWeights_.end(), u);
    const auto rank =
        std::min<std::size_t>(it - cumulativeWeights_.begin(), commonChars_.size() - 1);
    text += commonChars_[rank];
}

void BankGenerator::AppendQuestionChar(std::string& text) {
    // The split is 90% common characters, 4% digits, 3% ASCII letters, 0.5% full-width letters and
    // 2.5% punctuation.
    const std::size_t kind = Below(1000);
    if (kind < 900) {
        AppendCommonChar(text);
    } else if (kind < 940) {
        text.push_back(static_cast<char>('0' + Below(10)));
    } else if (kind < 970) {
        text.push_back(static_cast<char>((Chance(500) ? 'A' : 'a') + Below(26)));
    } else if (kind < 975) {
        AppendUtf8((Chance(500) ? U'Ａ' : U'ａ') + static_cast<char32_t>(Below(26)), text);
    } else {
        text += kPunctuation[Below(std::size(kPunctuation))];
    }
}

void BankGenerator::Next(SyntheticRecord& record) {
    record.question.clear();
    record.answer.clear();
    // 8 to 30 characters, most often around 19.
    const std::size_t length = 8 + Below(12) + Below(12);
    std::size_t body = length;
    std::size_t ending = std::size(kQuestionEndings);
    // In 60% of questions an ending replaces part of the body, keeping the character count at
    // length. "是什么？" is 12 bytes, so the body loses 4 characters. The longest ending has 5
    // characters and length is at least 8, so body never underflows. Without an ending, ending
    // stays at the array size and acts as a sentinel.
    if (Chance(600)) {
        ending = Below(std::size(kQuestionEndings));
        // Three UTF-8 bytes to each of their characters.
        body -= std::char_traits<char>::length(kQuestionEndings[ending]) / 3;
    }
    for (std::size_t i = 0; i < body; ++i) AppendQuestionChar(record.question);
    if (ending < std::size(kQuestionEndings)) record.question += kQuestionEndings[ending];

    // 30% of answers are numbers of 1 to 5 digits whose first digit is 1 to 9, so there is no
    // leading zero. 40% of those get a unit. The rest are 1 to 4 common characters, plus up to 5
    // more in 20% of cases.
    if (Chance(300)) {
        const std::size_t digits = 1 + Below(5);
        record.answer.push_back(static_cast<char>('1' + Below(9)));
        for (std::size_t i = 1; i < digits; ++i) {
            record.answer.push_back(static_cast<char>('0' + Below(10)));
        }
        if (Chance(400)) record.answer += kUnits[Below(std::size(kUnits))];
    } else {
        const std::size_t chars = 1 + Below(4) + (Chance(200) ? Below(6) : 0);
        for (std::size_t i = 0; i < chars; ++i) AppendCommonChar(record.answer);
    }
    record.initials = TextToInitials(record.question);
}

void GenerateBank(std::size_t records, QuestionBank& bank) {
    // The bank is reset first, so rows from any earlier contents are not kept.
    bank = QuestionBank();
    // A question averages about 55 bytes; the bank sizes the other columns from that.
    bank.Reserve(records * 56, records);
    BankGenerator generator;
    SyntheticRecord record;
    for (std::size_t i = 0; i < records; ++i) {
        generator.Next(record);
        bank.AppendRow(record.question, record.answer, record.initials);
    }
}

}  // namespace vorn::bench
