// The subcommands of vorn-cli. Each takes the arguments after its name and returns the exit
// status: 0 success, 1 failure, 2 wrong usage (after printing the usage text to err).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vorn::cli {

using Arguments = std::vector<std::string>;

int RunInitialsCommand(const Arguments& args, std::istream& in, std::ostream& out,
                       std::ostream& err);
int RunLoadCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunDumpCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunImportCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunSearchCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunLintCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunMergeCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunStatsCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunRecognizeCommand(const Arguments& args, std::ostream& out, std::ostream& err);

// Prints the usage text of all commands and returns 2.
int PrintUsage(std::ostream& err);

// --help, help COMMAND: the usage of all commands, or of the one named, to out. Returns 0, or 2
// (after the usage of all commands to err) for a command that does not exist.
int PrintHelp(const std::string& command, std::ostream& out, std::ostream& err);

}  // namespace vorn::cli
