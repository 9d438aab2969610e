// vorn-cli: the bank and the searches from the command line, for bank maintainers and scripts.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
    using namespace vorn::cli;
    std::ios::sync_with_stdio(false);
    if (argc < 2) return PrintUsage(std::cerr);
    const std::string command = argv[1];
    const Arguments args(argv + 2, argv + argc);
    int status = 2;
    if (command == "initials") {
        status = RunInitialsCommand(args, std::cin, std::cout, std::cerr);
    } else if (command == "load") {
        status = RunLoadCommand(args, std::cout, std::cerr);
    } else if (command == "dump") {
        status = RunDumpCommand(args, std::cout, std::cerr);
    } else if (command == "import") {
        status = RunImportCommand(args, std::cout, std::cerr);
    } else if (command == "search") {
        status = RunSearchCommand(args, std::cout, std::cerr);
    } else {
        return PrintUsage(std::cerr);
    }
    std::cout.flush();
    return std::cout ? status : 1;
}
