/*
 * Starts a test program on POSIX with fork and execv, its standard output sent into a pipe whose
 * read end the parent keeps. Process holds the child's pid, that read end, the write end of an
 * optional hold pipe and the status once reaped. A held child blocks reading its hold pipe until
 * Go closes the parent's write end and the read sees end of file. Wait and Kill both go through
 * Reap, so the child is waited for only once and its status is reused afterwards; the destructor
 * kills, releases the hold pipe and closes the output.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "started_program.h"

namespace vorn::testing {

struct StartedProgram::Process {
    pid_t pid = -1;
    int output = -1;
    // -1 when the program was not started held, or once Go has closed it.
    int go = -1;  // the held child runs when this end of its pipe closes
    bool ended = false;
    int status = 0;

    // Waits for the child once; its status is kept for whoever asks later.
    void Reap() {
        if (ended || pid < 0) return;
        // Retries only when a signal interrupts the wait; ended is set after any other result as
        // well, so Reap never waits twice.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ended = true;
    }
};

StartedProgram::StartedProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::string& folder, const std::string& inputFile,
                               const std::string& errorsFile, bool held)
    : process_(std::make_unique<Process>()) {
    // All the child needs is made before the fork: it only calls what is safe there.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    // The argument vector points into program and args, which stay alive through the fork and into
    // execv; execv needs a null entry to end it.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int pipe[2];
    int go[2] = {-1, -1};
    // Both pipes are close-on-exec so the started program inherits none of their ends; the dup2
    // onto standard output below makes a descriptor without that flag, so output stays open across
    // execv.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return;
    if (held && ::pipe2(go, O_CLOEXEC) != 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return;
    }
    // Pending stdio output is flushed so that fork does not leave a second copy of it in the
    // child's buffers.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (held) {
            ::close(go[1]);
            char byte;
            // Returns 0 only once every write end is closed, that is, when Go (or the destructor)
            // runs in the parent.
            while (::read(go[0], &byte, 1) < 0 && errno == EINTR) {
            }
        }
        ::dup2(pipe[1], STDOUT_FILENO);
        const bool ready =
            (folder.empty() || ::chdir(folder.c_str()) == 0) &&
            (inputFile.empty() || ::dup2(::open(inputFile.c_str(), O_RDONLY), STDIN_FILENO) >= 0) &&
            (errorsFile.empty() ||
             ::dup2(::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                    STDERR_FILENO) >= 0);
        // execv returns only on failure; that failure, or a failed chdir, open or dup2 before it,
        // ends the child with status 127.
        if (ready) ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    // The parent keeps only the write end of the hold pipe; the read end belongs to the child.
    if (held) ::close(go[0]);
    if (child < 0) {
        ::close(pipe[0]);
        if (held) ::close(go[1]);
        return;
    }
    process_->pid = child;
    process_->output = pipe[0];
    process_->go = go[1];
}

StartedProgram::~StartedProgram() {
    Kill();
    // Kill has already ended a held child, so Go here only closes the write end of the hold pipe
    // if it is still open.
    Go();
    if (process_->output >= 0) ::close(process_->output);
}

bool StartedProgram::Started() const { return process_->pid > 0; }

void StartedProgram::Go() {
    if (process_->go < 0) return;
    ::close(process_->go);
    process_->go = -1;
}

std::size_t StartedProgram::Read(char* buffer, std::size_t size) {
    if (process_->output < 0) return 0;
    ssize_t got;
    while ((got = ::read(process_->output, buffer, size)) < 0 && errno == EINTR) {
    }
    // Both end of file and a read error come back as 0, which callers take as the output being
    // closed.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

int StartedProgram::Wait() {
    process_->Reap();
    // -1 for a child never started or one that did not exit normally, such as one ended by a
    // signal.
    return Started() && WIFEXITED(process_->status) ? WEXITSTATUS(process_->status) : -1;
}

bool StartedProgram::Kill() {
    // Nothing to kill when no child was started or it has already been reaped.
    if (!Started() || process_->ended) return false;
    ::kill(process_->pid, SIGKILL);
    process_->Reap();
    // Reports true only when the child died of this SIGKILL; a child that had exited by itself
    // before the signal arrived shows a normal exit status and gives false.
    return WIFSIGNALED(process_->status) && WTERMSIG(process_->status) == SIGKILL;
}

}  // namespace vorn::testing
