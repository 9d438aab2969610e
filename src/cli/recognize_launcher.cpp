// vorn-cli recognize: runs vorn-recognize, found beside vorn-cli, with the same arguments, in
// place of this process, so its output and exit status are the command's.
#include <ostream>
#include <string>

#include "commands.h"
#include "platform/process.h"

namespace vorn::cli {

int RunRecognizeCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::string program = ProgramBesideThisOne("vorn-recognize");
    out.flush();
    err.flush();
    const std::string reason = RunInPlaceOfThisProcess(program, args);
    err << "vorn-cli recognize: cannot start " << program << ": " << reason << '\n';
    return 1;
}

}  // namespace vorn::cli
