#include "care/bank_lint.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "care/same_question_finder.h"
#include "care/same_text_key.h"
#include "initials/initials.h"
#include "search/kernels/substring_search.h"
#include "search/queries/side_by_side.h"

namespace vorn {
namespace {

using FieldEnd = RecordReader::FieldEnd;

constexpr const char* kKindNames[kLintKindCount] = {
    "duplicate",     "conflict",          "initials",           "empty-question",
    "empty-answer",  "quote-in-text",     "unterminated-quote", "line-break-in-quotes",
    "field-count",   "blank-lines",       "unencodable",        "undecodable",
    "nul-character", "no-final-line-end",
};

constexpr const char* kFieldNames[3] = {"question", "answer", "initials"};
constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";

// "the question", "the question and the answer", ... for the fields whose bit is set.
std::string FieldList(unsigned fields) {
    std::string list;
    for (unsigned f = 0; f < 3; ++f) {
        if ((fields & (1u << f)) == 0) continue;
        if (!list.empty()) list += " and ";
        list += "the ";
        list += kFieldNames[f];
    }
    return list;
}

// A half-width '?' with characters on both sides, one of them outside ASCII: what the code page
// leaves of a character it cannot hold, as in "天?地". A '?' ending a question is taken as meant.
bool HasLostCharacter(std::string_view text) {
    for (std::size_t i = text.find('?'); i != std::string_view::npos; i = text.find('?', i + 1)) {
        if (i == 0 || i + 1 >= text.size()) continue;
        const auto before = static_cast<unsigned char>(text[i - 1]);
        const auto after = static_cast<unsigned char>(text[i + 1]);
        if (before >= 0x80 || after >= 0x80) return true;
    }
    return false;
}

// What a field of a row may hold that needs a closer look, one bit each, four bits per field.
enum Holds : unsigned { kQuestionMark = 1, kLineBreak = 2, kReplacement = 4, kNul = 8 };
constexpr unsigned kHoldsBits = 4;

// Marks, for every row, the fields that hold a '?', a line break, U+FFFD or NUL. Each is one pass
// of the searches' substring finder over a whole column, since nearly no row holds any of them.
std::vector<std::uint16_t> FindHeldCharacters(const QuestionBank& bank) {
    std::vector<std::uint16_t> held(bank.QuestionCount() + std::size_t{1}, 0);
    const TextColumn* columns[3] = {&bank.QuestionColumn(), &bank.AnswerColumn(),
                                    &bank.InitialsColumn()};
    const std::pair<std::string_view, Holds> needles[] = {{"?", kQuestionMark},
                                                          {"\r", kLineBreak},
                                                          {"\n", kLineBreak},
                                                          {kReplacementCharacter, kReplacement},
                                                          {std::string_view("", 1), kNul}};
    for (unsigned f = 0; f < 3; ++f) {
        const TextColumn& column = *columns[f];
        const std::string_view bytes = column.Bytes();
        for (const auto& [needle, bit] : needles) {
            if (bit == kQuestionMark && f == 2) continue;  // initials are letters and digits
            const SubstringFinder finder(needle, ByteFrequencies());
            RowNumber row = 1;
            for (std::size_t at = finder.Find(bytes); at != SubstringFinder::npos;
                 at = finder.Find(bytes, at + 1)) {
                // Rows only move forward.
                while (column.RowStart(row + 1) <= at) ++row;
                held[row] |= static_cast<std::uint16_t>(bit << (kHoldsBits * f));
            }
        }
    }
    return held;
}

// Line ends in a text: CR LF, a lone CR and a lone LF each end one line, as for the reader.
std::size_t LineEndsIn(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++count;
        }
    }
    return count;
}

// How many lines a record takes in its file, without reading it again: a line end can only end
// a field, or stand inside a quoted text (which the column search has marked).
std::size_t LineEndsIn(const RecordLayout& layout, const std::string_view (&fields)[3],
                       unsigned held) {
    std::size_t count = 0;
    for (unsigned f = 0; f < 3; ++f) {
        if (layout.fields[f].read && layout.fields[f].end == FieldEnd::LineEnd) ++count;
        if (((held >> (kHoldsBits * f)) & kLineBreak) != 0) count += LineEndsIn(fields[f]);
    }
    return count;
}

// Marks the rows whose stored initials differ from what the conversion gives now.
std::vector<bool> FindStaleInitials(const QuestionBank& bank) {
    std::vector<bool> stale(bank.QuestionCount() + std::size_t{1}, false);
    std::string initials;
    for (RowNumber row = 1; row <= bank.QuestionCount(); ++row) {
        initials.clear();
        AppendTextToInitials(bank.Questions(row), initials);
        stale[row] = initials != bank.Initials(row);
    }
    return stale;
}

bool IsBlankRecord(std::string_view record) {
    return record.find_first_not_of(" \r\n") == std::string_view::npos;
}

// Why a record does not stand alone on one line of three fields; empty when it does.
std::string FieldCountReason(const RecordLayout& layout) {
    const auto& f = layout.fields;
    for (const auto& field : f) {
        if (field.quoted && !field.closed) return {};  // reported as the unterminated quote
    }
    if (!f[2].read || f[0].end == FieldEnd::FileEnd || f[1].end == FieldEnd::FileEnd) {
        return "the file ends inside the record: its missing fields are loaded empty";
    }
    if (f[0].end == FieldEnd::LineEnd || f[1].end == FieldEnd::LineEnd) {
        return "fewer than three fields on its line: the row takes the rest from the next line";
    }
    if (f[2].end == FieldEnd::Comma) {
        return "more than three fields on its line: what follows is loaded as the next row";
    }
    return {};
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// An answer quoted in a conflict: the earlier row's answer is quoted again for every conflict
// with it, so a long one is cut after kQuotedCharacters characters, and what lint holds and
// prints stays in proportion to the bank.
constexpr std::size_t kQuotedCharacters = 100;

std::string QuotedAnswer(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && characters++ == kQuotedCharacters) return Quoted(text.substr(0, i)) + "…";
    }
    return Quoted(text);
}

}  // namespace

const char* LintKindName(LintKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

LintReport LintBank(const LoadedBankFile& file) {
    const QuestionBank& bank = file.bank;
    const std::string_view bytes(file.bytes.data(), file.bytes.size());
    LintReport report;
    report.records = bank.QuestionCount();
    // Repeated questions are looked for on a second thread while this one converts initials:
    // the two take about as long, and together they cost more than loading the bank.
    std::vector<SameQuestion> same;
    std::vector<std::uint16_t> held;
    std::vector<bool> stale;
    SideBySide(
        bank.QuestionColumn().Bytes().size(),
        [&] {
            held = FindHeldCharacters(bank);
            stale = FindStaleInitials(bank);
        },
        [&bank, &same] { same = std::move(FindSameQuestions({&bank}).front()); });
    std::size_t nextLine = 1;

    for (RowNumber row = 1; row <= report.records; ++row) {
        const RecordLayout& layout = file.layouts[row - 1];
        const std::string_view fields[3] = {bank.Questions(row), bank.Answers(row),
                                            bank.Initials(row)};
        const std::size_t line = nextLine;
        nextLine += LineEndsIn(layout, fields, held[row]);
        const auto add = [&](LintKind kind, std::string reason, RowNumber earlier = 0) {
            report.findings.push_back({row, line, kind, earlier, std::move(reason)});
            ++report.counts[static_cast<std::size_t>(kind)];
        };
        const std::string_view record = file.Record(row);
        const SameQuestion& match = same[row - 1];
        if (match.kind == SameQuestion::Kind::Duplicate) {
            add(LintKind::Duplicate,
                "same question and answer as row " + std::to_string(match.earlier.row),
                match.earlier.row);
        } else if (match.kind == SameQuestion::Kind::Conflict) {
            add(LintKind::Conflict,
                "same question as row " + std::to_string(match.earlier.row) + ", answered " +
                    QuotedAnswer(bank.Answers(match.earlier.row)) + " there and " +
                    QuotedAnswer(fields[1]) + " here",
                match.earlier.row);
        }
        // A blank row says all there is to say about its fields; only its repeats count besides.
        if (IsBlankRecord(record)) {
            add(LintKind::BlankLines, "blank lines, loaded as an empty row");
            continue;
        }
        if (stale[row]) {
            add(LintKind::Initials, "stored initials " + Quoted(fields[2]) +
                                        ", the conversion gives " +
                                        Quoted(TextToInitials(fields[0])));
        }
        if (IsBlankText(fields[0])) add(LintKind::EmptyQuestion, "the question is empty");
        if (IsBlankText(fields[1])) add(LintKind::EmptyAnswer, "the answer is empty");

        unsigned quoteInText = 0, unterminated = 0, lineBreak = 0, lost = 0, undecodable = 0,
                 nul = 0;
        for (unsigned f = 0; f < 3; ++f) {
            const RecordLayout::Field& field = layout.fields[f];
            const unsigned holds = held[row] >> (kHoldsBits * f);
            if (field.quoted && field.dropped) quoteInText |= 1u << f;
            if (field.quoted && !field.closed) unterminated |= 1u << f;
            if (field.closed && (holds & kLineBreak) != 0) lineBreak |= 1u << f;
            if (f < 2 && (holds & kQuestionMark) != 0 && HasLostCharacter(fields[f])) {
                lost |= 1u << f;
            }
            if ((holds & kReplacement) != 0) undecodable |= 1u << f;
            if ((holds & kNul) != 0) nul |= 1u << f;
        }
        if (quoteInText != 0) {
            add(LintKind::QuoteInText, "a half-width quote ends " + FieldList(quoteInText) +
                                           " early: the text after it is dropped");
        }
        if (unterminated != 0) {
            add(LintKind::UnterminatedQuote,
                "the quote opening " + FieldList(unterminated) +
                    " is never closed: it runs to the end of the file");
        }
        if (lineBreak != 0) add(LintKind::LineBreakInQuotes, FieldList(lineBreak) + " spans lines");
        if (std::string reason = FieldCountReason(layout); !reason.empty()) {
            add(LintKind::FieldCount, std::move(reason));
        }
        if (lost != 0) {
            add(LintKind::Unencodable, "a '?' in " + FieldList(lost) +
                                           " may stand for a character code page 936 cannot hold");
        }
        if (undecodable != 0) {
            add(LintKind::Undecodable,
                FieldList(undecodable) + " holds bytes that are no code page 936 character");
        }
        if (nul != 0) {
            add(LintKind::NulCharacter,
                "a NUL byte in " + FieldList(nul) + ": most programs take the text to end there");
        }
        if (row == report.records && bytes.back() != '\n' && bytes.back() != '\r') {
            add(LintKind::NoFinalLineEnd, "no line end after the last line");
        }
    }
    return report;
}

}  // namespace vorn
