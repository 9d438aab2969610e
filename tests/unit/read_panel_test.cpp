// Quiz panels read off the screen taken apart: which lines are options, which the question, and
// which option holds the answer.
#include "search/queries/read_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

struct PanelCase {
    const char* read;
    std::vector<std::string> lines;    // the lines that are not options
    std::vector<std::string> options;  // label and text, as "B.|班固"
    const char* question;              // QuestionText
};

std::vector<std::string> Options(const ReadPanel& panel) {
    std::vector<std::string> options;
    for (const ReadOption& option : panel.options)
        options.push_back(option.label + "|" + option.text);
    return options;
}

TEST(ReadPanel, FindsTheOptionsAndTheQuestion) {
    const std::vector<PanelCase> cases = {
        {"第3题 剩余时间：12秒\n床前明月光的下一句是？\nA. 疑是地上霜\nB. 举头望明月\nC. "
         "低头思故乡\n"
         "D. 春眠不觉晓",
         {"第3题 剩余时间：12秒", "床前明月光的下一句是？"},
         {"A.|疑是地上霜", "B.|举头望明月", "C.|低头思故乡", "D.|春眠不觉晓"},
         "床前明月光的下一句是？"},
        {"00:15\n《史记》的作者\n是谁？\nA、司马迁\nB、班固\nC、刘知几\nD、司马光",
         {"00:15", "《史记》的作者", "是谁？"},
         {"A.|司马迁", "B.|班固", "C.|刘知几", "D.|司马光"},
         "《史记》的作者是谁？"},
        {"水的沸点是多少度\n①100度 ②0度\n③ 50度 ④ 37度",
         {"水的沸点是多少度"},
         {"①|100度", "②|0度", "③|50度", "④|37度"},
         "水的沸点是多少度"},
        {"中国的首都是哪里\n1. 北京\n2）上海\n3．广州\n4: 深圳",
         {"中国的首都是哪里"},
         {"1.|北京", "2.|上海", "3.|广州", "4.|深圳"},
         "中国的首都是哪里"},
        {"Which planet is\nthe largest\nａ．Jupiter  ｂ．Mars\nc: Venus d) Earth",
         {"Which planet is", "the largest"},
         {"A.|Jupiter", "B.|Mars", "C.|Venus", "D.|Earth"},
         "Which planet is the largest"},
        // One marker alone is a numbered question, not an option.
        {"1. 中国的首都是哪里", {"1. 中国的首都是哪里"}, {}, "中国的首都是哪里"},
        {"A. 型血的人", {"A. 型血的人"}, {}, "A. 型血的人"},
        // Not markers: a number, an English word.
        {"圆周率约等于\n3.14\n1.5", {"圆周率约等于", "3.14", "1.5"}, {}, "圆周率约等于3.14 1.5"},
        {"A cat and\nB dog", {"A cat and", "B dog"}, {}, "A cat and B dog"},
        // Lines after the options start another stretch; the question is the first.
        {"第12题\n一年有几个季节\nA. 四个\nB. 三个\n提交答案",
         {"第12题", "一年有几个季节", "提交答案"},
         {"A.|四个", "B.|三个"},
         "一年有几个季节"},
        {"", {}, {}, ""},
        {" \n\n", {}, {}, ""},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.read);
        const ReadPanel panel = SplitReadPanel(c.read);
        EXPECT_EQ(panel.lines, c.lines);
        EXPECT_EQ(Options(panel), c.options);
        EXPECT_EQ(QuestionText(panel), c.question);
    }
}

TEST(ReadPanel, TakesTheTitleOffTheQuestion) {
    const std::pair<const char*, const char*> cases[] = {
        {"第3题 中国的首都是哪里？ 剩余12秒", "中国的首都是哪里？"},
        {"第 12 题：中国的首都是哪里", "中国的首都是哪里"},
        {"3/10 中国的首都是哪里 00:15", "中国的首都是哪里"},
        {"（3）中国的首都是哪里", "中国的首都是哪里"},
        {"Q3 中国的首都是哪里 倒计时 8s", "中国的首都是哪里"},
        {"00：15  3. 中国的首都是哪里", "中国的首都是哪里"},
        {"第5题  剩余 8 秒", ""},
        {"剩余时间：12秒", ""},
        // Numbers that belong to the question stay.
        {"3.14是圆周率的近似值吗", "3.14是圆周率的近似值吗"},
        {"中国的首都是哪里", "中国的首都是哪里"},
        {"2008年奥运会在哪里举办", "2008年奥运会在哪里举办"},
        {"一分钟等于60秒", "一分钟等于60秒"},
        {"1/2等于多少", "1/2等于多少"},
        {"一分钟等于几秒剩余9秒", "一分钟等于几秒"},
    };
    for (const auto& [line, question] : cases) {
        EXPECT_EQ(WithoutTitle(line), question) << line;
    }
}

TEST(ReadPanel, OptionLinesEndAStretch) {
    const ReadPanel panel = SplitReadPanel("甲\n乙\nA. 一\nB. 二\n丙\nC. 三\n丁");
    EXPECT_EQ(panel.lines, (std::vector<std::string>{"甲", "乙", "丙", "丁"}));
    EXPECT_EQ(panel.blocks, (std::vector<std::size_t>{0, 0, 1, 2}));
}

struct OptionCase {
    const char* answer;
    const char* pressed;  // AnswerToPress
};

TEST(ReadPanel, NamesTheOptionHoldingTheAnswer) {
    const std::vector<ReadOption> options = {
        {"A.", "牛顿"},
        {"B.", "爱因斯坦"},
        {"C.", "居里夫人"},
        {"D.", "Ｈ２Ｏ"},
    };
    const std::vector<OptionCase> cases = {
        {"爱因斯坦", "B. 爱因斯坦"},
        {"爱因斯坦。", "B. 爱因斯坦。"},  // punctuation does not count
        {"爱因期坦", "B. 爱因期坦"},      // one of four characters misread
        {"爱因", "爱因"},                 // a part is not the option
        {"牛领", "牛领"},                 // two characters allow no misreading
        {"居里天人", "C. 居里天人"},      // one of four misread, whatever the others
        {"居里天天", "居里天天"},         // two of four are too many
        {"h2o", "D. h2o"},                // folded
        {"伽利略", "伽利略"},             // no option holds it
        {"", ""},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(AnswerToPress(options, c.answer), c.pressed);
    }
    EXPECT_EQ(AnswerToPress({}, "爱因斯坦"), "爱因斯坦");
    // Two options as close: neither is named.
    EXPECT_EQ(AnswerToPress({{"A.", "北京市"}, {"B.", "北京站"}}, "北京市站"), "北京市站");

    // Three characters with one misread: named only where every other option is two edits
    // further, since options one character apart are common distractors.
    const std::vector<ReadOption> misread = {
        {"A.", "罗员中"}, {"B.", "曹雪痉"}, {"C.", "吴昔恩"}, {"D.", "施耐庆"}};
    EXPECT_EQ(AnswerToPress(misread, "曹雪芹"), "B. 曹雪芹");
    const std::vector<ReadOption> distractor = {
        {"A.", "曹雪琴"}, {"B.", "曹云痉"}, {"C.", "吴承恩"}, {"D.", "施耐庵"}};
    EXPECT_EQ(AnswerToPress(distractor, "曹雪芹"), "曹雪芹");
    EXPECT_EQ(AnswerToPress({{"A.", "曹雪琴"}, {"B.", "曹雪芹"}}, "曹雪芹"), "B. 曹雪芹");
}

}  // namespace
}  // namespace vorn
