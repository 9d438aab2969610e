/*
 * Finds a program in this executable's folder through /proc/self/exe and replaces the current
 * process with it through execv, with the program path as argv[0].
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/process.h"

namespace vorn {

std::string ProgramBesideThisOne(const std::string& name) {
    std::vector<char> self(4096);
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    // When the link cannot be read, name comes back alone.
    if (length <= 0) return name;
    const std::string path(self.data(), static_cast<std::size_t>(length));
    // For /usr/bin/vorn and name x this gives /usr/bin/x; with no slash, npos + 1 wraps to 0 and
    // only name remains.
    return path.substr(0, path.rfind('/') + 1) + name;
}

std::string RunInPlaceOfThisProcess(const std::string& program,
                                    const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    // execv returns only on failure, so errno holds its reason.
    return std::strerror(errno);
}

}  // namespace vorn
