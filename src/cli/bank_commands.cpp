// The bank subcommands of vorn-cli: initials, load, dump and import.
#include <cstddef>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>

#include "bank/question_bank.h"
#include "cli_args.h"
#include "commands.h"
#include "file_errors.h"
#include "import/import_questions.h"
#include "initials/initials.h"
#include "json_writer.h"
#include "loading/indexed_bank_load.h"

namespace vorn::cli {

// Without texts on the command line, each line of input gets one line of initials.
int RunInitialsCommand(const Arguments& args, std::istream& in, std::ostream& out,
                       std::ostream& err) {
    ParsedArguments parsed;
    if (!ParseArguments(args, {}, {}, parsed)) return PrintUsage(err);
    if (!parsed.positional.empty()) {
        for (const std::string& text : parsed.positional) out << TextToInitials(text) << '\n';
        return 0;
    }
    std::string line;
    while (std::getline(in, line)) {
        // A CR left by a CRLF line end would otherwise take part in the conversion.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << TextToInitials(line) << '\n';
    }
    return 0;
}

int RunLoadCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    ParsedArguments parsed;
    if (!ParseArguments(args, {"--bank"}, {"--one-thread"}, parsed) || !parsed.positional.empty()) {
        return PrintUsage(err);
    }
    QuestionBank bank;
    std::string status;
    const std::string path = BankPathOption(parsed);
    // The window builds the search index as part of loading; so does this, to time it whole.
    // --one-thread times the load a machine without a free second core gets.
    const std::size_t twoThreadBytes = parsed.flags.count("--one-thread") != 0
                                           ? std::numeric_limits<std::size_t>::max()
                                           : kTwoThreadLoadBytes;
    std::unique_ptr<BankIndex> index;
    // The status is printed whether or not the load succeeded.
    const bool loaded = LoadIndexedBank(path, bank, index, status, twoThreadBytes);
    out << status << '\n';
    if (loaded) return 0;
    // Running out of memory is told apart only by its status text, and gets its own report.
    if (status == kOutOfMemoryText) return ReportOutOfMemory("load", path, err);
    return ReportUnreadable("load", path, err);
}

namespace {

// One dump line's field: a tab, line break or backslash in the text is written as \t, \r, \n or
// \\, so that every row stays one line of four tab-separated fields.
void WriteDumpField(std::ostream& out, std::string_view text) {
    // Every other byte, UTF-8 included, is written as it is.
    for (const char c : text) {
        switch (c) {
            case '\t':
                out << "\\t";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\\':
                out << "\\\\";
                break;
            default:
                out << c;
        }
    }
}

void DumpAsLines(const QuestionBank& bank, std::ostream& out) {
    for (RowNumber i = 1; i <= bank.QuestionCount(); ++i) {
        out << i << '\t';
        WriteDumpField(out, bank.Questions(i));
        out << '\t';
        WriteDumpField(out, bank.Answers(i));
        out << '\t';
        WriteDumpField(out, bank.Initials(i));
        out << '\n';
    }
}

void DumpAsJson(const QuestionBank& bank, const std::string& status, std::ostream& out) {
    const std::size_t count = bank.QuestionCount();
    // The outer lambda takes a member function such as QuestionBank::Questions. It returns a
    // getter from a 0-based array index to the 1-based row that the bank expects.
    const auto column = [&](auto row) {
        return [&bank, row](std::size_t i) { return (bank.*row)(static_cast<RowNumber>(i + 1)); };
    };
    out << "{\"status\": ";
    WriteJsonString(out, status);
    out << ", \"count\": " << count << ", \"questions\": ";
    WriteJsonStringArray(out, count, column(&QuestionBank::Questions));
    out << ", \"answers\": ";
    WriteJsonStringArray(out, count, column(&QuestionBank::Answers));
    out << ", \"initials\": ";
    WriteJsonStringArray(out, count, column(&QuestionBank::Initials));
    out << "}\n";
}

}  // namespace

int RunDumpCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    ParsedArguments parsed;
    if (!ParseArguments(args, {"--bank"}, {"--json"}, parsed) || !parsed.positional.empty()) {
        return PrintUsage(err);
    }
    const std::string path = BankPathOption(parsed);
    QuestionBank bank;
    std::string status;
    const bool loaded = LoadData(path, bank, status);
    // With --json, the status is written even when the load fails, with whatever the bank then
    // holds.
    if (parsed.flags.count("--json") != 0) {
        // The JSON keeps the status text, the failure's too, as the window would show it.
        DumpAsJson(bank, status, out);
    } else if (loaded) {
        DumpAsLines(bank, out);
    }
    // The exit status follows the load alone, whichever form was asked for.
    return loaded ? 0 : ReportUnreadable("dump", path, err);
}

namespace {

// Why an import failed, as "FILE: reason", naming the list or the bank.
std::string ImportFailure(const ImportOutcome& outcome, const std::string& list,
                          const std::string& bank) {
    // Only the two failures tied to a line of the list use this prefix.
    const std::string line = list + ": line " + std::to_string(outcome.line) + ": ";
    switch (outcome.failure) {
        case ImportOutcome::Failure::ListUnreadable:
            return list + ": " + ReadFailureReason(list);
        case ImportOutcome::Failure::NotInEncoding:
            return line +
                   (outcome.read == ImportSourceEncoding::Utf8 ? "not UTF-8 text"
                                                               : "not code page 936 (GBK) text") +
                   "; nothing imported";
        case ImportOutcome::Failure::CutShort:
            return line + "a question without its answer; nothing imported";
        case ImportOutcome::Failure::BankUnwritable:
        // A bank that cannot be written, and any outcome with no failure set, are reported with
        // the bank's own reason.
        case ImportOutcome::Failure::None:
            break;
    }
    return bank + ": " + outcome.bankReason;
}

}  // namespace

int RunImportCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    ParsedArguments parsed;
    // Exactly one positional argument is taken: the list to import.
    if (!ParseArguments(args, {"--bank"}, {"--utf8", "--detect-encoding"}, parsed) ||
        parsed.positional.size() != 1) {
        return PrintUsage(err);
    }
    const bool utf8 = parsed.flags.count("--utf8") != 0;
    const bool detect = parsed.flags.count("--detect-encoding") != 0;
    // The two flags choose different encodings, so giving both is a usage error.
    if (utf8 && detect) return PrintUsage(err);
    // With neither flag, the list is read as code page 936.
    const auto encoding = detect ? ImportSourceEncoding::Detect
                          : utf8 ? ImportSourceEncoding::Utf8
                                 : ImportSourceEncoding::Cp936;
    const std::string& list = parsed.positional[0];
    const std::string bank = BankPathOption(parsed);
    const ImportOutcome outcome = ImportQuestions(list, bank, encoding);
    if (!outcome.ok) {
        err << "vorn-cli import: " << ImportFailure(outcome, list, bank) << '\n';
        return 1;
    }
    // Scripts that asked for detection learn what was found, as the dialog tells the player.
    out << (detect ? ImportSucceededMessage(outcome.read) : std::string(kImportSucceededText))
        << '\n';
    return 0;
}

}  // namespace vorn::cli
