// vorn-cli --help and help COMMAND: the usage text of all commands is the one source, and a
// command's help is its own part of it.
#include <ostream>
#include <sstream>

#include "commands.h"

namespace vorn::cli {
namespace {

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
            inside = rest.compare(0, command.size(), command) == 0 &&
                     (rest.size() == command.size() || rest[command.size()] == ' ');
        } else if (line.rfind("   ", 0) != 0) {
            inside = false;
        }
        if (inside) part += line + '\n';
    }
    return part;
}

}  // namespace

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
