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

// Prints "vorn-cli COMMAND: PATH: " and the system's words for running out of memory to err,
// and returns 1: the bank at path, or what the command made of it, did not fit.
int ReportOutOfMemory(const std::string& command, const std::string& path, std::ostream& err);

}  // namespace vorn::cli
