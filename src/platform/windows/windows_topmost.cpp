// Keeping a window above all others with the system's own z-order call.
#include <QWindow>

#include "platform/topmost.h"

// After Qt's headers, whose names its macros would otherwise change.
#include <windows.h>

namespace vorn {

// winId() creates the system's window of one not yet created, so that it is shown topmost; the
// topmost style stays with the window until released.
void SetTopmost(QWindow* window, bool topmost) {
    if (window == nullptr) return;
    ::SetWindowPos(reinterpret_cast<HWND>(window->winId()), topmost ? HWND_TOPMOST : HWND_NOTOPMOST,
                   0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace vorn
