// A command-line program's arguments and standard streams, alike on every system.
#pragma once

#include <string>
#include <vector>

namespace vorn {

// The arguments after the program's name, in UTF-8 whatever the system's code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes standard input and output carry bytes as they are (no line ends added or taken, no end
// of input at ^Z), and UTF-8 shown as such when they are a console.
void UseBinaryStandardStreams();

}  // namespace vorn
