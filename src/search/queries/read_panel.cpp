#include "search/queries/read_panel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <regex>

#include "platform/character_properties.h"
#include "platform/utf8.h"
#include "search/index/text_fold.h"
#include "search/queries/read_text_matcher.h"

namespace vorn {
namespace {

// The kinds of option markers, in the order preferred when a panel seems to hold two kinds.
enum class Style { Letter, Circled, Number };
constexpr std::array<Style, 3> kStyles = {Style::Letter, Style::Circled, Style::Number};
constexpr int kMaxOptions = 4;

struct Marker {
    Style style = Style::Letter;
    int index = 0;              // 0 for A, ① and 1
    std::size_t start = 0;      // where the marker stands
    std::size_t textStart = 0;  // where the option's text begins
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || IsWhiteSpace(c); }

// What OCR makes of the mark after an option's letter or number.
bool IsMarkerSeparator(char32_t c) {
    return c == '.' || c == 0xFF0E || c == 0x3001 || c == ':' || c == 0xFF1A || c == ')' ||
           c == 0xFF09 || c == ',' || c == 0xFF0C || c == 0x3002;
}

std::u32string_view Trimmed(std::u32string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::size_t SkipSpaces(std::u32string_view line, std::size_t i) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    return i;
}

// The option marker at i, if one stands there: "B." "b、" "Ｂ．" "B " "②" "2." "2）".
std::optional<Marker> MarkerAt(std::u32string_view line, std::size_t i) {
    if (i >= line.size()) return std::nullopt;
    const char32_t c = FoldCodePoint(line[i]);
    if (c >= 0x2460 && c < 0x2460 + kMaxOptions) {
        std::size_t start = i + 1;
        if (start < line.size() && IsMarkerSeparator(line[start])) ++start;
        return Marker{Style::Circled, static_cast<int>(c - 0x2460), i, SkipSpaces(line, start)};
    }
    const bool letter = c >= 'a' && c < 'a' + kMaxOptions;
    const bool number = c >= '1' && c < '1' + kMaxOptions;
    if ((!letter && !number) || i + 1 >= line.size()) return std::nullopt;
    const char32_t after = line[i + 1];
    if (!IsMarkerSeparator(after) && !(letter && IsSpace(after))) return std::nullopt;
    const std::size_t start = SkipSpaces(line, i + 2);
    if (start >= line.size()) return std::nullopt;
    const char32_t next = FoldCodePoint(line[start]);
    // "A cat", "1.5 米": a word or a number, not an option.
    if (letter && IsSpace(after) && next >= 'a' && next <= 'z') return std::nullopt;
    if (number && next >= '0' && next <= '9' && start == i + 2) return std::nullopt;
    if (letter) return Marker{Style::Letter, static_cast<int>(c - 'a'), i, start};
    return Marker{Style::Number, static_cast<int>(c - '1'), i, start};
}

// The markers of the line's options in the given style: the one it starts with, then each one
// after a space with a later index.
std::vector<Marker> MarkersOfLine(std::u32string_view line, Style style) {
    std::vector<Marker> markers;
    const std::optional<Marker> first = MarkerAt(line, 0);
    if (!first || first->style != style) return markers;
    markers.push_back(*first);
    for (std::size_t i = first->textStart; i < line.size(); ++i) {
        if (!IsSpace(line[i - 1])) continue;
        const std::optional<Marker> next = MarkerAt(line, i);
        if (next && next->style == style && next->index > markers.back().index) {
            markers.push_back(*next);
            i = next->textStart;
        }
    }
    return markers;
}

std::string Label(const Marker& marker) {
    switch (marker.style) {
        case Style::Letter:
            return std::string(1, static_cast<char>('A' + marker.index)) + ".";
        case Style::Circled:
            return utf8::Encode(std::u32string(1, static_cast<char32_t>(0x2460 + marker.index)));
        case Style::Number:
            break;
    }
    return std::string(1, static_cast<char>('1' + marker.index)) + ".";
}

// The style whose markers name at least two different options, the most of them.
std::optional<Style> OptionStyle(const std::vector<std::u32string>& lines) {
    std::optional<Style> chosen;
    int chosenCount = 1;
    for (const Style style : kStyles) {
        std::array<bool, kMaxOptions> named{};
        for (const std::u32string& line : lines) {
            for (const Marker& marker : MarkersOfLine(line, style)) {
                named[static_cast<std::size_t>(marker.index)] = true;
            }
        }
        const int count = static_cast<int>(std::count(named.begin(), named.end(), true));
        if (count > chosenCount) {
            chosen = style;
            chosenCount = count;
        }
    }
    return chosen;
}

// What games print around a question: its number, the time left. ECMAScript patterns over the
// UTF-8 bytes; the Chinese in them is literal.
const std::string kGap = "(?:\\s|　)*";
const std::string kLabelledTimer =
    "(?:剩余时间|剩余|倒计时|限时|时间)" + kGap + "(?::|：)?" + kGap + "\\d+" + kGap + "(?:秒|s|S)";
const std::string kTimer =
    kLabelledTimer + "|\\d+" + kGap + "(?:秒|s|S)|\\d{1,2}" + kGap + "(?::|：)" + kGap + "\\d{2}";
const std::string kMarks = "(?:\\s|　|:|：|,|，|-|\\.|、)";
// Numbers that cannot begin a question: "第3题", "(3)", "3." before anything but a digit; and
// those that stand apart from it: "3/10", "Q3".
const std::string kNumber = "第" + kGap + "\\d+" + kGap + "题|(?:\\(|（)" + kGap + "\\d+" + kGap +
                            "(?:\\)|）)|\\d+" + kGap + "(?:\\.|、|．)(?!\\d)";
const std::string kLooseNumber = "\\d+" + kGap + "/" + kGap + "\\d+|[Qq]\\d+";

const std::regex& TitleBefore() {
    static const std::regex pattern("^" + kGap + "(?:(?:" + kNumber + "|" + kTimer + ")" + kMarks +
                                    "*|(?:" + kLooseNumber + ")" + kMarks + "+)");
    return pattern;
}

// A timer after the question stands apart from it or says what it is: "一分钟等于60秒" keeps its
// end.
const std::regex& TitleAfter() {
    static const std::regex pattern("(?:(?:\\s|　)+(?:" + kTimer + ")|" + kMarks +
                                    "*(?:" + kLabelledTimer + "))" + kGap + "$");
    return pattern;
}

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

ReadPanel SplitReadPanel(std::string_view readText) {
    std::vector<std::u32string> lines;
    std::u32string line;
    for (const char32_t c : utf8::Decode(readText)) {
        if (c == '\n' || c == '\r') {
            lines.emplace_back(Trimmed(line));
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    lines.emplace_back(Trimmed(line));
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::u32string& l) { return l.empty(); }),
                lines.end());

    ReadPanel panel;
    const std::optional<Style> style = OptionStyle(lines);
    std::size_t block = 0;
    bool afterOption = false;
    for (const std::u32string& text : lines) {
        const std::vector<Marker> markers =
            style ? MarkersOfLine(text, *style) : std::vector<Marker>();
        if (markers.empty()) {
            if (afterOption) ++block;
            afterOption = false;
            panel.lines.push_back(utf8::Encode(text));
            panel.blocks.push_back(block);
            continue;
        }
        afterOption = true;
        for (std::size_t i = 0; i < markers.size(); ++i) {
            const std::size_t end = i + 1 < markers.size() ? markers[i + 1].start : text.size();
            const std::u32string_view option =
                std::u32string_view(text).substr(markers[i].textStart, end - markers[i].textStart);
            panel.options.push_back({Label(markers[i]), utf8::Encode(Trimmed(option))});
        }
    }
    return panel;
}

std::string WithoutTitle(std::string_view line) {
    std::string rest(line);
    for (bool stripped = true; stripped;) {
        std::smatch found;
        stripped = false;
        if (std::regex_search(rest, found, TitleBefore()) && found.length(0) > 0) {
            rest.erase(0, static_cast<std::size_t>(found.length(0)));
            stripped = true;
        }
        if (std::regex_search(rest, found, TitleAfter()) && found.length(0) > 0) {
            rest.erase(static_cast<std::size_t>(found.position(0)));
            stripped = true;
        }
    }
    return rest;
}

std::string QuestionText(const ReadPanel& panel) {
    std::string question;
    for (std::size_t i = 0; i < panel.lines.size() && panel.blocks[i] == panel.blocks.front();
         ++i) {
        const std::string line = WithoutTitle(panel.lines[i]);
        // A character or two left beside a title is a fragment, not a question.
        if (ComparedCharacters(line).size() < 2) continue;
        // Latin words wrapped onto two lines keep a space between them; Chinese text none.
        if (!question.empty() && IsAsciiAlnum(question.back()) && IsAsciiAlnum(line.front())) {
            question += ' ';
        }
        question += line;
    }
    return question;
}

std::optional<ReadOption> OptionForAnswer(const std::vector<ReadOption>& options,
                                          std::string_view answer) {
    const std::u32string wanted = ComparedCharacters(answer);
    if (wanted.empty()) return std::nullopt;
    // One character in four may be misread. An answer of three characters may have one misread
    // too, but only where every other option is two edits further: games' small option text is
    // misread often, and options differing in one character are common distractors.
    const int allowed = static_cast<int>(wanted.size() / 4);
    const int loosely = wanted.size() >= 3 ? std::max(allowed, 1) : allowed;
    std::optional<ReadOption> best;
    int bestEdits = loosely + 3;
    int secondEdits = loosely + 3;
    for (const ReadOption& option : options) {
        const int edits = EditDistance(ComparedCharacters(option.text), wanted, loosely + 2);
        if (edits < bestEdits) {
            secondEdits = bestEdits;
            best = option;
            bestEdits = edits;
        } else if (edits < secondEdits) {
            secondEdits = edits;
        }
    }
    if (!best || bestEdits == secondEdits) return std::nullopt;
    if (bestEdits <= allowed) return best;
    if (bestEdits <= loosely && secondEdits >= bestEdits + 2) return best;
    return std::nullopt;
}

std::string AnswerToPress(const std::vector<ReadOption>& options, std::string_view answer) {
    const std::optional<ReadOption> option = OptionForAnswer(options, answer);
    if (!option) return std::string(answer);
    return option->label + " " + std::string(answer);
}

}  // namespace vorn
