// vorn-cli recognize, built without the window program's libraries: nothing can be read.
#include <ostream>

#include "cli_args.h"
#include "commands.h"

namespace vorn::cli {

int RunRecognizeCommand(const Arguments& args, std::ostream&, std::ostream& err) {
    ParsedArguments parsed;
    if (!ParseArguments(args, {"--bank"}, {"--json"}, parsed) || parsed.positional.empty()) {
        return PrintUsage(err);
    }
    err << "vorn-cli recognize: reading is not available: built without Qt and Tesseract\n";
    return 1;
}

}  // namespace vorn::cli
