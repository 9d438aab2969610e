#include <windows.h>

#include "cli_run.h"
#include "platform/windows/windows_text.h"

namespace vorn::testing {
namespace {

// Standard input from a file and errors into one, as the shell redirects them elsewhere; the
// output comes through a pipe, as it does there.
HANDLE OpenForChild(const std::string& path, bool write) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return ::CreateFileW(windows::Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                         write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts program with the standard handles given and gives all it writes to output, then its
// exit status; -1 when it could not be started.
int RunWithHandles(const std::string& program, const std::vector<std::string>& args,
                   const std::string& folder, HANDLE input, HANDLE errors, std::string& output) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE outputRead = nullptr;
    HANDLE outputWrite = nullptr;
    if (!::CreatePipe(&outputRead, &outputWrite, &inherited, 0)) return -1;
    ::SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    const std::wstring file = windows::Wide(program);
    std::wstring line = windows::CommandLine(program, args);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = outputWrite;
    startup.hStdError = errors;
    PROCESS_INFORMATION started{};
    const bool ok = ::CreateProcessW(file.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                     windows::Wide(folder).c_str(), &startup, &started);
    // The child holds its own copy now: the pipe ends when the child does.
    ::CloseHandle(outputWrite);
    int status = -1;
    if (ok) {
        ::CloseHandle(started.hThread);
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(outputRead, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            output.append(buffer, got);
        }
        DWORD code = 0;
        if (::WaitForSingleObject(started.hProcess, INFINITE) == WAIT_OBJECT_0 &&
            ::GetExitCodeProcess(started.hProcess, &code)) {
            status = static_cast<int>(code);
        }
        ::CloseHandle(started.hProcess);
    }
    ::CloseHandle(outputRead);
    return status;
}

}  // namespace

CliRun RunCli(const TempFolder& folder, const std::vector<std::string>& args,
              const std::string& input, const std::string& program) {
    CliRun run{-1, {}, {}};
    const HANDLE in = OpenForChild(folder.Write("stdin.txt", input), false);
    const HANDLE errors = OpenForChild(folder.Path("stderr.txt"), true);
    if (in != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE) {
        run.status = RunWithHandles(program, args, folder.Path(""), in, errors, run.out);
    }
    if (in != INVALID_HANDLE_VALUE) ::CloseHandle(in);
    if (errors != INVALID_HANDLE_VALUE) ::CloseHandle(errors);
    run.err = folder.Read("stderr.txt");
    return run;
}

}  // namespace vorn::testing
