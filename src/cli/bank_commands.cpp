// The bank subcommands of vorn-cli: initials, load, dump and import.
#include <istream>
#include <ostream>

#include "bank/import_questions.h"
#include "bank/question_bank.h"
#include "cli_args.h"
#include "commands.h"
#include "initials/initials.h"
#include "json_writer.h"
#include "search/bank_index.h"

namespace vorn::cli {

int PrintUsage(std::ostream& err) {
    err << "usage:\n"
           "  vorn-cli initials [TEXT...]          initials of each TEXT, or of each input line\n"
           "  vorn-cli load [--bank PATH]          load the bank and print its status\n"
           "  vorn-cli dump [--bank PATH] --json   print every loaded row as JSON\n"
           "  vorn-cli import FILE [--bank PATH] [--utf8 | --detect-encoding]\n"
           "                                       append a question list (code page 936\n"
           "                                       unless told) to the bank\n"
           "  vorn-cli search [--bank PATH] [--initials] [--multi] [--keyword-min N]\n"
           "                  [--pinyin-min N] [--json] TEXT...\n"
           "                                       type each TEXT into the query box in turn\n"
           "The bank defaults to vorn.dat in the current folder.\n";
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
    const bool loaded = LoadData(BankPathOption(parsed), bank, status);
    // The window builds the search index as part of loading; so does this, to time it whole.
    const BankIndex index(bank);
    out << status << '\n';
    return loaded ? 0 : 1;
}

int RunDumpCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    ParsedArguments parsed;
    if (!ParseArguments(args, {"--bank"}, {"--json"}, parsed) || !parsed.positional.empty() ||
        parsed.flags.count("--json") == 0) {
        return PrintUsage(err);
    }
    QuestionBank bank;
    std::string status;
    const bool loaded = LoadData(BankPathOption(parsed), bank, status);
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
    return loaded ? 0 : 1;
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
