// Keeping a window above all others with the system's own z-order call.
#include <QWindow>

#include "platform/qt/qt_topmost_hint.h"
#include "platform/topmost.h"

// After Qt's headers, whose names its macros would otherwise change.
#include <windows.h>

namespace vorn {

// Qt's flag is kept in step, so that the window's other flags (the compact mode's frame) are
// changed without losing the setting; the call itself then places the window, or lets it go,
// whatever Qt does with a cleared flag. winId() creates the system's window of one not yet
// created, which keeps the setting when shown.
void SetTopmost(QWindow* window, bool topmost) {
    if (window == nullptr) return;
    qt::SetStaysOnTopHint(window, topmost);
    ::SetWindowPos(reinterpret_cast<HWND>(window->winId()), topmost ? HWND_TOPMOST : HWND_NOTOPMOST,
                   0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace vorn
