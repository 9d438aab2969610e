// vorn-cli: the bank and the searches from the command line, for bank maintainers and scripts.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/program_arguments.h"

namespace {

// --help anywhere before "--" asks for the command's help instead of running it.
bool AsksForHelp(const vorn::cli::Arguments& args) {
    // Only arguments before "--" are searched, so a "--help" after it reaches the command as an
    // ordinary positional argument.
    const auto end = std::find(args.begin(), args.end(), "--");
    return std::find(args.begin(), end, "--help") != end;
}

int Run(const std::string& command, const vorn::cli::Arguments& args) {
    using namespace vorn::cli;
    // --help and -h give the general help only as the first argument; -h is not looked for later.
    if (command == "--help" || command == "-h") return PrintHelp("", std::cout, std::cerr);
    if (command == "--version") {
        std::cout << "vorn-cli " << VORN_VERSION << '\n';
        return 0;
    }
    if (command == "help") {
        // help accepts zero or one command name; more than one is wrong usage with status 2.
        if (args.size() > 1) return PrintUsage(std::cerr);
        return PrintHelp(args.empty() ? "" : args[0], std::cout, std::cerr);
    }
    // This is checked before the name is matched, so an unknown command with --help gets the full
    // usage on cerr and status 2 from PrintHelp.
    if (AsksForHelp(args)) return PrintHelp(command, std::cout, std::cerr);
    if (command == "initials") return RunInitialsCommand(args, std::cin, std::cout, std::cerr);
    if (command == "load") return RunLoadCommand(args, std::cout, std::cerr);
    if (command == "dump") return RunDumpCommand(args, std::cout, std::cerr);
    if (command == "import") return RunImportCommand(args, std::cout, std::cerr);
    if (command == "search") return RunSearchCommand(args, std::cout, std::cerr);
    if (command == "lint") return RunLintCommand(args, std::cout, std::cerr);
    if (command == "merge") return RunMergeCommand(args, std::cout, std::cerr);
    if (command == "stats") return RunStatsCommand(args, std::cout, std::cerr);
    if (command == "recognize") return RunRecognizeCommand(args, std::cout, std::cerr);
    return PrintUsage(std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    vorn::UseBinaryStandardStreams();
    const std::vector<std::string> args = vorn::ProgramArguments(argc, argv);
    if (args.empty()) return vorn::cli::PrintUsage(std::cerr);
    // Status 1 remains when a bad_alloc escapes Run.
    int status = 1;
    try {
        status = Run(args[0], vorn::cli::Arguments(args.begin() + 1, args.end()));
    } catch (const std::bad_alloc&) {
        // The commands that read a bank say which file did not fit; this catches the rest.
        std::cerr << "vorn-cli " << args[0] << ": " << std::strerror(ENOMEM) << '\n';
    }
    // Any failed write to standard output turns the status into 1, even after a command that
    // succeeded, so lost output is not reported as success.
    std::cout.flush();
    return std::cout ? status : 1;
}
