// Text read off a quiz panel, taken apart as a player reads it: the lines that may hold the
// question, and the options to pick from ("A. …" to "D. …", "A、…", "①" to "④", "1." to "4.").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct ReadOption {
    std::string label;  // how the option is named when answering: "B.", "②", "3."
    std::string text;   // what follows its marker
};

struct ReadPanel {
    // The lines that are not options, in reading order, trimmed and never empty.
    std::vector<std::string> lines;
    // For each line, the stretch of neighbouring lines it belongs to: option lines end one.
    std::vector<std::size_t> blocks;
    std::vector<ReadOption> options;
};

// Option lines are only taken as such when at least two options of one kind are read, so that a
// question numbered "1. …" stays a question. OCR often joins options standing side by side on
// one line: each marker after a space starts another option.
ReadPanel SplitReadPanel(std::string_view readText);

// The line without the question's number before it ("第3题", "3/10", "(3)", "3.") or the time
// left before or after it ("剩余时间：12秒", "00:15"); empty when that is all it holds.
std::string WithoutTitle(std::string_view line);

// The question as it stands on the panel: the lines before the options (or the first stretch of
// lines when there are none), each without its title, joined. Empty when nothing looks like a
// question.
std::string QuestionText(const ReadPanel& panel);

// The option whose text is the answer, allowing a few characters misread; none when no option
// is close enough, or when two are equally close.
std::optional<ReadOption> OptionForAnswer(const std::vector<ReadOption>& options,
                                          std::string_view answer);

// The answer as the player should press it: "B. 爱因斯坦" when an option holds it, else the
// answer alone.
std::string AnswerToPress(const std::vector<ReadOption>& options, std::string_view answer);

}  // namespace vorn
