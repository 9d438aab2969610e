/*
 * Builds one-line errors of the form "vorn-cli COMMAND: PATH: REASON" that return status 1,
 * finding the reason for a read failure by probing the file again.
 */
#include "file_errors.h"

#include <cerrno>
#include <cstring>

#include "bank/question_bank.h"
#include "platform/file_io.h"

namespace vorn::cli {

std::string ReadFailureReason(const std::string& path) {
    // The checks run from the general to the specific, and errno is read right after the call that
    // failed: a missing path first, then not a bank, then cannot be opened.
    if (!StampFile(path).exists) return std::strerror(errno);
    if (std::string reason = NotABankFileReason(path); !reason.empty()) return reason;
    if (!AppendedFileReading(path).IsOpen()) return std::strerror(errno);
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
