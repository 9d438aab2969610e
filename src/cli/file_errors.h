// Why a file named on the command line could not be read, for error messages that name the
// file and the reason.
#pragma once

#include <ostream>
#include <string>

namespace vorn::cli {

// "No such file or directory", "is a folder", ...
std::string ReadFailureReason(const std::string& path);

// Prints "vorn-cli COMMAND: PATH: REASON" to err and returns 1.
int ReportUnreadable(const std::string& command, const std::string& path, std::ostream& err);

}  // namespace vorn::cli
