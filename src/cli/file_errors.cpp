#include "file_errors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "bank/question_bank.h"

namespace vorn::cli {

std::string ReadFailureReason(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (std::string reason = NotABankFileReason(path); !reason.empty()) return reason;
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return "cannot be read";
}

namespace {

int Report(const std::string& command, const std::string& path, const std::string& reason,
           std::ostream& err) {
    err << "vorn-cli " << command << ": " << path << ": " << reason << '\n';
    return 1;
}

}  // namespace

int ReportUnreadable(const std::string& command, const std::string& path, std::ostream& err) {
    return Report(command, path, ReadFailureReason(path), err);
}

int ReportOutOfMemory(const std::string& command, const std::string& path, std::ostream& err) {
    return Report(command, path, std::strerror(ENOMEM), err);
}

}  // namespace vorn::cli
