// Runs vorn-cli through the shell, for tests that first change what it runs in (limits, users).
#pragma once

#include <string>
#include <vector>

#include "cli_run.h"
#include "temp_folder.h"

namespace vorn::testing {

// The argument quoted for the shell.
std::string Quote(const std::string& arg);

// Runs program in folder as RunCli does; before, the shell runs setup (a command such as
// "ulimit -f 1").
CliRun RunCli(const TempFolder& folder, const std::vector<std::string>& args,
              const std::string& input, const std::string& program, const std::string& setup);

}  // namespace vorn::testing
