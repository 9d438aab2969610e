// vorn-recognize: the program behind `vorn-cli recognize`, which starts it with the arguments
// that follow the command's name. It alone carries the recogniser's libraries.
#include <iostream>

#include "commands.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const int status = vorn::cli::RunRecognizeCommand(vorn::cli::Arguments(argv + 1, argv + argc),
                                                      std::cout, std::cerr);
    std::cout.flush();
    return std::cout ? status : 1;
}
