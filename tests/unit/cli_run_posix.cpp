/*
 * Runs vorn-cli through popen. One shell line enters the folder, runs any setup, then starts the
 * quoted program with each argument quoted. Standard input comes from a file and errors go to
 * another file. Output arrives through the pipe, and pclose gives the status.
 */
#include <sys/wait.h>

#include <cstdio>

#include "cli_run.h"
#include "cli_run_shell.h"

namespace vorn::testing {

std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes the quoting, adds an escaped
    // quote and reopens: it's becomes 'it'\''s'.
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CliRun RunCli(const TempFolder& folder, const std::vector<std::string>& args,
              const std::string& input, const std::string& program, const std::string& setup) {
    std::string command = "cd " + Quote(folder.Path("")) + " && ";
    // Setup is joined with &&, so if it fails the program is never run.
    if (!setup.empty()) command += setup + " && ";
    command += Quote(program);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command +=
        " < " + Quote(folder.Write("stdin.txt", input)) + " 2>" + Quote(folder.Path("stderr.txt"));
    FILE* pipe = ::popen(command.c_str(), "r");
    CliRun run{-1, {}, {}};
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    // A child that ends by a signal gives -1, as CliRun's status says.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = folder.Read("stderr.txt");
    return run;
}

CliRun RunCli(const TempFolder& folder, const std::vector<std::string>& args,
              const std::string& input, const std::string& program) {
    return RunCli(folder, args, input, program, "");
}

}  // namespace vorn::testing
