#include "platform/qt/qt_topmost_hint.h"

#include <QWindow>

namespace vorn::qt {

// QWindow::setFlags keeps a shown window shown; the X11 backend turns the hint into the
// _NET_WM_STATE_ABOVE state the window manager honours.
void SetStaysOnTopHint(QWindow* window, bool topmost) {
    if (window == nullptr) return;
    const Qt::WindowFlags flags = window->flags();
    window->setFlags(topmost ? flags | Qt::WindowStaysOnTopHint
                             : flags & ~Qt::WindowStaysOnTopHint);
}

}  // namespace vorn::qt
