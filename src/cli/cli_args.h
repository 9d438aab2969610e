// Option parsing shared by the vorn-cli subcommands: "--name value" options, "--flag"
// switches, and positional arguments, in any order; "--" ends the options.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorn::cli {

struct ParsedArguments {
    std::map<std::string, std::string> options;  // "--bank" -> "path"
    std::set<std::string> flags;                 // "--json"
    std::vector<std::string> positional;
};

// False on an unknown option or an option missing its value.
bool ParseArguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                    const std::set<std::string>& flagOptions, ParsedArguments& parsed);

// The bank file named by --bank, or vorn.dat in the current folder.
std::string BankPathOption(const ParsedArguments& parsed);

}  // namespace vorn::cli
