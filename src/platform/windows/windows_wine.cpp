#include "platform/windows/windows_wine.h"

#include <windows.h>

namespace vorn::windows {

bool RunningUnderWine() {
    const HMODULE system = ::GetModuleHandleW(L"ntdll.dll");
    return system != nullptr && ::GetProcAddress(system, "wine_get_version") != nullptr;
}

}  // namespace vorn::windows
