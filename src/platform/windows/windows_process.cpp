#include <windows.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/windows/windows_text.h"

namespace vorn {
namespace {

std::string LastErrorText() {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ::GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text != nullptr ? text : L"", length);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
        message.pop_back();
    }
    return windows::Utf8(message);
}

}  // namespace

std::string ProgramBesideThisOne(const std::string& name) {
    std::vector<wchar_t> self(32768);
    const DWORD length =
        ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0 || length >= self.size()) return name + ".exe";
    const std::string path = windows::Utf8({self.data(), length});
    return path.substr(0, path.find_last_of("/\\") + 1) + name + ".exe";
}

// Windows cannot replace a process: the program runs as a child with this process's standard
// handles, and this process ends with its exit status.
std::string RunInPlaceOfThisProcess(const std::string& program,
                                    const std::vector<std::string>& args) {
    const std::wstring file = windows::Wide(program);
    std::wstring line = windows::CommandLine(program, args);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(file.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &started)) {
        return LastErrorText();
    }
    ::CloseHandle(started.hThread);
    ::WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 1;
    ::GetExitCodeProcess(started.hProcess, &status);
    ::ExitProcess(status);
}

}  // namespace vorn
