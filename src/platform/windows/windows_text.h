// Conversions between the core's UTF-8 and the UTF-16 of Windows' wide-character calls, and the
// system's errors as errno values, and quoted command lines, for the Windows implementations.
#pragma once

#include <string>
#include <string_view>

namespace vorn::windows {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// Sets errno from GetLastError(), so that callers report the reason as on other systems.
void SetErrnoFromLastError();

// Appends arg to a command line quoted so that the C runtime's parser of the started program
// reads it back as it was: backslashes are doubled only before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& arg);

}  // namespace vorn::windows
