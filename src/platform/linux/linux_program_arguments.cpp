#include "platform/program_arguments.h"

namespace vorn {

// The arguments arrive as the bytes they were given as, UTF-8 on every Linux players use.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc < 2 ? std::vector<std::string>() : std::vector<std::string>(argv + 1, argv + argc);
}

// Linux's streams change no byte.
void UseBinaryStandardStreams() {}

}  // namespace vorn
