// The usage text of all commands, and vorn-cli --help and help COMMAND: the usage text is the one
// source, and a command's help is its own part of it.
#include <ostream>
#include <sstream>

#include "commands.h"

namespace vorn::cli {
namespace {

// Each command entry in the usage text starts with this prefix; sizeof minus 1 leaves out the
// terminating NUL, so rest starts at the command name.
constexpr char kCommandLineStart[] = "  vorn-cli ";

// The lines of the usage text about one command: its own line and the deeper indented lines
// under it.
std::string CommandPart(const std::string& usage, const std::string& command) {
    std::istringstream lines(usage);
    std::string line, part;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (line.rfind(kCommandLineStart, 0) == 0) {
            const std::string rest = line.substr(sizeof kCommandLineStart - 1);
            // The name must be followed by a space or end the line, so asking for "in" does not
            // match "  vorn-cli initials ...", because rest[2] is 'i', not a space.
            inside = rest.compare(0, command.size(), command) == 0 &&
                     (rest.size() == command.size() || rest[command.size()] == ' ');
        } else if (line.rfind("   ", 0) != 0) {
            inside = false;
        }
        if (inside) part += line + '\n';
    }
    // Empty when no command line matched, which PrintHelp treats as an unknown command.
    return part;
}

}  // namespace

// Always returns 2, so callers can write return PrintUsage(err); PrintHelp also renders it into a
// string stream, so this text is the only copy of the usage.
int PrintUsage(std::ostream& err) {
    err << "usage:\n"
           "  vorn-cli initials [TEXT...]          initials of each TEXT, or of each input line\n"
           "  vorn-cli load [--bank PATH] [--one-thread]\n"
           "                                       load the bank and print its status; on one\n"
           "                                       thread however big the bank\n"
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

// An empty command prints the whole usage to out with status 0, and a name that matches no entry
// prints the whole usage to err with status 2; otherwise only that command's lines follow a fresh
// "usage:" heading.
int PrintHelp(const std::string& command, std::ostream& out, std::ostream& err) {
    std::ostringstream usage;
    PrintUsage(usage);
    if (command.empty()) {
        out << usage.str();
        return 0;
    }
    const std::string part = CommandPart(usage.str(), command);
    if (part.empty()) return PrintUsage(err);
    out << "usage:\n" << part;
    return 0;
}

}  // namespace vorn::cli
