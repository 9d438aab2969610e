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

int ReportUnreadable(const std::string& command, const std::string& path, std::ostream& err) {
    err << "vorn-cli " << command << ": " << path << ": " << ReadFailureReason(path) << '\n';
    return 1;
}

}  // namespace vorn::cli
