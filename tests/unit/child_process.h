// Runs part of a test in a child process of its own, for what must not touch the test process:
// limits on memory, another user. Nothing the child does returns into its copy of the test runner.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace vorn::testing {

// Forks; the child runs prepare, then step, and exits with step's result (3: prepare failed,
// 4: an exception escaped). Gives that exit status, or 100 + the signal that ended the child.
inline int RunInChildProcess(const std::function<bool()>& prepare,
                             const std::function<int()>& step) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 3;
        try {
            if (prepare()) status = step();
        } catch (...) {
            status = 4;
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace vorn::testing
