// Conversions between the core's UTF-8 and the UTF-16 of Windows' wide-character calls, and the
// system's errors as errno values, and quoted command lines, for the Windows implementations.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::windows {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// Sets errno from GetLastError(), so that callers report the reason as on other systems.
void SetErrnoFromLastError();

// The command line that starts program with args, each quoted so that the C runtime's parser of
// the started program reads it back as it was.
std::wstring CommandLine(const std::string& program, const std::vector<std::string>& args);

}  // namespace vorn::windows
