// The bank care subcommands of vorn-cli: lint, merge and stats. The checks themselves live in
// the core (src/care); these only read the arguments and print.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bank/question_bank.h"
#include "care/bank_lint.h"
#include "care/bank_merge.h"
#include "care/bank_stats.h"
#include "cli_args.h"
#include "commands.h"
#include "file_errors.h"
#include "json_writer.h"
#include "platform/file_io.h"

namespace vorn::cli {
namespace {

// Counts are indexed by the numeric value of each LintKind: the loops below pair report.counts[k]
// with the name of KindAt(k), for k from 0 to kLintKindCount - 1.
LintKind KindAt(std::size_t i) { return static_cast<LintKind>(i); }

// "1 record", "2 records".
std::string Counted(std::size_t count, const std::string& noun) {
    // Only a count of exactly 1 stays singular: Counted(0, "finding") gives "0 findings" and
    // Counted(1, "bank") gives "1 bank".
    return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

// Text output: a "PATH:LINE: row ROW: KIND: REASON" line for each finding in report order, then a
// summary such as "a.dat: 40 records, 3 findings: KIND 2, KIND 1".
void PrintLint(const std::string& path, const LintReport& report, std::ostream& out) {
    for (const LintFinding& finding : report.findings) {
        out << path << ':' << finding.line << ": row " << finding.row << ": "
            << LintKindName(finding.kind) << ": " << finding.reason << '\n';
    }
    out << path << ": " << Counted(report.records, "record") << ", ";
    // A clean bank ends the summary in "no findings", with no per-kind tally.
    if (report.findings.empty()) {
        out << "no findings\n";
        return;
    }
    out << Counted(report.findings.size(), "finding") << ':';
    // Zero counts are skipped, so the separator is the single space after the colon until the
    // first kind is printed, and ", " after that.
    const char* separator = " ";
    for (std::size_t k = 0; k < kLintKindCount; ++k) {
        if (report.counts[k] == 0) continue;
        out << separator << LintKindName(KindAt(k)) << ' ' << report.counts[k];
        separator = ", ";
    }
    out << '\n';
}

// Unlike the text summary, every kind is written, zero counts included, so a JSON reader always
// finds the same keys; both the lint and the stats JSON use this object.
void PrintKindCountsAsJson(const LintReport& report, std::ostream& out) {
    out << '{';
    for (std::size_t k = 0; k < kLintKindCount; ++k) {
        if (k != 0) out << ", ";
        WriteJsonString(out, LintKindName(KindAt(k)));
        out << ": " << report.counts[k];
    }
    out << '}';
}

void PrintLintAsJson(const std::string& path, const LintReport& report, std::ostream& out) {
    out << "{\"bank\": ";
    WriteJsonString(out, path);
    out << ", \"records\": " << report.records << ", \"counts\": ";
    PrintKindCountsAsJson(report, out);
    out << ", \"findings\": [";
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
        const LintFinding& finding = report.findings[i];
        out << (i == 0 ? "" : ", ") << "{\"row\": " << finding.row << ", \"line\": " << finding.line
            << ", \"kind\": ";
        WriteJsonString(out, LintKindName(finding.kind));
        // An earlier of 0 is treated as absent, and the key is left out of that finding's object.
        if (finding.earlier != 0) out << ", \"earlier\": " << finding.earlier;
        out << ", \"reason\": ";
        WriteJsonString(out, finding.reason);
        out << '}';
    }
    out << "]}\n";
}

void PrintStats(const std::string& path, const BankStats& stats, std::ostream& out) {
    const QuestionLengths& lengths = stats.lengths;
    // initialsShare is a fraction, printed as a percentage with two decimals, so 0.0375 becomes
    // "3.75 %"; std::fixed stays set on out, so the mean after it shows exactly one decimal.
    out << "bank: " << path << '\n'
        << "records: " << stats.lint.records << '\n'
        << "duplicates: " << stats.lint.Count(LintKind::Duplicate) << '\n'
        << "conflicts: " << stats.lint.Count(LintKind::Conflict) << '\n'
        << "initials differing from the conversion: " << stats.lint.Count(LintKind::Initials)
        << " (" << std::fixed << std::setprecision(2) << 100 * stats.initialsShare << " %)\n"
        << "question length in characters: min " << lengths.min << ", median " << lengths.median
        << ", 90th percentile " << lengths.p90 << ", max " << lengths.max << ", mean "
        << std::setprecision(1) << lengths.mean << '\n';
    // The counts stand in one column, at least two spaces after the longest range.
    std::vector<std::string> ranges;
    // The column starts at width 10 and widens to the longest range plus two: ranges "1-9" and
    // "100-199" keep it at 10, while "1000-19999" (10 characters) makes it 12.
    std::size_t width = 10;
    for (const LengthBucket& bucket : lengths.buckets) {
        std::string range = std::to_string(bucket.from);
        if (bucket.to != bucket.from) range += '-' + std::to_string(bucket.to);
        width = std::max(width, range.size() + 2);
        ranges.push_back(std::move(range));
    }
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        // std::left stays set on the stream, so std::right is restored before the count.
        out << "  " << std::left << std::setw(static_cast<int>(width)) << ranges[i] << std::right
            << lengths.buckets[i].count << '\n';
    }
    out << "other findings:";
    bool any = false;
    // Kinds numbered after Initials are gathered here under one heading; Duplicate, Conflict and
    // Initials have their own lines above, and zero counts are skipped.
    for (std::size_t k = static_cast<std::size_t>(LintKind::Initials) + 1; k < kLintKindCount;
         ++k) {
        if (stats.lint.counts[k] == 0) continue;
        out << (any ? ", " : " ") << LintKindName(KindAt(k)) << ' ' << stats.lint.counts[k];
        any = true;
    }
    out << (any ? "\n" : " none\n");
}

// Here the share stays a fraction rather than a percentage and is written with six significant
// digits; the findings key holds the full per-kind count object, as lint writes it.
void PrintStatsAsJson(const std::string& path, const BankStats& stats, std::ostream& out) {
    const QuestionLengths& lengths = stats.lengths;
    out << "{\"bank\": ";
    WriteJsonString(out, path);
    out << ", \"records\": " << stats.lint.records
        << ", \"duplicates\": " << stats.lint.Count(LintKind::Duplicate)
        << ", \"conflicts\": " << stats.lint.Count(LintKind::Conflict)
        << ", \"initials_differ\": " << stats.lint.Count(LintKind::Initials)
        << ", \"initials_differ_share\": " << std::setprecision(6) << stats.initialsShare
        << ", \"question_length\": {\"min\": " << lengths.min << ", \"median\": " << lengths.median
        << ", \"p90\": " << lengths.p90 << ", \"max\": " << lengths.max
        << ", \"mean\": " << lengths.mean << ", \"buckets\": [";
    for (std::size_t i = 0; i < lengths.buckets.size(); ++i) {
        const LengthBucket& bucket = lengths.buckets[i];
        out << (i == 0 ? "" : ", ") << "{\"from\": " << bucket.from << ", \"to\": " << bucket.to
            << ", \"count\": " << bucket.count << '}';
    }
    out << "]}, \"findings\": ";
    PrintKindCountsAsJson(stats.lint, out);
    out << "}\n";
}

// "a.dat row 3"
std::string Where(const std::vector<std::string>& paths, const BankRow& at) {
    return paths[at.bank] + " row " + std::to_string(at.row);
}

// Every change is shown; the duplicates left out, often most of the bank, only when asked.
void PrintMergeNotes(const std::vector<std::string>& paths,
                     const std::vector<LoadedBankFile>& inputs, const MergeResult& result,
                     bool listDuplicates, std::ostream& out) {
    // Notes point into inputs, so the loaded banks must still be alive when the notes are printed.
    const auto answer = [&inputs](const BankRow& at) {
        return "\"" + std::string(inputs[at.bank].bank.Answers(at.row)) + "\"";
    };
    for (const MergeNote& note : result.notes) {
        // Dropped duplicates show only with --list-duplicates; every other note is always printed,
        // in the order MergeBanks gave them.
        if (note.kind == MergeNote::Kind::Dropped && !listDuplicates) continue;
        out << Where(paths, note.at) << ": ";
        switch (note.kind) {
            case MergeNote::Kind::Dropped:
                out << "duplicate of " << Where(paths, note.earlier) << ", left out";
                break;
            case MergeNote::Kind::Conflict:
                // For example "b.dat row 4: conflict with a.dat row 9 (answered "X" there, "Y"
                // here), kept as row 12".
                out << "conflict with " << Where(paths, note.earlier) << " (answered "
                    << answer(note.earlier) << " there, " << answer(note.at)
                    << " here), kept as row " << note.outputRow;
                break;
            case MergeNote::Kind::Initials:
                out << "initials \"" << note.stored << "\" recomputed as \"" << note.computed
                    << "\" in row " << note.outputRow;
                break;
            case MergeNote::Kind::LineEnd:
                out << "starts with an LF right after a lone CR; an LF went between them so that "
                       "row "
                    << note.outputRow << " keeps its first field";
                break;
            case MergeNote::Kind::Completed:
                out << "ran into the end of its file; closed with a line end in row "
                    << note.outputRow << " so that the rows after it read the same";
                break;
        }
        out << '\n';
    }
}

}  // namespace

// Takes only --bank and --json, with no positional arguments; the status is 0 for a clean bank, 1
// for findings, an unreadable bank or lack of memory, and 2 for wrong usage.
int RunLintCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    ParsedArguments parsed;
    if (!ParseArguments(args, {"--bank"}, {"--json"}, parsed) || !parsed.positional.empty()) {
        return PrintUsage(err);
    }
    const std::string path = BankPathOption(parsed);
    try {
        LoadedBankFile file;
        if (!LoadBankFile(path, file)) return ReportUnreadable("lint", path, err);
        const LintReport report = LintBank(file);
        if (parsed.flags.count("--json") != 0) {
            PrintLintAsJson(path, report, out);
        } else {
            PrintLint(path, report, out);
        }
        return report.findings.empty() ? 0 : 1;
    } catch (const std::bad_alloc&) {
        return ReportOutOfMemory("lint", path, err);
    }
}

// Same arguments and loading as lint, but the status is 0 whatever the findings.
int RunStatsCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    ParsedArguments parsed;
    if (!ParseArguments(args, {"--bank"}, {"--json"}, parsed) || !parsed.positional.empty()) {
        return PrintUsage(err);
    }
    const std::string path = BankPathOption(parsed);
    try {
        LoadedBankFile file;
        if (!LoadBankFile(path, file)) return ReportUnreadable("stats", path, err);
        const BankStats stats = ComputeBankStats(file);
        if (parsed.flags.count("--json") != 0) {
            PrintStatsAsJson(path, stats, out);
        } else {
            PrintStats(path, stats, out);
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return ReportOutOfMemory("stats", path, err);
    }
}

namespace {

// The merge command; working names the bank being read, then the merged bank.
int Merge(const Arguments& args, std::ostream& out, std::ostream& err, std::string& working) {
    // Needs --output and at least one input bank, and the banks are read in the order given; an
    // unknown option or a missing value gives usage status 2.
    ParsedArguments parsed;
    if (!ParseArguments(args, {"--output"}, {"--fix-initials", "--in-place", "--list-duplicates"},
                        parsed) ||
        parsed.positional.empty() || parsed.options.count("--output") == 0) {
        return PrintUsage(err);
    }
    const std::string output = parsed.options.at("--output");
    const std::vector<std::string>& paths = parsed.positional;
    const bool inPlace = parsed.flags.count("--in-place") != 0;
    // A non-empty message from MergeTargetProblem refuses the merge with status 2 before any lock
    // is taken or any bank is read.
    if (const std::string problem = MergeTargetProblem(output, paths, inPlace); !problem.empty()) {
        err << "vorn-cli merge: " << problem << '\n';
        return 2;
    }
    // Other writers of the bank wait from before it is read until the merged bank is in place.
    const FileWriteLock lock(output);
    // The lock lives until Merge returns, across reading and saving; when it cannot be taken,
    // errno from the attempt says why and nothing is read.
    if (!lock.IsHeld()) {
        err << "vorn-cli merge: " << output << ": cannot lock: " << std::strerror(errno) << '\n';
        return 1;
    }
    // The output's stamp is taken under the lock, before the inputs are read, and is handed to
    // SaveMergedBank; its regular field also decides whether a backup is reported.
    const FileStamp read = StampFile(output);
    // inputs is sized once and never grows, so the pointers collected in loaded stay valid through
    // MergeBanks and PrintMergeNotes.
    std::vector<LoadedBankFile> inputs(paths.size());
    std::vector<const LoadedBankFile*> loaded;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // working names the file being read, and from the merge on the output, so an out-of-memory
        // error caught in RunMergeCommand names the right file; the first unreadable input ends
        // the merge with nothing written.
        working = paths[i];
        if (!LoadBankFile(paths[i], inputs[i])) return ReportUnreadable("merge", paths[i], err);
        loaded.push_back(&inputs[i]);
    }
    working = output;
    const MergeResult result = MergeBanks(loaded, parsed.flags.count("--fix-initials") != 0);
    // This is worked out before saving, from the stamp taken before reading: the backup is
    // mentioned only for --in-place over an existing regular file.
    const bool backedUp = inPlace && read.regular;
    // A failed save prints its message with status 1, and no notes or summary follow; the notes
    // appear only once the merged bank is saved.
    if (const std::string failure = SaveMergedBank(lock, output, result.bytes, inPlace, read);
        !failure.empty()) {
        err << "vorn-cli merge: " << failure << '\n';
        return 1;
    }
    PrintMergeNotes(paths, inputs, result, parsed.flags.count("--list-duplicates") != 0, out);
    // Example summary: "merged 2 banks into out.dat: 120 records read, 117 written, 3 duplicates
    // left out, 1 conflict kept, 0 with initials recomputed".
    out << "merged " << Counted(paths.size(), "bank") << " into " << output << ": "
        << Counted(result.recordsRead, "record") << " read, " << result.recordsWritten
        << " written, " << Counted(result.dropped, "duplicate") << " left out, "
        << Counted(result.conflicts, "conflict") << " kept, " << result.initialsFixed
        << " with initials recomputed";
    if (backedUp) out << "; the old bank is " << BackupPath(output);
    out << '\n';
    return 0;
}

}  // namespace

// A bad_alloc before working is set (while parsing, checking the target or locking) is rethrown,
// so main reports it without a file name.
int RunMergeCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::string working;
    try {
        return Merge(args, out, err, working);
    } catch (const std::bad_alloc&) {
        if (working.empty()) throw;  // before any bank: main says so without a file
        return ReportOutOfMemory("merge", working, err);
    }
}

}  // namespace vorn::cli
