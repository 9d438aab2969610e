/*
 * Starts a child program on Windows with its standard output captured through a pipe, and with
 * standard input and error taken from named files or inherited from this process. The child can
 * start suspended until Go is called. The constructor builds the inheritable handles and creates
 * the process. It then closes the parent's copies of the child's ends, so that Read sees the pipe
 * end when the child does. Kill ends the child with kKilledStatus, and Wait reports that code as
 * -1. The destructor kills the child, resumes any held thread, then closes what is still open.
 */
#include <windows.h>

#include "platform/windows/windows_text.h"
#include "started_program.h"

namespace vorn::testing {
namespace {

// What a killed program's exit code is set to: none of the programs exits with it by itself.
constexpr UINT kKilledStatus = 0xC0DEDEAD;

// A handle the child inherits: the file given, or this process's own standard handle.
HANDLE InheritedHandle(const std::string& file, bool write, DWORD standard) {
    // An empty name means the child shares this process's handle, duplicated as inheritable. With
    // no standard handle at all, nullptr is returned, which the constructor does not treat as a
    // failure.
    if (file.empty()) {
        HANDLE copy = nullptr;
        const HANDLE own = ::GetStdHandle(standard);
        if (own == nullptr || own == INVALID_HANDLE_VALUE) return nullptr;
        // A failed duplicate returns INVALID_HANDLE_VALUE, which stops the constructor from
        // starting the child.
        return ::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, TRUE,
                                 DUPLICATE_SAME_ACCESS)
                   ? copy
                   : INVALID_HANDLE_VALUE;
    }
    // TRUE makes the opened file inheritable by the child.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // Output files are created or truncated, and input files must already exist. A failure returns
    // INVALID_HANDLE_VALUE.
    return ::CreateFileW(windows::Wide(file).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                         write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Both nullptr and INVALID_HANDLE_VALUE mean there is nothing to close.
void CloseIfOpen(HANDLE handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
}

}  // namespace

// nullptr in a field means that handle was never opened or has already been given up.
struct StartedProgram::Process {
    HANDLE process = nullptr;
    HANDLE output = nullptr;
    HANDLE heldThread = nullptr;  // the suspended first thread of a held program
};

StartedProgram::StartedProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::string& folder, const std::string& inputFile,
                               const std::string& errorsFile, bool held)
    : process_(std::make_unique<Process>()) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE outputWrite = nullptr;
    // If the pipe cannot be made, process stays nullptr and Started() is false.
    if (!::CreatePipe(&process_->output, &outputWrite, &inherited, 0)) return;
    ::SetHandleInformation(process_->output, HANDLE_FLAG_INHERIT, 0);
    const HANDLE input = InheritedHandle(inputFile, false, STD_INPUT_HANDLE);
    const HANDLE errors = InheritedHandle(errorsFile, true, STD_ERROR_HANDLE);
    // If either file failed, no child is started, but the handles below are still closed.
    if (input != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE) {
        const std::wstring file = windows::Wide(program);
        std::wstring line = windows::CommandLine(program, args);
        const std::wstring directory = windows::Wide(folder);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = outputWrite;
        startup.hStdError = errors;
        PROCESS_INFORMATION started{};
        // Inheriting handles (TRUE) is what passes the three standard handles. The command line
        // buffer must be writable, hence line.data().
        if (::CreateProcessW(file.c_str(), line.data(), nullptr, nullptr, TRUE,
                             held ? CREATE_SUSPENDED : 0, nullptr,
                             folder.empty() ? nullptr : directory.c_str(), &startup, &started)) {
            process_->process = started.hProcess;
            // A held child keeps its thread handle so that Go can resume it. Otherwise the handle
            // is closed at once.
            if (held) {
                process_->heldThread = started.hThread;
            } else {
                ::CloseHandle(started.hThread);
            }
        }
    }
    // The child holds its own copies now: the pipe ends when the child does.
    CloseIfOpen(input);
    CloseIfOpen(errors);
    ::CloseHandle(outputWrite);
}

// Kill comes before Go, so a held child is ended before its thread could run.
StartedProgram::~StartedProgram() {
    Kill();
    Go();
    CloseIfOpen(process_->process);
    CloseIfOpen(process_->output);
}

bool StartedProgram::Started() const { return process_->process != nullptr; }

void StartedProgram::Go() {
    if (process_->heldThread == nullptr) return;
    ::ResumeThread(process_->heldThread);
    ::CloseHandle(process_->heldThread);
    process_->heldThread = nullptr;
}

// Returns 0 both at the end of the pipe and on a read error. The read blocks until data comes or
// every write end has closed.
std::size_t StartedProgram::Read(char* buffer, std::size_t size) {
    DWORD got = 0;
    if (process_->output == nullptr ||
        !::ReadFile(process_->output, buffer, static_cast<DWORD>(size), &got, nullptr)) {
        return 0;
    }
    return got;
}

// -1 covers never started, a failed wait, an unreadable exit code, and a child ended by Kill.
int StartedProgram::Wait() {
    DWORD code = 0;
    if (!Started() || ::WaitForSingleObject(process_->process, INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process_->process, &code) || code == kKilledStatus) {
        return -1;
    }
    return static_cast<int>(code);
}

bool StartedProgram::Kill() {
    // A wait of zero gives WAIT_TIMEOUT only while the child still runs. A finished or unstarted
    // child returns false.
    if (!Started() || ::WaitForSingleObject(process_->process, 0) != WAIT_TIMEOUT) return false;
    ::TerminateProcess(process_->process, kKilledStatus);
    DWORD code = 0;
    // True only if the exit code is kKilledStatus. A child that exited by itself just before
    // termination keeps its own code and yields false.
    return ::WaitForSingleObject(process_->process, INFINITE) == WAIT_OBJECT_0 &&
           ::GetExitCodeProcess(process_->process, &code) && code == kKilledStatus;
}

}  // namespace vorn::testing
