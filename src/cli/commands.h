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

// Prints the usage text of all commands and returns 2.
int PrintUsage(std::ostream& err);

}  // namespace vorn::cli
