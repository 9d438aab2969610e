// A program a test starts and may kill at any moment, as a power cut would: its standard output
// comes through a pipe, so that the test can wait for a sign of life or take all it writes. Each
// system has its own way of starting and killing it (started_program_posix.cpp,
// started_program_windows.cpp).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vorn::testing {

class StartedProgram {
public:
    // Starts program with args in folder, standard input from inputFile and errors into
    // errorsFile (made afresh); each left empty is this process's own. A program held is made
    // but runs none of its code until Go, so that several can be let go at one moment.
    StartedProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& folder = "", const std::string& inputFile = "",
                   const std::string& errorsFile = "", bool held = false);
    // Kills the program if it still runs.
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const;
    // Lets a held program run.
    void Go();
    // Reads up to size bytes of its output, waiting for some; 0 once it has closed its output
    // (or did not start).
    std::size_t Read(char* buffer, std::size_t size);
    // Waits for it to end by itself: its exit status, or -1 when it did not start or was killed.
    int Wait();
    // Kills it at once and waits until it is gone: true when it was still running, false when
    // it had ended by itself (or did not start).
    bool Kill();

private:
    struct Process;
    std::unique_ptr<Process> process_;
};

}  // namespace vorn::testing
