// vorn-cli search: types each TEXT into a query box in turn, running the searches exactly as
// the main window does on each change, and prints the result lists after the last.
#include <charconv>
#include <memory>
#include <ostream>

#include "bank/extra_settings_store.h"
#include "bank/question_bank.h"
#include "bank/settings_store.h"
#include "cli_args.h"
#include "commands.h"
#include "file_errors.h"
#include "json_writer.h"
#include "loading/indexed_bank_load.h"
#include "search/queries/search_dispatch.h"

namespace vorn::cli {
namespace {

// Printed to err by every usage failure of the command, which then exits with status 2.
constexpr char kSearchUsage[] =
    "usage: vorn-cli search [--bank PATH] [--initials] [--multi] [--keyword-min N]\n"
    "                       [--pinyin-min N] [--readings all|stored] [--json] TEXT...\n";

// Replaces value with the option's whole non-negative number; false when it is not one.
bool ReadLengthOption(const ParsedArguments& parsed, const std::string& name, int& value) {
    // An absent option keeps the value loaded from the settings. from_chars takes no sign or
    // spaces and must use every byte: "12" gives 12, "3x" stops at x and is refused, "-1" parses
    // but is below zero, and a number too big for int fails as out of range.
    const auto option = parsed.options.find(name);
    if (option == parsed.options.end()) return true;
    const std::string& text = option->second;
    int parsedValue = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsedValue);
    if (error != std::errc() || end != text.data() + text.size() || parsedValue < 0) return false;
    value = parsedValue;
    return true;
}

// Whether initials search follows every reading: as vorn-extra.ini says, unless --readings
// names the rule; false when it names neither.
bool ReadReadingsOption(const ParsedArguments& parsed, bool& allReadings) {
    // The default from vorn-extra.ini is read on every call before the option is looked at; the
    // option's text is matched exactly, so "All" is neither word and is refused.
    const auto option = parsed.options.find("--readings");
    allReadings = LoadExtraSettings().AllReadings == 1;
    if (option == parsed.options.end()) return true;
    allReadings = option->second == "all";
    return allReadings || option->second == "stored";
}

// Prints one line per List1 row: its question, a tab, and the answer of the List2 row at the same
// index, or of row 0 when List2 is shorter; List3 is not printed in this form.
void PrintLists(const QuestionBank& bank, const ResultLists& lists, std::ostream& out) {
    for (std::size_t r = 0; r < lists.List1.size(); ++r) {
        const RowNumber answer = r < lists.List2.size() ? lists.List2[r] : 0;
        out << bank.Questions(lists.List1[r]) << '\t' << bank.Answers(answer) << '\n';
    }
}

void PrintListsAsJson(const QuestionBank& bank, const ResultLists& lists, std::ostream& out) {
    // Maps a list to an accessor for WriteJsonStringArray: index i gives the chosen column's text
    // for rows[i], through a pointer to a QuestionBank member; rows is held by reference, so the
    // lists must outlive the writes.
    const auto texts = [&bank](const std::vector<RowNumber>& rows, auto column) {
        return [&bank, &rows, column](std::size_t i) { return (bank.*column)(rows[i]); };
    };
    out << "{\"List1\": ";
    WriteJsonStringArray(out, lists.List1.size(), texts(lists.List1, &QuestionBank::Questions));
    out << ", \"List2\": ";
    WriteJsonStringArray(out, lists.List2.size(), texts(lists.List2, &QuestionBank::Answers));
    out << ", \"List3\": ";
    WriteJsonStringArray(out, lists.List3.size(), texts(lists.List3, &QuestionBank::Initials));
    out << "}\n";
}

}  // namespace

int RunSearchCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto usage = [&err] {
        err << kSearchUsage;
        return 2;
    };
    ParsedArguments parsed;
    if (!ParseArguments(args, {"--bank", "--keyword-min", "--pinyin-min", "--readings"},
                        {"--initials", "--multi", "--json"}, parsed) ||
        parsed.positional.empty()) {
        return usage();
    }
    SearchState state;
    // Settings are loaded first, so that the length options overwrite only what they name.
    state.settings = LoadSettings();
    if (!ReadLengthOption(parsed, "--keyword-min", state.settings.KeywordMinLen) ||
        !ReadLengthOption(parsed, "--pinyin-min", state.settings.PinyinMinLen) ||
        !ReadReadingsOption(parsed, state.AllReadings)) {
        return usage();
    }
    QuestionBank bank;
    std::string status;
    std::unique_ptr<BankIndex> index;
    if (!LoadIndexedBank(BankPathOption(parsed), bank, index, status)) {
        return ReportUnreadable("search", BankPathOption(parsed), err);
    }
    state.PinyinMode = parsed.flags.count("--initials") != 0;
    state.MultipleKeywords = parsed.flags.count("--multi") != 0;
    // Each TEXT replaces the whole query box and runs a dispatch, with the lists carrying over
    // between runs; for "ab abc" the search runs for "ab" and then "abc", and only the last lists
    // are printed.
    for (const std::string& text : parsed.positional) {
        state.queryBox = text;
        SearchDispatch(*index, state);
    }
    if (parsed.flags.count("--json") != 0) {
        PrintListsAsJson(bank, state.lists, out);
    } else {
        PrintLists(bank, state.lists, out);
    }
    return 0;
}

}  // namespace vorn::cli
