/*
 * Splits the argument list in one left-to-right pass into value options, flags and positional
 * arguments, and rejects anything else that starts with "--"; BankPathOption then falls back to
 * kBankFileName.
 */
#include "cli_args.h"

#include "bank/question_bank.h"

namespace vorn::cli {

bool ParseArguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                    const std::set<std::string>& flagOptions, ParsedArguments& parsed) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-" and single-dash words such as "-x" count as positional; a repeated value option
        // keeps its last value, and a value may itself start with "--".
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (flagOptions.count(arg) != 0) {
            parsed.flags.insert(arg);
        } else if (valueOptions.count(arg) != 0 && i + 1 < args.size()) {
            parsed.options[arg] = args[++i];
        } else {
            return false;
        }
    }
    return true;
}

std::string BankPathOption(const ParsedArguments& parsed) {
    const auto bank = parsed.options.find("--bank");
    return bank == parsed.options.end() ? kBankFileName : bank->second;
}

}  // namespace vorn::cli
