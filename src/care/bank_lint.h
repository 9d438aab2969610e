// Checks a loaded bank file for what goes wrong in shared banks: repeated questions, stale
// initials, empty fields, records cut by a stray quote or a wrong field count, characters lost
// to the code page, NUL bytes, and a missing line end at the end. Reports only; nothing is changed.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "bank/question_bank.h"

namespace vorn {

enum class LintKind : unsigned char {
    Duplicate,          // same question and answer as an earlier row
    Conflict,           // same question as an earlier row, another answer
    Initials,           // stored initials differ from what the conversion gives now
    EmptyQuestion,      // empty or only spaces
    EmptyAnswer,        // empty or only spaces
    QuoteInText,        // a half-width quote ended the text early; the reader dropped the rest
    UnterminatedQuote,  // a quote never closed: the text runs to the end of the file
    LineBreakInQuotes,  // a quoted text spans lines, as when its closing quote went missing
    FieldCount,         // the record does not stand alone on one line of three fields
    BlankLines,         // nothing but line ends, which the loader counts as an empty row
    Unencodable,        // a '?' between characters: likely one the code page could not hold
    Undecodable,        // bytes that are no code page 936 character
    NulCharacter,       // a NUL byte, where most programs take the text to end
    NoFinalLineEnd,     // the file's last line has no line end
};
inline constexpr std::size_t kLintKindCount = 14;

// The name of a kind in reports: "duplicate", "empty-question", ...
const char* LintKindName(LintKind kind);

struct LintFinding {
    RowNumber row = 0;
    std::size_t line = 0;  // the line of the file where the row starts, from 1
    LintKind kind = LintKind::Duplicate;
    RowNumber earlier = 0;  // the earlier row of a duplicate or conflict
    std::string reason;     // a short reason for people
};

struct LintReport {
    RowNumber records = 0;
    std::vector<LintFinding> findings;  // by row, then in the order of LintKind
    std::array<std::size_t, kLintKindCount> counts{};

    std::size_t Count(LintKind kind) const { return counts[static_cast<std::size_t>(kind)]; }
};

LintReport LintBank(const LoadedBankFile& file);

}  // namespace vorn
