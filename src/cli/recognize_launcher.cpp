// vorn-cli recognize: runs vorn-recognize, found beside vorn-cli, with the same arguments, in
// place of this process, so its output and exit status are the command's.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "commands.h"

namespace vorn::cli {
namespace {

std::string ProgramBesideThisOne(const char* name) {
    std::vector<char> self(4096);
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) return name;
    const std::string path(self.data(), static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + name;
}

}  // namespace

int RunRecognizeCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::string program = ProgramBesideThisOne("vorn-recognize");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    out.flush();
    err.flush();
    ::execv(program.c_str(), argv.data());
    err << "vorn-cli recognize: cannot start " << program << ": " << std::strerror(errno) << '\n';
    return 1;
}

}  // namespace vorn::cli
