// Bank care over any bytes, split at the first NUL into two bank files: lint counts what it
// lists and names rows that exist; merging the two gives a bank that loads as exactly the rows
// kept (their initials recomputed when asked), holds no duplicate, and keeps every conflict.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_bank.h"
#include "care/bank_lint.h"
#include "care/bank_merge.h"
#include "care/same_question_finder.h"
#include "fuzz_support.h"
#include "initials/initials.h"

namespace vorn::fuzz {
namespace {

// Rows compare equal only when question, answer and initials all match, so a recomputed initial
// that differs shows up.
struct Row {
    std::string question, answer, initials;
    bool operator==(const Row& other) const {
        return question == other.question && answer == other.answer && initials == other.initials;
    }
};

// Every input must load, because a failing LoadBankFile stops the run. Each name is its own
// scratch file, so a.dat and b.dat exist side by side.
LoadedBankFile Load(const std::string& name, std::string_view bytes) {
    LoadedBankFile file;
    Check(LoadBankFile(Scratch().Write(name, bytes), file), "a readable bank file loads");
    return file;
}

void CheckLint(const LoadedBankFile& file) {
    const LintReport report = LintBank(file);
    Check(report.records == file.bank.QuestionCount(), "lint counts every row");
    std::size_t counted = 0;
    // The per-kind counts must add up to as many findings as the report lists.
    for (const std::size_t count : report.counts) counted += count;
    Check(counted == report.findings.size(), "the counts add up to the findings");
    for (const LintFinding& finding : report.findings) {
        // Rows are numbered from 1 up to the record count; lines also start at 1.
        Check(finding.row >= 1 && finding.row <= report.records, "a finding names a row");
        Check(finding.line >= 1, "a finding names a line");
    }
}

void CheckMerge(const LoadedBankFile& a, const LoadedBankFile& b, bool fixInitials) {
    // One verdict per row of each bank, read as same[bank][row - 1]; these verdicts decide which
    // rows the merge must keep.
    const auto same = FindSameQuestions({&a.bank, &b.bank});
    std::vector<Row> kept;
    std::size_t conflicts = 0;
    const LoadedBankFile* inputs[] = {&a, &b};
    for (std::size_t i = 0; i < 2; ++i) {
        const QuestionBank& bank = inputs[i]->bank;
        for (RowNumber r = 1; r <= bank.QuestionCount(); ++r) {
            const SameQuestion::Kind kind = same[i][r - 1].kind;
            // A duplicate is dropped and every other row is kept. A conflict adds one, since the
            // bool adds as 0 or 1.
            if (kind == SameQuestion::Kind::Duplicate) continue;
            conflicts += kind == SameQuestion::Kind::Conflict;
            const std::string question(bank.Questions(r));
            // With fixInitials the expected initials are recomputed from the question; otherwise
            // the stored ones are carried over.
            kept.push_back(
                {question, std::string(bank.Answers(r)),
                 fixInitials ? TextToInitials(question) : std::string(bank.Initials(r))});
        }
    }
    const MergeResult result = MergeBanks({&a, &b}, fixInitials);
    // The merged bytes must load in turn, and they are read back row by row as the program loads
    // them.
    const LoadedBankFile merged = Load("merged.dat", result.bytes);
    std::vector<Row> rows;
    for (RowNumber r = 1; r <= merged.bank.QuestionCount(); ++r) {
        rows.push_back({std::string(merged.bank.Questions(r)), std::string(merged.bank.Answers(r)),
                        std::string(merged.bank.Initials(r))});
    }
    // Order counts: first the rows of a, then those of b, each in its own order.
    Check(rows == kept, "the merged bank loads as the rows kept, in order");
    Check(result.conflicts == conflicts, "every conflict is kept and counted");
    const LintReport report = LintBank(merged);
    Check(report.Count(LintKind::Duplicate) == 0, "a merged bank holds no duplicate");
    Check(report.Count(LintKind::Conflict) == conflicts, "a merged bank keeps its conflicts");
    Check(report.Count(LintKind::NoFinalLineEnd) == 0, "a merged bank ends in a line end");
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only the first NUL splits the input: x, NUL, y, NUL, z gives "x" and "y", NUL, "z". With no
    // NUL, the second bank is empty.
    const std::size_t split = input.find('\0');
    const std::string_view first = input.substr(0, split);
    const std::string_view second =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const vorn::LoadedBankFile a = Load("a.dat", first);
    const vorn::LoadedBankFile b = Load("b.dat", second);
    // Lint checks only the first bank. Both merges run on the same two banks, once keeping the
    // stored initials and once recomputing them.
    CheckLint(a);
    CheckMerge(a, b, false);
    CheckMerge(a, b, true);
    return 0;
}
