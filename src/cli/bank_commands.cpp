// The bank subcommands of vorn-cli: initials, load, dump and import, and the usage text.
#include <istream>
#include <memory>
#include <ostream>

#include "bank/question_bank.h"
#include "cli_args.h"
#include "commands.h"
#include "file_errors.h"
#include "import/import_questions.h"
#include "initials/initials.h"
#include "json_writer.h"
#include "search/indexed_bank_load.h"

namespace vorn::cli {

int PrintUsage(std::ostream& err) {
    err << "usage:\n"
           "  vorn-cli initials [TEXT...]          initials of each TEXT, or of each input line\n"
           "  vorn-cli load [--bank PATH]          load the bank and print its status\n"
           "  vorn-cli dump [--bank PATH] [--json] print every loaded row: row, question, answer,\n"
           "                                       initials, tab-separated, or as JSON\n"
           "  vorn-cli import FILE [--bank PATH] [--utf8 | --detect-encoding]\n"
           "                                       append a question list (code page 936\n"
           "                                       unless told) to the bank\n"
           "  vorn-cli search [--bank PATH] [--initials] [--multi] [--keyword-min N]\n"
           "                  [--pinyin-min N] [--readings all|stored] [--json] TEXT...\n"
           "                                       type each TEXT into the query box in turn\n"
           "  vorn-cli lint [--bank PATH] [--json] report duplicates, conflicts, stale initials,\n"
           "                                       empty fields, cut records, lost characters and\n"
           "                                       a missing last line end; exit 1 when any\n"
           "  vorn-cli merge --output FILE [--fix-initials] [--in-place] [--list-duplicates]\n"
           "                 BANK...               one bank from several: the first of each\n"
           "                                       duplicate kept, every conflict kept and shown;\n"
           "                                       --in-place may replace an input (the old one\n"
           "                                       is kept as FILE.bak)\n"
           "  vorn-cli stats [--bank PATH] [--json]\n"
           "                                       records, duplicates, conflicts, question\n"
           "                                       lengths, share of stale initials\n"
           "  vorn-cli recognize [--bank PATH] [--json] IMAGE...\n"
           "                                       read the question in each picture (PNG, JPEG)\n"
           "                                       as screen reading does: the text read and the\n"
           "                                       best matches (row, score, question, answer)\n"
           "  vorn-cli help COMMAND | --help | --version\n"
           "The bank defaults to vorn.dat in the current folder. Exit status: 0 success,\n"
           "1 failure (or findings, for lint), 2 wrong usage. Text in and out is UTF-8.\n";
    return 2;
}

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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << TextToInitials(line) << '\n';
    }
    return 0;
}

int RunLoadCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    ParsedArguments parsed;
    if (!ParseArguments(args, {"--bank"}, {}, parsed) || !parsed.positional.empty()) {
        return PrintUsage(err);
    }
    QuestionBank bank;
    std::string status;
    const std::string path = BankPathOption(parsed);
    // The window builds the search index as part of loading; so does this, to time it whole.
    std::unique_ptr<BankIndex> index;
    const bool loaded = LoadIndexedBank(path, bank, index, status);
    out << status << '\n';
    return loaded ? 0 : ReportUnreadable("load", path, err);
}

namespace {

// One dump line's field: a tab, line break or backslash in the text is written as \t, \r, \n or
// \\, so that every row stays one line of four tab-separated fields.
void WriteDumpField(std::ostream& out, std::string_view text) {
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
    if (parsed.flags.count("--json") != 0) {
        // The JSON keeps the status text, the failure's too, as the window would show it.
        DumpAsJson(bank, status, out);
    } else if (loaded) {
        DumpAsLines(bank, out);
    }
    return loaded ? 0 : ReportUnreadable("dump", path, err);
}

int RunImportCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    ParsedArguments parsed;
    if (!ParseArguments(args, {"--bank"}, {"--utf8", "--detect-encoding"}, parsed) ||
        parsed.positional.size() != 1) {
        return PrintUsage(err);
    }
    const bool utf8 = parsed.flags.count("--utf8") != 0;
    const bool detect = parsed.flags.count("--detect-encoding") != 0;
    if (utf8 && detect) return PrintUsage(err);
    const auto encoding = detect ? ImportSourceEncoding::Detect
                          : utf8 ? ImportSourceEncoding::Utf8
                                 : ImportSourceEncoding::Cp936;
    const ImportOutcome outcome =
        ImportQuestions(parsed.positional[0], BankPathOption(parsed), encoding);
    if (!outcome.ok) {
        out << kImportFailedText << '\n';
    } else if (detect) {
        // Scripts that asked for detection learn what was found, as the dialog tells the player.
        out << ImportSucceededMessage(outcome.read) << '\n';
    } else {
        out << kImportSucceededText << '\n';
    }
    return outcome.ok ? 0 : 1;
}

}  // namespace vorn::cli
