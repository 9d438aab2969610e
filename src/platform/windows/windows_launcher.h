// What the Windows launcher agrees to open.
#pragma once

#include <string_view>

namespace vorn::windows {

// True for an http or https address with a host, written in the characters an address may hold
// (letters, digits, the punctuation addresses use, percent escapes): the shell opens anything
// else it is given, a program's path included, so nothing else reaches it.
bool IsWebAddress(std::string_view address);

}  // namespace vorn::windows
