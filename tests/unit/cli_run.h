// Runs vorn-cli as a whole program from a test: in a folder, with arguments and standard input,
// catching its output, its errors and its exit status. Each system has its own way of starting
// it (cli_run_posix.cpp, cli_run_windows.cpp); the programs including this define VORN_CLI.
#pragma once

#include <string>
#include <vector>

#include "temp_folder.h"

namespace vorn::testing {

struct CliRun {
    int status;  // -1: it did not start or did not exit by itself
    std::string out;
    std::string err;
};

// Runs program (vorn-cli) in folder with the arguments and optional standard input.
CliRun RunCli(const TempFolder& folder, const std::vector<std::string>& args,
              const std::string& input = "", const std::string& program = VORN_CLI);

}  // namespace vorn::testing
